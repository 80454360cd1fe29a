/*
 * Runs platform::ClaimVoice over a plain four-slot table and checks which slot a new play gets.
 * Claim passes it callbacks that change the table and note what they did, so a test can compare
 * the slot returned, the wave reported as stopped and the callbacks that ran. Each case fills a
 * Table through Playing, makes one claim and reads the table back.
 */
#include "platform/SndVoices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Slot {
  int32_t wave = -1;
  uint64_t serial = 0;
  bool playing = false;
};

// Four slots standing for a back-end's table, with what the back-end's
// callbacks did to them.
struct Table {
  Slot slots[4];
  // Above every serial the tests put in a slot (at most 9), so the 11 a claim gives is the newest.
  uint64_t serial = 10;
  std::vector<int32_t> stoppedWaves;
  std::vector<Slot*> evicted;

  Slot& Claim(int32_t wave, bool primary, int32_t* stopped) {
    return platform::ClaimVoice(
        slots, 4, serial, wave, primary,
        [this](int32_t w) {
          stoppedWaves.push_back(w);
          for (Slot& s : slots) {
            if (s.wave == w) s = Slot{};
          }
        },
        [](Slot& s) {
          // Refuses only a slot whose wave still plays; an ended one, such as {1, 5, false}, is
          // cleared and given up.
          if (s.wave != -1 && s.playing) return false;
          s = Slot{};
          return true;
        },
        [this](Slot& s) {
          evicted.push_back(&s);
          s = Slot{};
        },
        stopped);
  }
};

Table Playing(std::vector<Slot> slots) {
  Table t;
  // At most four slots may be passed; those left out stay free.
  for (size_t i = 0; i < slots.size(); ++i) t.slots[i] = slots[i];
  return t;
}

TEST(SndVoicesTest, APlayTakesTheFirstEndedSlotElseStopsTheOldestInstance) {
  struct Case {
    const char* why;
    std::vector<Slot> slots;
    bool primary;
    int taken;         // slot index
    int32_t stopped;   // what Play answers
  } cases[] = {
      {"a free slot after a playing one", {{1, 1, true}, {}, {2, 3, true}, {}}, false, 1, -1},
      {"an ended instance before a free slot is reclaimed first", {{1, 5, false}, {}, {}, {}}, false, 0, -1},
      {"all four play: the lowest serial goes, wherever it stands",
       {{1, 7, true}, {2, 4, true}, {3, 2, true}, {4, 9, true}}, false, 2, 3},
      {"a primary play frees its own wave's slot first",
       {{1, 7, true}, {2, 4, true}, {5, 8, true}, {4, 9, true}}, true, 2, -1},
  };
  for (const Case& c : cases) {
    Table t = Playing(c.slots);
    // Neither -1 nor a wave used here, so a claim that leaves it unwritten shows.
    int32_t stopped = 99;
    Slot& slot = t.Claim(5, c.primary, &stopped);
    EXPECT_EQ(&slot, &t.slots[c.taken]) << c.why;
    EXPECT_EQ(stopped, c.stopped) << c.why;
    EXPECT_EQ(slot.wave, 5) << c.why;
    EXPECT_EQ(slot.serial, 11u) << c.why << ": the newest serial";
    EXPECT_EQ(t.serial, 11u) << c.why;
    EXPECT_EQ(t.evicted.size(), c.stopped == -1 ? 0u : 1u) << c.why;
    // In the primary case the stop callback empties slot 2, so nothing is evicted although slot 1
    // is older (serial 4).
    EXPECT_EQ(t.stoppedWaves, c.primary ? std::vector<int32_t>{5} : std::vector<int32_t>{}) << c.why;
  }
}

TEST(SndVoicesTest, TheOldestAmongThoseBeforeAnEndedSlotIsNotStopped) {
  // Slot 3 ended: it is taken, and the older instances before it keep playing.
  Table t = Playing({{1, 2, true}, {2, 1, true}, {3, 3, true}, {4, 4, false}});
  int32_t stopped = 99;
  EXPECT_EQ(&t.Claim(6, false, &stopped), &t.slots[3]);
  EXPECT_EQ(stopped, -1);
  EXPECT_TRUE(t.evicted.empty());
  EXPECT_EQ(t.slots[1].wave, 2);
}

}  // namespace
