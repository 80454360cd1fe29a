/*
 * Checks the three name-to-id dictionaries that Read fills: tokens, aircraft variables and key
 * events. The tests cover their sizes, sample ids at both ends, exact matching and a repeated
 * Read. Pick lets one table of cases address whichever dictionary a row names, and Find does each
 * lookup.
 */
#include "zentasys/frame/APIConfigCommon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class Dictionary { kTokens, kAircraftVars, kKeyEvents };

const NameIdMap& Pick(const APIConfigCommon& common, Dictionary which) {
  switch (which) {
    case Dictionary::kTokens:
      return common.tokenIds;
    case Dictionary::kAircraftVars:
      return common.aircraftVarIds;
    case Dictionary::kKeyEvents:
      break;
  }
  // Key events leave the switch by break and land here, so every path returns a reference into the
  // caller's object, which must outlive it.
  return common.keyEventIds;
}

TEST(APIConfigCommonTest, ReadBuildsAllThreeDictionariesWithEveryHostName) {
  APIConfigCommon common;
  common.SetDefaults();
  EXPECT_FALSE(common.tokensBuilt || common.aircraftVarsBuilt || common.keyEventsBuilt);
  common.Read(nullptr);
  EXPECT_TRUE(common.tokensBuilt);
  EXPECT_TRUE(common.aircraftVarsBuilt);
  EXPECT_TRUE(common.keyEventsBuilt);
  // Every name of each table is unique, so nothing may be lost on insertion.
  EXPECT_EQ(common.tokenIds.size(), 908u);
  EXPECT_EQ(common.aircraftVarIds.size(), 1199u);
  EXPECT_EQ(common.keyEventIds.size(), 1021u);

  // SetDefaults must take the built flags back after a Read, not just clear them on a new object.
  common.SetDefaults();
  EXPECT_FALSE(common.tokensBuilt || common.aircraftVarsBuilt || common.keyEventsBuilt);
}

TEST(APIConfigCommonTest, NamesResolveToTheIdsTheHostExpects) {
  struct Case {
    Dictionary dictionary;
    const char* name;
    int32_t id;
  };
  // Key event ids are 0x10000 plus the event number: 0x10458 is 0x10000 + 1112. The numbers run
  // past the 1021 names counted above, so a key event's id cannot be taken from the dictionary's
  // size.
  const Case cases[] = {
      {Dictionary::kTokens, "TICK18", 1},                              // first token
      {Dictionary::kTokens, "ELAPSED_SECONDS", 604},                   // the frame's clock
      {Dictionary::kTokens, "TRAILING_EDGE_FLAPS0_RIGHT_ANGLE", 908},  // last token
      {Dictionary::kAircraftVars, "XML_ANGLE_OF_ATTACK_INDICATOR", 1},
      {Dictionary::kAircraftVars, "XML_HEADING_INDICATOR_4", 1199},
      {Dictionary::kKeyEvents, "KEY_NULL", 0x10000},
      {Dictionary::kKeyEvents, "KEY_DEMO_STOP", 0x10001},  // two names share event 1
      {Dictionary::kKeyEvents, "KEY_REPLAY_STOP", 0x10001},
      {Dictionary::kKeyEvents, "KEY_AUTOCOORD_SET", 0x101A2},
      {Dictionary::kKeyEvents, "KEY_MIXTURE4_DECR_SMALL", 0x10458},  // last entry, 1112
  };
  APIConfigCommon common;
  common.Read(nullptr);
  for (const Case& c : cases) {
    // No expected id is -7, so a Find that returned true without storing an id would still fail
    // the comparison.
    int32_t id = -7;
    EXPECT_TRUE(APIConfigCommon::Find(Pick(common, c.dictionary), c.name, &id)) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
}

TEST(APIConfigCommonTest, LookupsAreExactAndCaseSensitive) {
  struct Case {
    Dictionary dictionary;
    const char* name;
  };
  const Case misses[] = {
      {Dictionary::kTokens, "elapsed_seconds"},
      {Dictionary::kTokens, "ELAPSED_SECONDS "},
      {Dictionary::kTokens, " TICK18"},
      {Dictionary::kTokens, ""},
      {Dictionary::kAircraftVars, "xml_heading_indicator_4"},
      {Dictionary::kKeyEvents, "KEY_AUTOCOORD_SET\t"},
      {Dictionary::kKeyEvents, "key_null"},
      {Dictionary::kKeyEvents, "KEY_NULL\t\t\t\t\t0"},  // the raw table entry is not a name
  };
  APIConfigCommon common;
  common.Read(nullptr);
  for (const Case& c : misses) {
    int32_t id = -7;
    EXPECT_FALSE(APIConfigCommon::Find(Pick(common, c.dictionary), c.name, &id)) << '"' << c.name << '"';
    EXPECT_EQ(id, -7) << "a miss leaves the id alone";
  }
  // A null name is a plain miss, and a miss needs no place to store the id.
  EXPECT_FALSE(APIConfigCommon::Find(common.tokenIds, nullptr, nullptr));
}

TEST(APIConfigCommonTest, ReadingTwiceGivesTheSameDictionaries) {
  APIConfigCommon common;
  common.Read(nullptr);
  const NameIdMap first = common.keyEventIds;
  // Only the map is emptied; keyEventsBuilt is still set from the first Read. The comparison
  // therefore holds only if Read fills the map again despite the flag.
  common.keyEventIds.clear();
  common.Read(nullptr);
  EXPECT_EQ(common.keyEventIds, first);
}

}  // namespace
