// The folder of tests/fixtures/sound-traps (sections that load but do not
// do what they say) with its six waves written, and the findings that both
// zenta-check and the module's log give for it, in file order.
#pragma once

#include <string>

#include "tests/tools/CheckFixture.h"

// Builds an aircraft folder from the fixture and holds the findings expected for it, so that tests
// of different reporters share one list. A test calls the function on a target folder, runs its
// reporter there and compares the result with the table entry by entry. The waves must match those
// the definitions name: the check also reports missing and unused waves, and such a finding would
// upset the count and the order.
inline void MakeSoundTrapsAircraft(const std::string& target) {
  CopyFixtureFolder("sound-traps", target);
  WriteWaves(target, {"horn.wav", "click.wav", "chime.wav", "engine.wav", "bell.wav", "tick.wav"});
}

// ZentaCheckTest joins these into the start of an output line: the first entry becomes "error:
// Config/traps.ini:17: [Horn mute] stopfile=horn.wav ...". The text must therefore begin right
// where the message does, though it may stop early.
struct SoundTrapFinding {
  const char* verdict;
  int line;
  const char* text;  // a part of the message, from the section's name on
};

// Entry i is compared with output line i, so order matters as much as content. A new entry also
// changes the totals ZentaCheckTest expects, now 7 errors and 2 warnings.
inline constexpr SoundTrapFinding kSoundTrapFindings[] = {
    {"error", 17, "[Horn mute] stopfile=horn.wav stops nothing: under play=3 a trigger only sets the wave's level"},
    {"error", 27, "[Strobe chime] numoftokens=1, so token2=STROBE_LIGHTS is never read (nor 1 more pair up to "
                  "token3): the sound does not wait for its condition; numoftokens=3 would read it"},
    {"error", 38, "[Hum] expr1=&gt -1e39 holds for every value of PANEL_LIGHTS, and nothing else holds the sound "
                  "back: it triggers on every update; play=0 starts the wave anew each time, one more instance on "
                  "every frame"},
    {"error", 46, "[Pitot chime] token2=PITOT_HEATER is not a token name the host lists; the pair is skipped"},
    {"warning", 47, "[Pitot chime] expr2=1 has no &eq, &gt or &lt (lower case), but token2=PITOT_HEATER is not a "
                    "name the host lists, so the pair is skipped and its condition never tested: the sound plays on "
                    "the other pairs' conditions"},
    {"error", 53, "[Bug click] no token pair names a known variable, so nothing holds the sound back: it triggers on "
                  "every update; key=KEY_HEADING_BUG_INC does not hold it back, with no pair to test; play=2 "
                  "restarts it each time"},
    {"error", 54, "[Bug click] token1=HEADING_BUG is not a token name the host lists; the pair is skipped"},
    {"warning", 57, "[Bug click] keyparam=1 has no &eq, &gt or &lt (lower case), so the key would never arm; but no "
                    "token pair names a known variable, and without a pair the key is not waited for: the sound "
                    "triggers on every update"},
    {"error", 67, "[Hum outside] external=true here, but [Hum inside], the last section playing engine.wav, has "
                  "external=false (not set), and the last one decides for all: engine.wav is heard in every view"},
};
