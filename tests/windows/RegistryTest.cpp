/*
 * Checks the reading of one text value from the local-machine registry root against values the
 * tests store themselves. setRawValue writes any type and byte count, setString builds terminated
 * text on it, and the fixture deletes the values again after each test. Reads go into the
 * fixture's buffer, which holds junk beforehand, so an empty result shows that the reader cleared
 * it. The store is the real registry, so writing needs rights to that root, and what a test writes
 * stays visible until TearDown has run.
 */
#include "platform/Registry.h"

#include "host/SimulatorRegistry.h"

#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr const char* kSimKey = host::kSimulatorRegistryKey;
constexpr const char* kExePath = host::kSimulatorExePathValue;
constexpr char kScratchKey[] = "SOFTWARE\\Zenta Tests\\Registry";

// Writes raw registry data below the local-machine root, as an installer or
// another program might have left it.
bool setRawValue(const char* keyPath, const char* name, DWORD type, const void* data, DWORD bytes) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The status is kept until the key is closed, so a failed write does not leak the handle.
  const LONG status = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool setString(const char* keyPath, const char* name, const char* text) {
  // The byte count takes in the terminator: "C:\Sim" is stored as 7 bytes and empty text as 1.
  return setRawValue(keyPath, name, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
}

void deleteValue(const char* keyPath, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, name);
  RegCloseKey(key);
}

class RegistryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    deleteValue(kSimKey, kExePath);
    // This runs after every test, whichever names it wrote; deleteValue passes over a missing key
    // or value. The keys themselves stay.
    for (const char* name : {"exact", "unterminated", "number", "empty"}) deleteValue(kScratchKey, name);
  }
  // Garbage first, so a failed read must empty the buffer itself.
  char m_out[260] = "garbage";
};

TEST_F(RegistryTest, ReadsTheSimulatorFolderFromExePath) {
  ASSERT_TRUE(setString(kSimKey, kExePath, "C:\\Program Files\\Microsoft Games\\Flight Simulator 9"));
  EXPECT_TRUE(platform::ReadLocalMachineString(kSimKey, kExePath, m_out, sizeof m_out));
  EXPECT_STREQ(m_out, "C:\\Program Files\\Microsoft Games\\Flight Simulator 9");
}

TEST_F(RegistryTest, MissingValueOrKeyGivesFalseAndAnEmptyBuffer) {
  // Writing this value makes the key exist, so the first case misses on the value name alone.
  ASSERT_TRUE(setString(kSimKey, kExePath, "C:\\Sim"));
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {kSimKey, "EXE Path2"},                                          // key exists, value does not
      {"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0", kExePath},  // no such key
  };
  for (const Case& c : cases) {
    std::strcpy(m_out, "garbage");
    EXPECT_FALSE(platform::ReadLocalMachineString(c.key, c.value, m_out, sizeof m_out)) << c.key;
    EXPECT_STREQ(m_out, "") << c.key;
  }
}

TEST_F(RegistryTest, ValueIsReadOnlyWhenItFitsWithItsTerminator) {
  ASSERT_TRUE(setString(kScratchKey, "exact", "C:\\Sim"));  // six characters
  struct Case {
    size_t capacity;
    bool read;
  } cases[] = {
      {7, true},    // exactly the text and its terminator
      {6, false},   // one short: a cut path is no path
      {1, false},
  };
  for (const Case& c : cases) {
    std::strcpy(m_out, "garbage");
    EXPECT_EQ(platform::ReadLocalMachineString(kScratchKey, "exact", m_out, c.capacity), c.read) << c.capacity;
    EXPECT_STREQ(m_out, c.read ? "C:\\Sim" : "") << c.capacity;
  }
}

TEST_F(RegistryTest, StoredTextWithoutTerminatorIsEndedByTheReader) {
  const char text[] = {'D', ':', '\\', 'F', 'S', '9'};
  ASSERT_TRUE(setRawValue(kScratchKey, "unterminated", REG_SZ, text, sizeof text));
  // With no zero byte left in the buffer, the comparison below matches only if the reader itself
  // writes one at index 6.
  std::memset(m_out, 'x', sizeof m_out);
  EXPECT_TRUE(platform::ReadLocalMachineString(kScratchKey, "unterminated", m_out, sizeof m_out));
  EXPECT_STREQ(m_out, "D:\\FS9");
  // Six stored bytes need a seventh for the terminator the store lacks.
  EXPECT_FALSE(platform::ReadLocalMachineString(kScratchKey, "unterminated", m_out, 6));
  EXPECT_STREQ(m_out, "");
}

TEST_F(RegistryTest, NonTextOrEmptyValueIsNotAFolder) {
  const DWORD number = 42;
  // Four bytes would fit the buffer easily, so the refusal has to come from the type, not the
  // size.
  ASSERT_TRUE(setRawValue(kScratchKey, "number", REG_DWORD, &number, sizeof number));
  ASSERT_TRUE(setString(kScratchKey, "empty", ""));
  for (const char* name : {"number", "empty"}) {
    std::strcpy(m_out, "garbage");
    EXPECT_FALSE(platform::ReadLocalMachineString(kScratchKey, name, m_out, sizeof m_out)) << name;
    EXPECT_STREQ(m_out, "") << name;
  }
}

TEST_F(RegistryTest, NullArgumentsAreRefused) {
  EXPECT_FALSE(platform::ReadLocalMachineString(kSimKey, kExePath, nullptr, 260));
  EXPECT_FALSE(platform::ReadLocalMachineString(kSimKey, kExePath, m_out, 0));
  // Of the three calls this alone passes both a buffer and a capacity above zero, so it is the one
  // that must empty m_out.
  EXPECT_FALSE(platform::ReadLocalMachineString(nullptr, kExePath, m_out, sizeof m_out));
  EXPECT_STREQ(m_out, "");
}

}  // namespace
