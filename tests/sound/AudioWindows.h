// Levels of rendered sound in time windows: what the audio tests judge the
// cockpit sound by, whether held in memory (simhost's offline sink) or read
// back from cockpit.wav.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soundtest {

struct WindowLevel {
  double mean = 0.0;
  double deviation = 0.0;  // RMS about the mean
  double Rms() const { return std::sqrt(mean * mean + deviation * deviation); }
};

// Channel `channel` of `samples` (interleaved, `channels` a frame, `rateHz`
// frames a second) over [fromSec, toSec), cut to the samples there are.
inline WindowLevel MeasureWindow(const std::vector<int16_t>& samples, int channels, double rateHz, double fromSec,
                                 double toSec, int channel = 0) {
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  const size_t from = std::min(static_cast<size_t>(std::max(fromSec, 0.0) * rateHz), frames);
  const size_t to = std::min(static_cast<size_t>(std::max(toSec, 0.0) * rateHz), frames);
  auto at = [&](size_t i) { return static_cast<double>(samples[i * channels + channel]); };
  WindowLevel level;
  double sum = 0.0, squares = 0.0;
  for (size_t i = from; i < to; ++i) sum += at(i);
  const double count = to > from ? static_cast<double>(to - from) : 1.0;
  level.mean = sum / count;
  for (size_t i = from; i < to; ++i) squares += (at(i) - level.mean) * (at(i) - level.mean);
  level.deviation = std::sqrt(squares / count);
  return level;
}

// The samples of a 16-bit PCM WAVE file as simhost writes it (one "fmt " and
// one "data" chunk), and its channels and rate; empty when it is not one.
struct WaveSamples {
  std::vector<int16_t> samples;
  int channels = 0;
  double rateHz = 0.0;
};

inline WaveSamples ReadWave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  WaveSamples wave;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wave;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = std::min<size_t>(u32(at + 4), bytes.size() - at - 8);
    if (id == "fmt " && size >= 16) {
      wave.channels = static_cast<unsigned char>(bytes[at + 10]);
      wave.rateHz = u32(at + 12);
    } else if (id == "data") {
      for (size_t i = 0; i + 1 < size; i += 2) {
        wave.samples.push_back(static_cast<int16_t>(static_cast<unsigned char>(bytes[at + 8 + i]) |
                                                    (static_cast<unsigned char>(bytes[at + 9 + i]) << 8)));
      }
    }
    at += 8 + size + (size & 1);
  }
  if (wave.channels == 0) wave.samples.clear();
  return wave;
}

}  // namespace soundtest
