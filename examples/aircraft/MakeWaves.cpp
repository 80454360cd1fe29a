// Writes the example aircraft's wave files, synthesised here so that no
// recorded audio ships with the project: 16-bit mono PCM at 22050 Hz.
//
//   make_example_waves FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each sound is a function from time in seconds to a level. Make samples it into doubles, and
// WriteWave clamps and scales them and writes them behind a 44-byte header. main joins the results
// with &=, which does not short-circuit, so one failed file does not stop the later ones; a
// failure still turns the exit code into 1.
constexpr double kRateHz = 22050.0;
constexpr double kPi = 3.14159265358979323846;

bool WriteWave(const std::string& path, const std::vector<double>& signal) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Writes the low byte first whatever the machine's byte order, as RIFF needs: 22050 (0x5622) in
  // four bytes gives 22 56 00 00.
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(signal.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own field and the tag before it, hence 36 and not 44.
  put(36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(static_cast<uint32_t>(kRateHz), 4);
  put(static_cast<uint32_t>(kRateHz) * 2, 4);
  put(2, 2);
  put(16, 2);
  out.write("data", 4);
  put(dataBytes, 4);
  for (double s : signal) {
    // Keeps lround's result within int16_t; the wind signal, scaled by 2.5, can pass 1.
    const double clamped = std::fmax(-1.0, std::fmin(1.0, s));
    put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32000.0))), 2);
  }
  return static_cast<bool>(out);
}

std::vector<double> Make(double seconds, const std::function<double(double)>& at) {
  // The count is cut to whole samples: 0.03 s gives 661, not 661.5.
  std::vector<double> signal(static_cast<size_t>(seconds * kRateHz));
  // Calls run once per sample in time order, which the wind's running state relies on.
  for (size_t i = 0; i < signal.size(); ++i) signal[i] = at(i / kRateHz);
  return signal;
}

// Deterministic noise in -1..1.
double Noise(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  // The top 24 bits, 0 to 16777215, map to -1 up to just under 1.
  return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_example_waves FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  bool ok = true;
  // Whole numbers of periods in one second: the loops join without a click.
  ok &= WriteWave(folder + "engine.wav", Make(1.0, [](double t) {
                    return 0.35 * std::sin(2 * kPi * 90 * t) + 0.2 * std::sin(2 * kPi * 180 * t) +
                           0.1 * std::sin(2 * kPi * 270 * t) * (0.6 + 0.4 * std::sin(2 * kPi * 6 * t));
                  }));
  uint32_t seed = 12345;
  double low = 0.0;
  ok &= WriteWave(folder + "wind.wav", Make(1.0, [&](double) {
                    low += 0.05 * (Noise(seed) - low);  // a soft low-passed hiss
                    return 2.5 * low;
                  }));
  ok &= WriteWave(folder + "click.wav",
                  Make(0.03, [](double t) { return 0.8 * std::sin(2 * kPi * 2000 * t) * std::exp(-t * 150); }));
  ok &= WriteWave(folder + "horn.wav", Make(0.8, [](double t) {
                    // Each 0.2 s stretch holds 80 or 100 whole periods, so the tone changes pitch
                    // at a zero crossing.
                    const double f = std::fmod(t, 0.4) < 0.2 ? 400.0 : 500.0;
                    return std::sin(2 * kPi * f * t) > 0 ? 0.4 : -0.4;
                  }));
  ok &= WriteWave(folder + "chime.wav",
                  Make(0.6, [](double t) { return 0.6 * std::sin(2 * kPi * 880 * t) * std::exp(-t * 6); }));
  ok &= WriteWave(folder + "chime_low.wav",
                  Make(0.6, [](double t) { return 0.6 * std::sin(2 * kPi * 587 * t) * std::exp(-t * 6); }));
  if (!ok) {
    std::fprintf(stderr, "make_example_waves: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
