/*
 * Reads string resources by id from a DLL beside the test program, and checks the text, its cut to
 * the caller's capacity, and the result when the library or string is missing.
 */
#include "platform/HostStrings.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "windows/WinTestSupport.h"

namespace {

std::string fixturePath() { return wintest::ProgramFolder() + "winfixture.dll"; }

TEST(HostStringsTest, ReadsStringResourcesOfAnotherLibrary) {
  struct Case {
    uint32_t id;
    size_t capacity;
    const char* expected;
  } cases[] = {
      {30000, 160, "UI generated flight"},  // fsui.dll's flight name
      {8706, 160, "Previous flight"},       // language.dll's flight name
      {8706, 5, "Prev"},                    // cut to capacity - 1 characters
  };
  for (const Case& c : cases) {
    // The old text shows whether the call really wrote the buffer. A cut string still counts as
    // success: capacity 5 leaves four characters and the terminator, "Prev".
    char out[160] = "garbage";
    EXPECT_TRUE(platform::LoadLibraryString(fixturePath().c_str(), c.id, out, c.capacity)) << c.id;
    EXPECT_STREQ(out, c.expected) << c.id;
  }
}

TEST(HostStringsTest, MissingLibraryOrStringGivesFalseAndAnEmptyBuffer) {
  const std::string missing = wintest::ProgramFolder() + "Modules\\fsui.dll";
  const std::string fixture = fixturePath();
  struct Case {
    const char* library;
    uint32_t id;
  } cases[] = {
      {missing.c_str(), 30000},      // no such library
      {fixture.c_str(), 30001},      // library without that string
      {nullptr, 30000},
  };
  for (const Case& c : cases) {
    // Failure must clear the buffer too, so a caller that ignores the result never shows stale
    // text.
    char out[160] = "garbage";
    EXPECT_FALSE(platform::LoadLibraryString(c.library, c.id, out, sizeof out)) << c.id;
    EXPECT_STREQ(out, "") << c.id;
  }
}

}  // namespace
