// What the sound review says of settings whose effect depends on the rest of
// the section: a stop list and the play mode, pairs and "numoftokens",
// conditions that hold for every value, conditions without operator and the
// names resolved, "external" across the sections of one wave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zentasys/frame/APIConfigCommon.h"
#include "zentasys/frame/Findings.h"
#include "zentasys/sound/SndDefinitionFile.h"
#include "zentasys/sound/SndReview.h"

namespace {

FindingList Review(const std::string& text) {
  const NameIdMap tokens({{"LANDING_LIGHTS", 14}, {"PANEL_LIGHTS", 10}});
  const NameIdMap aircraftVars({{"XML_AIRSPEED_TRUE", 3}});
  const NameIdMap keys({{"KEY_HEADING_BUG_INC", 343}});
  SndNameReview names(tokens, aircraftVars, keys);
  const SndDefinitionFile file(text, "s.ini");
  FindingList found;
  ReadSoundDefinitions(file, names, nullptr, std::string(), &found, SndSectionHandler());
  return found;
}

// The findings of one kind, as "LINE: MESSAGE".
std::vector<std::string> OfKind(const FindingList& found, const std::string& kind) {
  std::vector<std::string> lines;
  for (const Finding& finding : found.findings) {
    if (KindInfo(finding.kind).name == kind) lines.push_back(std::to_string(finding.line) + ": " + finding.message);
  }
  return lines;
}

constexpr const char* kHead = "[s]\nfile=a.wav\ntype=0\n";

TEST(SoundTrapsTest, EachSettingIsNamedOnlyWhereItDoesNothingAsWritten) {
  struct Case {
    const char* body;  // after kHead (line 4 on)
    const char* kind;
    const char* text;  // part of the one finding of that kind; null: none of that kind
  };
  const Case cases[] = {
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\nstopfile=b.wav\nplay=1\n", "stop-ignored", nullptr},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\nstopfile=b.wav\nplay=7\n", "stop-ignored",
       "7: stopfile=b.wav stops nothing: under play=7"},
      {"numoftokens=2\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\ntoken2=LANDING_LIGHTS\nexpr2=&eq 1\n", "pair-not-read",
       nullptr},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\nexpr3=&gt 0\n", "pair-not-read",
       "7: numoftokens=1, so expr3=&gt 0 is never read: the sound does not wait for its condition; numoftokens=3"},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&lt 1e39\nplay=2\n", "starts-every-update",
       "6: expr1=&lt 1e39 holds for every value of PANEL_LIGHTS, and nothing else holds the sound back: it "
       "triggers on every update; play=2 restarts it"},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&gt -3.4028235e38\n", "starts-every-update", "play=0 starts"},
      // Something else holds it back, or the mode does not start a wave each time.
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&gt -1e39\nplay=1\n", "starts-every-update", nullptr},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&gt -1e39\ncheckflag=x\n", "starts-every-update", nullptr},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&gt -1e39\nkey=KEY_HEADING_BUG_INC\n", "starts-every-update",
       nullptr},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&gt -1e39\nlogic=true\n", "starts-every-update", nullptr},
      {"numoftokens=2\ntoken1=PANEL_LIGHTS\nexpr1=&gt -1e39\ntoken2=LANDING_LIGHTS\nexpr2=&gt 0\n",
       "starts-every-update", nullptr},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&gt -1e30\n", "starts-every-update", nullptr},
      // A condition without operator, by what the module makes of its pair or key.
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=1\n", "never-plays",
       "6: expr1=1 has no &eq, &gt or &lt (lower case) before its number: the condition never holds"},
      {"numoftokens=1\ntoken1=PANEL_LIGHT\nexpr1=1\n", "condition-untested",
       "6: expr1=1 has no &eq, &gt or &lt (lower case), but token1=PANEL_LIGHT is not a name the host lists, so the "
       "pair is skipped and its condition never tested: with no pair left the sound triggers on every update"},
      {"numoftokens=1\ntoken1=PANEL_LIGHT\nexpr1=1\n", "never-plays", nullptr},
      {"numoftokens=1\ntoken1=PANEL_LIGHT\nexpr1=1\nlogic=true\n", "condition-untested", nullptr},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\nkey=KEY_HEADING_BUG\nkeyparam=5\n", "condition-untested",
       "8: keyparam=5 has no &eq, &gt or &lt (lower case), but key=KEY_HEADING_BUG is not a key event the host "
       "lists, so nothing waits for the key"},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\nkey=KEY_HEADING_BUG_INC\nkeyparam=5\nlogic=true\n",
       "condition-untested", "but logic=true triggers on changes of the first known variable alone"},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\nkey=KEY_HEADING_BUG_INC\nkeyparam=5\n", "never-plays",
       "8: keyparam=5 has no &eq, &gt or &lt (lower case): the key never arms, so the sound never plays"},
      {"numoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\nkey=KEY_HEADING_BUG_INC\nkeyparam=5\n",
       "condition-untested", nullptr},
      // No pair resolves: the checks alone hold the sound back.
      {"numoftokens=1\ntoken1=NONE\nexpr1=&eq 1\ncheckflaginv=x\n", "plays-every-update",
       "triggers on every update they allow; play=0 starts the wave anew each time, one more instance on each "
       "such update"},
      {"numoftokens=1\ntoken1=NONE\nexpr1=&eq 1\ncheckflag=x\nplay=1\n", "plays-every-update",
       "4: no token pair names a known variable, so only its checkflag and checkflaginv hold the sound back: it "
       "triggers on every update they allow; play=1 starts it again whenever it is not playing"},
  };
  for (const Case& c : cases) {
    const FindingList found = Review(std::string(kHead) + c.body);
    const std::vector<std::string> lines = OfKind(found, c.kind);
    if (c.text == nullptr) {
      EXPECT_TRUE(lines.empty()) << c.body << c.kind << ": " << (lines.empty() ? "" : lines[0]);
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.body << c.kind;
    EXPECT_NE(lines[0].find(c.text), std::string::npos) << lines[0] << "\nexpected: " << c.text;
  }
}

// The last section naming a wave decides its "external": each earlier one
// that says otherwise is named, once, with the one that decides.
TEST(SoundTrapsTest, ExternalIsNamedWhereALaterSectionOfTheWaveOverridesIt) {
  const char* pair = "type=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\n";
  const std::string text = std::string("[a]\nfile=w.wav\nexternal=true\n") + pair +  // lines 1-7
                           "[b]\nfile=other.wav\nexternal=true\n" + pair +          // 8-14
                           "[c]\nfile=w.wav\n" + pair +                             // 15-20
                           "[d]\nfile=w.wav\nexternal=TRUE\n" + pair +              // 21-27
                           "[e]\nfile=W.wav\n" + pair;                              // another wave
  const std::vector<std::string> lines = OfKind(Review(text), "external-mixed");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "15: external=false (not set) here, but [d], the last section playing w.wav, has external=TRUE, and the "
            "last one decides for all: w.wav is heard only from outside views");
  EXPECT_TRUE(OfKind(Review(std::string("[a]\nfile=w.wav\nexternal=true\n") + pair + "[b]\nfile=w.wav\n"
                            "external=true\n" + pair),
                     "external-mixed")
                  .empty());
}

}  // namespace
