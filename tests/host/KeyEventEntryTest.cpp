// The one reader of the host's key-event table, shared by the modules'
// name dictionaries and simhost's summary.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "host/HostNames.h"
#include "host/KeyEvents.h"

namespace {

TEST(KeyEventEntry, ParsesAsNameToTheFirstBlankThenTheDecimalNumber) {
  struct Case {
    const char* entry;
    bool ok;
    const char* name;
    int32_t number;
  };
  const Case cases[] = {
      {"KEY_NULL\t\t\t\t\t0", true, "KEY_NULL", 0},  // as the host writes it
      {"KEY_X 12", true, "KEY_X", 12},                // any blank separates
      {"KEY_X \t \t1112 trailing", true, "KEY_X", 1112},
      {"KEY_X", false, "", 0},                        // no number
      {"KEY_X\t\t", false, "", 0},
      {"KEY_X\t-5", false, "", 0},                    // event numbers are never negative
      {"KEY_X\tabc", false, "", 0},
      {"\t\t5", false, "", 0},                        // no name
      {"", false, "", 0},
      {"KEY_X\t2147418111", true, "KEY_X", 2147418111},  // largest whose id fits int32
      {"KEY_X\t2147418112", false, "", 0},
      {"KEY_X\t99999999999999999999", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string name = "unchanged";
    int32_t number = -1;
    EXPECT_EQ(host::ParseKeyEventEntry(c.entry, &name, &number), c.ok) << c.entry;
    if (c.ok) {
      EXPECT_EQ(name, c.name) << c.entry;
      EXPECT_EQ(number, c.number) << c.entry;
    } else {
      EXPECT_EQ(name, "unchanged") << c.entry;
      EXPECT_EQ(number, -1) << c.entry;
    }
  }
  EXPECT_FALSE(host::ParseKeyEventEntry(nullptr, nullptr, nullptr));
  EXPECT_TRUE(host::ParseKeyEventEntry("KEY_X 3", nullptr, nullptr));
}

// Every entry of the host's table reads, names are unique, numbers never
// decrease, and the events the modules send carry the ids KeyEvents.h gives.
TEST(KeyEventEntry, EveryEntryOfTheHostTableReadsInOrder) {
  std::set<std::string> names;
  int32_t previous = -1;
  int32_t aileron = -1;
  int32_t headingBug = -1;
  for (size_t i = 0; i < host::kKeyEventEntryCount; ++i) {
    const char* entry = host::kKeyEventEntries[i];
    std::string name;
    int32_t number = -1;
    ASSERT_TRUE(host::ParseKeyEventEntry(entry, &name, &number)) << entry;
    // The compiler's reading, which the dictionaries are built from, is the same.
    const host::KeyEventEntryFields& fields = host::kKeyEventEntryParsed[i];
    EXPECT_TRUE(fields.parsed && fields.nameChars == name.size() && fields.number == number) << entry;
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_GE(number, previous) << name;
    previous = number;
    if (name == "KEY_AILERON_SET") aileron = number;
    if (name == "KEY_HEADING_BUG_SET") headingBug = number;
  }
  EXPECT_EQ(names.size(), host::kKeyEventEntryCount);
  EXPECT_EQ(static_cast<uint32_t>(aileron) + host::kKeyEventBase, host::KEY_AILERON_SET);
  EXPECT_EQ(static_cast<uint32_t>(headingBug) + host::kKeyEventBase, host::KEY_HEADING_BUG_SET);
}

}  // namespace
