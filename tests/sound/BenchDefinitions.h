// The sound benchmarks' definition file: `count` sections of three token
// pairs each over waves named wave0.wav ... wave<waves-1>.wav, with every
// operator, play mode, "logic", "stopfile" and "loop" in a spread.
#pragma once

#include <string>

namespace soundtest {

inline std::string BenchWaveName(int i) { return "wave" + std::to_string(i) + ".wav"; }

inline std::string BenchDefinitions(int count, int waves) {
  const char* tokens[] = {"PANEL_LIGHTS", "STROBE_LIGHTS", "PITOT_HEAT", "LANDING_LIGHTS", "PLANE_BANK_DEGREES",
                          "PLANE_PITCH_DEGREES", "ELAPSED_SECONDS", "TICK18"};
  const char* ops[] = {"&gt -1", "&lt 5", "&eq 0"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "[sound " + std::to_string(i) + "]\nfile=" + BenchWaveName(i % waves) + "\ntype=0\nnumoftokens=3\n";
    for (int n = 1; n <= 3; ++n) {
      text += "token" + std::to_string(n) + "=" + tokens[(i + n) % 8] + "\nexpr" + std::to_string(n) + "=" +
              ops[(i * n) % 3] + "\n";
    }
    text += "play=" + std::to_string(i % 4) + "\nvolume=-" + std::to_string(i % 10 * 100) + "\n";
    if (i % 5 == 0) text += "logic=true\n";
    if (i % 7 == 0) text += "stopfile=" + BenchWaveName((i + 1) % waves) + "\n";
    if (i % 9 == 0) text += "loop=true\n";
  }
  return text;
}

}  // namespace soundtest
