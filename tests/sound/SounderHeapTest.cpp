// A steady-state update of the sounder allocates nothing: every name was
// resolved at load, and the audio device plays from what it made at open.
// Counted over the sounder's own update, run once more after each host frame
// half a frame later (so the build's audio device renders into simhost's
// offline sink, given room beforehand); the host's own bookkeeping around
// its frames, events and key events is not counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "tests/sound/RiffWave.h"
#include "tests/sound/SoundRig.h"
#include "tests/support/CountingAllocator.h"
#include "zentasys/sound/CSystemSounder.h"


namespace {

TEST(SounderHeapTest, SteadyFramesAllocateNothingWhateverTheEntriesDo) {
  SoundRig rig(SoundRig::DeviceKind::kBuild);
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) rig.WriteWave(name, soundtest::RiffWave(soundtest::Saw(4410, 37), 44100));
  const std::string always = "type=0\nnumoftokens=3\ntoken1=PANEL_LIGHTS\nexpr1=&lt 5\ntoken2=STROBE_LIGHTS\n"
                             "expr2=&eq 0\ntoken3=NO_SUCH_TOKEN\nexpr3=&eq 1\n";
  rig.Write("[again]\nfile=a.wav\nplay=0\nvolume=-300\n" + always +
            "[restart]\nfile=b.wav\nplay=2\nloop=true\nstopfile=c.wav,a.wav\nnameofflag=Long flag name "
            "that no small-string buffer holds\nresetflag=Other\n" + always +
            "[idle]\nfile=c.wav\nplay=1\nexternal=true\ncheckflag=Armed\ncheckflaginv=Inhibit\n" + always +
            "[change]\nfile=a.wav\ntype=1\nlogic=true\nnumoftokens=1\ntoken1=XML_AIRSPEED_TRUE\n"
            "[key]\nfile=b.wav\nkey=KEY_GEAR_UP\nkeyparam=&gt 0\n" + always);
  rig.module.host.SetRecording(false);
  rig.module.host.ReserveKeyLog(1 << 12);
  rig.module.SetNumber("Armed", 1.0);
  rig.Start();
  rig.module.Frames(5);
  rig.module.os.ReserveAudio(44100 * 10);
  rig.module.host.SetAircraftVar(24, 0.0);  // the host's map holds the variable before counting
  const uint32_t gearUp = KeyEventId("KEY_GEAR_UP");

  CSystemSounder& sounder = rig.Sounder();
  long updates = 0;
  long allocations = 0;
  for (int frame = 0; frame < 120; ++frame) {
    rig.module.host.SetAircraftVar(24, frame % 7);  // the change entry fires often
    rig.module.host.SetViewState(frame % 40 < 20 ? 1.0 : 0.0);
    if (frame % 10 == 0) rig.module.host.SendKeyEvent(gearUp, 1);
    rig.module.Frame();
    rig.module.os.AdvanceTo(rig.module.os.NowMs() + 16);
    testalloc::StartCounting();
    sounder.Update();
    allocations += testalloc::StopCounting();
    ++updates;
  }
  EXPECT_EQ(allocations, 0) << "in " << updates << " updates";
  EXPECT_GT(rig.module.os.Audio().size(), 44100u * 2 * 3) << "the frames were heard";
}

}  // namespace
