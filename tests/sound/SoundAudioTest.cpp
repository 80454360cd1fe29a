// The cockpit sound as simhost renders it through the build's audio device
// (OpenAL Soft on a loopback device feeding the offline sink), judged by the
// level of the rendered samples in time windows.
//
// Test waves are made here: "dc" waves hold one constant sample value, "tone"
// waves a 441 Hz sine (100 samples a period), so in a window the mean tells
// the dc waves' level and the deviation from it the tones' level, even while
// both play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/OsTable.h"
#include "simhost/Units.h"
#include "tests/sound/AudioWindows.h"
#include "tests/sound/RiffWave.h"
#include "tests/sound/SoundRig.h"
#include "zentasys/sound/CSystemSounder.h"

namespace {

constexpr double kRateHz = host::kAudioSinkRateHz;

// `soundSec` of signal, then `silentSec` of silence.
std::string DcWave(double soundSec, double silentSec = 0.0, int16_t value = 8000) {
  std::vector<int16_t> mono(static_cast<size_t>(soundSec * kRateHz), value);
  mono.resize(mono.size() + static_cast<size_t>(silentSec * kRateHz), 0);
  return soundtest::RiffWave(mono);
}

std::string ToneWave(double soundSec) {
  std::vector<int16_t> mono(static_cast<size_t>(soundSec * kRateHz));
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * i / 100.0));
  return soundtest::RiffWave(mono);
}

// Entry `name` fires while token `token` is 1.
std::string Sound(const std::string& name, const std::string& file, const std::string& token,
                  const std::string& extra = "") {
  return "[" + name + "]\nfile=" + file + "\ntype=0\nnumoftokens=1\ntoken1=" + token + "\nexpr1=&eq 1\n" + extra;
}

class SoundAudioTest : public ::testing::Test {
 protected:
  SoundAudioTest() : rig(SoundRig::DeviceKind::kBuild) {}
  // Sets `token` to 1 for one frame; the time (s) of the update that saw it.
  double Pulse(const char* token) {
    rig.module.host.SetToken(TokenId(token), 1.0);
    rig.module.Frame();
    const double at = Now();
    rig.module.host.SetToken(TokenId(token), 0.0);
    return at;
  }
  // Frames until `seconds` more of sound are rendered. The render follows
  // simulated time, a frame's worth each frame: a device that falls behind
  // (or renders nothing) stops the test once a simulated second more than
  // enough has gone by.
  void Run(double seconds) {
    const double until = Now() + seconds;
    const int limit = static_cast<int>(std::ceil(seconds / HostedZentasys::kFrameSec)) + 30;
    for (int frame = 0; Now() < until; ++frame) {
      if (frame == limit) {
        char why[160];
        std::snprintf(why, sizeof(why), "after %d frames only %.3f s of sound are rendered; %.3f s were awaited", limit,
                      Now(), until);
        StopTest(why);
      }
      rig.module.Frame();
    }
  }
  // Seconds of sound rendered so far.
  double Now() const { return rig.module.os.Audio().size() / 2 / kRateHz; }

  // Mean and deviation (RMS about the mean) of the left channel over [fromSec, toSec).
  void Measure(double fromSec, double toSec, double* mean, double* deviation) const {
    const soundtest::WindowLevel level = soundtest::MeasureWindow(rig.module.os.Audio(), 2, kRateHz, fromSec, toSec);
    *mean = level.mean;
    *deviation = level.deviation;
  }
  double Mean(double fromSec, double toSec) const {
    double mean, deviation;
    Measure(fromSec, toSec, &mean, &deviation);
    return mean;
  }
  double Deviation(double fromSec, double toSec) const {
    double mean, deviation;
    Measure(fromSec, toSec, &mean, &deviation);
    return deviation;
  }

  // Nothing but the output's dither (about one step).
  bool Silent(double fromSec, double toSec) const {
    double mean, deviation;
    Measure(fromSec, toSec, &mean, &deviation);
    return std::fabs(mean) < 2.0 && deviation < 2.0;
  }

  SoundRig rig;
};

TEST_F(SoundAudioTest, ATriggeredWaveIsHeardForItsLengthAndTheRenderFollowsSimulatedTime) {
  rig.WriteWave("dc.wav", DcWave(0.3));
  rig.Write(Sound("s", "dc.wav", "PANEL_LIGHTS"));
  rig.Start();
  Run(0.2);
  EXPECT_TRUE(Silent(0.0, 0.2));
  const double at = Pulse("PANEL_LIGHTS");
  Run(0.6);
  const double level = Mean(at + 0.05, at + 0.25);
  EXPECT_GT(level, 2000.0);
  EXPECT_LT(Deviation(at + 0.05, at + 0.25), 1.0) << "a steady level";
  EXPECT_TRUE(Silent(at + 0.35, at + 0.6)) << "played once";
  EXPECT_NEAR(Now(), rig.module.os.NowMs() / 1000.0, 1.0 / kRateHz) << "exactly the simulated time";
}

TEST_F(SoundAudioTest, PlayIfIdleLeavesARunningWaveWhileRestartStartsItAgain) {
  // 0.25 s of sound, then 0.25 s of silence: a restart brings the sound back.
  rig.WriteWave("a.wav", DcWave(0.05));  // the primary wave, unused here
  rig.WriteWave("idle.wav", DcWave(0.25, 0.25));
  rig.Write(Sound("idle", "idle.wav", "PANEL_LIGHTS", "play=1\n") +
            Sound("restart", "restart.wav", "PANEL_LIGHTS", "play=2\n"));
  // The tone, then as long a silence.
  std::vector<int16_t> tone(static_cast<size_t>(0.25 * kRateHz));
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * i / 100.0));
  tone.resize(tone.size() * 2, 0);
  rig.WriteWave("restart.wav", soundtest::RiffWave(tone));
  rig.Start();
  const double first = Pulse("PANEL_LIGHTS");
  Run(0.3);
  const double second = Pulse("PANEL_LIGHTS");
  ASSERT_LT(second - first, 0.45) << "the second trigger comes while both still play";
  Run(0.3);
  EXPECT_LT(std::fabs(Mean(second + 0.02, second + 0.15)), 50.0) << "play=1 did not restart the dc wave";
  EXPECT_GT(Deviation(second + 0.02, second + 0.15), 2000.0) << "play=2 restarted the tone";
}

TEST_F(SoundAudioTest, ThePrimaryWaveRestartsWhileASecondaryOneOverlaps) {
  rig.WriteWave("a_primary.wav", ToneWave(0.5));
  rig.WriteWave("b_secondary.wav", DcWave(0.5));
  rig.Write(Sound("p", "a_primary.wav", "PANEL_LIGHTS") + Sound("s", "b_secondary.wav", "PANEL_LIGHTS"));
  rig.Start();
  const double first = Pulse("PANEL_LIGHTS");
  Run(0.1);
  const double onePrimary = Deviation(first + 0.02, first + 0.08);
  const double oneSecondary = Mean(first + 0.02, first + 0.08);
  const double second = Pulse("PANEL_LIGHTS");
  Run(0.2);
  // Two instances of the tone a tenth of a second apart would add up to a
  // level other than one instance's (they are out of phase by 441 samples
  // modulo 100, give or take the host's millisecond clock).
  EXPECT_NEAR(Deviation(second + 0.02, second + 0.1), onePrimary, onePrimary * 0.02) << "one primary instance";
  EXPECT_NEAR(Mean(second + 0.02, second + 0.1), 2 * oneSecondary, oneSecondary * 0.02) << "two secondary ones";
}

TEST_F(SoundAudioTest, ALoopRepeatsUntilAStopListStopsIt) {
  rig.WriteWave("loop.wav", DcWave(0.05));
  rig.WriteWave("stopper.wav", ToneWave(0.05));
  rig.Write(Sound("loop", "loop.wav", "PANEL_LIGHTS", "loop=true\n") +
            Sound("stop", "stopper.wav", "STROBE_LIGHTS", "stopfile=loop.wav\n"));
  rig.Start();
  const double start = Pulse("PANEL_LIGHTS");
  Run(1.0);
  EXPECT_GT(Mean(start + 0.8, start + 1.0), 2000.0) << "still repeating 20 lengths later";
  const double stop = Pulse("STROBE_LIGHTS");
  Run(0.5);
  EXPECT_NEAR(Mean(stop + 0.01, stop + 0.5), 0.0, 50.0) << "no dc wave under the stopper's tone";
  EXPECT_TRUE(Silent(stop + 0.1, stop + 0.5));
}

TEST_F(SoundAudioTest, TheSoundSwitchSilencesEverything) {
  rig.WriteWave("dc.wav", DcWave(2.0));
  rig.Write(Sound("s", "dc.wav", "PANEL_LIGHTS"));
  rig.Start();
  const double start = Pulse("PANEL_LIGHTS");
  Run(0.3);
  rig.module.host.SetSoundOn(false);
  rig.module.Frame();
  const double off = Now();
  Run(0.3);
  rig.module.host.SetSoundOn(true);
  rig.module.Frame();
  const double on = Now();
  Run(0.3);
  EXPECT_GT(Mean(start + 0.05, off - 0.05), 2000.0);
  EXPECT_TRUE(Silent(off + 0.05, on - 0.05));
  EXPECT_GT(Mean(on + 0.05, on + 0.3), 2000.0) << "the wave played on, unheard";
}

TEST_F(SoundAudioTest, EnableFalseOpensNoDeviceSoNothingIsRenderedButFlagsAreWritten) {
  rig.WriteWave("dc.wav", DcWave(1.0));
  rig.Write(Sound("s", "dc.wav", "PANEL_LIGHTS", "nameofflag=Played\n"), "Enable=false");
  rig.Start();
  Pulse("PANEL_LIGHTS");
  for (int frame = 0; frame < 20; ++frame) rig.module.Frame();
  EXPECT_TRUE(rig.module.os.Audio().empty()) << "no device, so the host's sink mixes nothing";
  EXPECT_EQ(rig.module.host.NamedVars().GetByName("Played", simhost::UnitsId("number")), 1.0);
}

TEST_F(SoundAudioTest, EachWaveKeepsItsOwnLevelAndOnlyExternalWavesFollowTheView) {
  rig.WriteWave("a_dc.wav", DcWave(3.0));
  rig.WriteWave("b_tone.wav", ToneWave(3.0));
  rig.Write(Sound("dc", "a_dc.wav", "PANEL_LIGHTS", "volume=0\nexternal=true\n") +
            Sound("tone", "b_tone.wav", "PANEL_LIGHTS", "volume=-600\n"));
  rig.module.host.SetViewState(1.0);
  rig.Start();
  const double start = Pulse("PANEL_LIGHTS");
  Run(0.5);
  const double dc = Mean(start + 0.25, start + 0.5);
  const double tone = Deviation(start + 0.25, start + 0.5);
  // -6 dB is half the amplitude; the tone's RMS is its amplitude over sqrt 2.
  EXPECT_NEAR(tone * std::sqrt(2.0) / dc, std::pow(10.0, -600 / 2000.0), 0.03);

  rig.module.host.SetViewState(0.0);  // in the cockpit: the external wave goes
  rig.module.Frame();
  const double inside = Now();
  Run(0.5);
  // Over whole periods of the tone (100 of them), so that its mean is 0 wherever its phase stands.
  EXPECT_NEAR(Mean(inside + 0.25, inside + 0.25 + 100 * 100 / kRateHz), 0.0, 2.0);
  EXPECT_NEAR(Deviation(inside + 0.25, inside + 0.5), tone, tone * 0.02) << "the other wave stays";
  EXPECT_GT(Mean(inside + 0.05, inside + 0.1), 0.0) << "fading out over 200 ms";
}

TEST_F(SoundAudioTest, InstancesBeyondTheVoiceLimitStopTheOldest) {
  rig.WriteWave("a.wav", DcWave(0.05));
  rig.WriteWave("b.wav", DcWave(10.0, 0.0, 100));  // secondary: every trigger adds an instance
  rig.Write(Sound("every frame", "b.wav", "PANEL_LIGHTS"));
  rig.module.host.SetToken(TokenId("PANEL_LIGHTS"), 1.0);
  rig.Start();
  rig.module.Frame();
  const double one = Mean(0.005, Now());
  Run(100 / 30.0);
  EXPECT_NEAR(Mean(Now() - 0.5, Now()), 64 * one, 64 * one * 0.03) << "sixty-four instances, no more";
  EXPECT_EQ(rig.module.LinesContaining("more than 64 waves at once"), 1u);
  EXPECT_EQ(rig.module.LinesContaining("the oldest are stopped, first those of [every frame] (b.wav)"), 1u);
}

// The voice-limit line names every section of a stopped wave in file order,
// cut where a log line ends.
TEST_F(SoundAudioTest, TheVoiceLimitLineListsTheSectionsOfTheStoppedWaveUpToTheLineLength) {
  rig.WriteWave("a.wav", DcWave(0.05));
  rig.WriteWave("b.wav", DcWave(10.0, 0.0, 100));
  std::string definitions;
  std::string listed;
  for (int i = 0; i < 30; ++i) {
    const std::string name = "every frame " + std::to_string(i) + " " + std::string(40, 'x');
    definitions += Sound(name, "b.wav", "PANEL_LIGHTS");
    listed += (i == 0 ? "[" : ", [") + name + "] (b.wav)";
  }
  rig.Write(definitions);
  rig.module.host.SetToken(TokenId("PANEL_LIGHTS"), 1.0);
  rig.Start();
  rig.module.Frames(3);
  const std::string expected =
      ("sound: more than 64 waves at once; the oldest are stopped, first those of " + listed).substr(0, 511);
  std::vector<std::string> lines;
  for (const std::string& line : rig.module.Log()) {
    const size_t at = line.find("sound: more than");
    if (at != std::string::npos) lines.push_back(line.substr(at));
  }
  EXPECT_EQ(lines, std::vector<std::string>{expected});
}

TEST_F(SoundAudioTest, FilesThatAreNotUncompressedWavesAreSkippedWithALogLine) {
  rig.WriteWave("empty.wav", "");
  rig.WriteWave("cut.wav", DcWave(0.5).substr(0, 30));
  rig.WriteWave("text.WAV", "this is no wave at all");
  rig.WriteWave("ok.Wav", DcWave(0.2));
  rig.WriteWave("other.txt", DcWave(0.2));
  // Regular files as stat sees them: a link to one counts, a folder and a
  // dangling link do not.
  const std::filesystem::path folder = rig.SoundFolder();
  std::filesystem::create_directory(folder / "folder.wav");
  std::filesystem::create_symlink("ok.Wav", folder / "link.wav");
  std::filesystem::create_symlink("missing.wav", folder / "gone.wav");
  rig.Write(Sound("s", "ok.Wav", "PANEL_LIGHTS") + Sound("t", "empty.wav", "PANEL_LIGHTS"));
  rig.Start();
  EXPECT_EQ(rig.module.LinesContaining("empty.wav is not"), 1u);
  EXPECT_EQ(rig.module.LinesContaining("cut.wav is not"), 1u);
  EXPECT_EQ(rig.module.LinesContaining("text.WAV is not"), 1u);
  // The refusal said as zenta-check says it: from the file's bytes.
  EXPECT_EQ(rig.module.LinesContaining("wave empty.wav cannot be played: it is not a RIFF WAVE file; named by [t]"),
            1u);
  EXPECT_EQ(rig.module.LinesContaining("5 wave files"), 1u) << "found by extension in any case";
  const SndWave* linked = rig.Sounder().player->Find("link.wav");
  ASSERT_NE(linked, nullptr);
  EXPECT_GE(linked->handle, 0) << "loaded through the link";
  EXPECT_EQ(rig.Sounder().player->Find("folder.wav"), nullptr);
  EXPECT_EQ(rig.Sounder().player->Find("gone.wav"), nullptr);
  const double start = Pulse("PANEL_LIGHTS");
  Run(0.3);
  EXPECT_GT(Mean(start + 0.05, start + 0.15), 2000.0);
}

TEST_F(SoundAudioTest, TheDeviceRendersAtTheFormatTheHostAsksFor) {
  // Mono at 22050 Hz, the rate of the wave: each wave sample is one output
  // sample, at the wave's own level.
  rig.module.os.SetAudioFormat(22050, 1);
  rig.WriteWave("dc.wav", soundtest::RiffWave(std::vector<int16_t>(static_cast<size_t>(0.3 * 22050), 8000), 22050));
  rig.Write(Sound("s", "dc.wav", "PANEL_LIGHTS"));
  rig.Start();
  const std::vector<int16_t>& audio = rig.module.os.Audio();
  auto now = [&] { return static_cast<double>(audio.size()) / 22050.0; };
  rig.module.Frames(6);
  rig.module.host.SetToken(TokenId("PANEL_LIGHTS"), 1.0);
  rig.module.Frame();
  const double at = now();  // the update that saw the token started the wave here
  rig.module.host.SetToken(TokenId("PANEL_LIGHTS"), 0.0);
  rig.module.Frames(20);
  EXPECT_NEAR(now(), rig.module.os.NowMs() / 1000.0, 1.0 / 22050) << "one sample a frame of simulated time";
  EXPECT_NEAR(soundtest::MeasureWindow(audio, 1, 22050, at + 0.05, at + 0.25).mean, 8000.0, 8000 * 0.01);
  EXPECT_LT(soundtest::MeasureWindow(audio, 1, 22050, at + 0.32, now()).Rms(), 2.0) << "played once, for 0.3 s";
}

// What the module decided, and wrote in its log, over one run of the
// definitions below: rendered through the offline sink, or timed only.
struct Decisions {
  std::string trace;  // sounds.csv
  std::vector<std::string> log;  // the sound lines but the one saying timing only, the rig's folder as SIM
  uint64_t audioFrames = 0;
};

Decisions Decide(bool timedOnly, const std::string& traceFile) {
  SoundRig rig(SoundRig::DeviceKind::kBuild);
  rig.module.os.SetAudioTimedOnly(timedOnly);
  rig.module.os.TraceSounds(true);
  EXPECT_TRUE(rig.module.os.SetSoundTraceFile(traceFile));
  // "idle" restarts its 0.31 s wave whenever the wave has ended; "many"
  // adds an instance of a 3 s wave every frame, beyond the voice limit.
  rig.WriteWave("a_idle.wav", DcWave(0.31));
  rig.WriteWave("b_many.wav", DcWave(3.0, 0.0, 100));
  rig.Write(Sound("idle", "a_idle.wav", "PANEL_LIGHTS", "play=1\n") + Sound("many", "b_many.wav", "STROBE_LIGHTS"));
  rig.module.host.SetToken(TokenId("PANEL_LIGHTS"), 1.0);
  rig.Start();
  rig.module.Frames(30);
  rig.module.host.SetToken(TokenId("STROBE_LIGHTS"), 1.0);
  rig.module.Frames(80);
  rig.module.host.SetToken(TokenId("STROBE_LIGHTS"), 0.0);
  rig.module.Frames(30);
  Decisions d;
  std::ifstream in(traceFile, std::ios::binary);
  d.trace.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::string root = rig.module.Root();  // each rig has a folder of its own
  for (std::string line : rig.module.Log()) {
    if (line.rfind("sound: ", 0) != 0 || line.find("timing only") != std::string::npos) continue;
    for (size_t at = line.find(root); at != std::string::npos; at = line.find(root)) line.replace(at, root.size(), "SIM");
    d.log.push_back(line);
  }
  d.audioFrames = rig.module.os.AudioFrames();
  return d;
}

TEST(SoundTimingTest, TimedOnlySoundDecidesAsRenderedSoundAndMixesNothing) {
  const std::string folder = ::testing::TempDir();
  const Decisions rendered = Decide(false, folder + "/rendered-sounds.csv");
  const Decisions timed = Decide(true, folder + "/timed-sounds.csv");
  EXPECT_GT(rendered.audioFrames, 0u);
  EXPECT_EQ(timed.audioFrames, 0u) << "nothing mixed or written";
  EXPECT_EQ(timed.trace, rendered.trace);
  EXPECT_EQ(timed.log, rendered.log);
  // The decisions followed the wave's length: 0.31 s ends within the tenth
  // frame of 1/30 s, so of the 141 updates (module init's and 140 frames)
  // every tenth started "idle": 15 times, not once nor every frame.
  size_t idlePlays = 0;
  for (size_t at = timed.trace.find(",idle,"); at != std::string::npos; at = timed.trace.find(",idle,", at + 1)) {
    ++idlePlays;
  }
  EXPECT_EQ(idlePlays, 15u);
  EXPECT_GT(timed.log.size(), 2u);
  EXPECT_NE(std::find_if(timed.log.begin(), timed.log.end(),
                         [](const std::string& l) { return l.find("more than 64 waves at once") != std::string::npos; }),
            timed.log.end());
}

}  // namespace
