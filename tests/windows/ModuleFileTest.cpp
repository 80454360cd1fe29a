/*
 * Checks that the module file name belongs to the module holding the code: asked through a
 * function exported by winfixture.dll it is the DLL's, called directly it is the test program's.
 */
#include "platform/ModuleFile.h"

#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "windows/WinTestSupport.h"

namespace {

using FixtureModuleFileNameFn = bool (*)(char*, size_t);

bool endsWithNoCase(const std::string& text, const std::string& tail) {
  // The size test comes first, so the pointer never moves before the start of a shorter text.
  return text.size() >= tail.size() && _stricmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

class ModuleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_library = LoadLibraryA((wintest::ProgramFolder() + "winfixture.dll").c_str());
    ASSERT_NE(m_library, nullptr) << "winfixture.dll beside the test program";
    // Nothing checks this cast; the function type must be kept equal to the exported function's
    // signature by hand.
    m_fileName = reinterpret_cast<FixtureModuleFileNameFn>(
        reinterpret_cast<void*>(GetProcAddress(m_library, "FixtureModuleFileName")));
    ASSERT_NE(m_fileName, nullptr);
  }
  void TearDown() override {
    if (m_library != nullptr) FreeLibrary(m_library);
  }
  HMODULE m_library = nullptr;
  FixtureModuleFileNameFn m_fileName = nullptr;
};

TEST_F(ModuleFileTest, DllGetsItsOwnFileNameNotTheProgramsName) {
  char name[MAX_PATH] = "garbage";
  ASSERT_TRUE(m_fileName(name, sizeof name));
  EXPECT_TRUE(endsWithNoCase(name, "\\winfixture.dll")) << name;
  EXPECT_STRCASEEQ(name, (wintest::ProgramFolder() + "winfixture.dll").c_str());
}

TEST_F(ModuleFileTest, NameThatDoesNotFitWithItsTerminatorIsNotCut) {
  char full[MAX_PATH] = {};
  ASSERT_TRUE(m_fileName(full, sizeof full));
  const size_t length = std::strlen(full);
  char name[MAX_PATH] = "garbage";
  // strlen leaves out the terminator, so this capacity is one byte short and the next, length + 1,
  // fits exactly.
  EXPECT_FALSE(m_fileName(name, length));
  EXPECT_STREQ(name, "");
  EXPECT_TRUE(m_fileName(name, length + 1));
  EXPECT_STREQ(name, full);
}

TEST(ModuleFileInProgramTest, CodeLinkedIntoTheProgramGetsTheProgramsName) {
  char name[MAX_PATH] = {};
  char program[MAX_PATH] = {};
  ASSERT_TRUE(platform::GetThisModuleFileName(name, sizeof name));
  // A null module asks Windows for the running program's own file.
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  EXPECT_STREQ(name, program);
}

}  // namespace
