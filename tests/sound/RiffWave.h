// Uncompressed PCM RIFF WAVE files (mono, 16-bit) made in memory, for the
// sound tests and the benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// The bytes of a WAVE file holding `mono` at `rateHz`.
inline std::string RiffWave(const std::vector<int16_t>& mono, uint32_t rateHz = 44100) {
  std::string bytes;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
  };
  const uint32_t data = static_cast<uint32_t>(mono.size() * 2);
  bytes += "RIFF";
  put(36 + data, 4);
  bytes += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(rateHz, 4), put(rateHz * 2, 4), put(2, 2), put(16, 2);
  bytes += "data";
  put(data, 4);
  for (const int16_t sample : mono) put(static_cast<uint16_t>(sample), 2);
  return bytes;
}

// `frames` samples of a saw wave rising by `step` a sample.
inline std::vector<int16_t> Saw(size_t frames, int step) {
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>((i * static_cast<size_t>(step)) % 2000);
  return samples;
}

}  // namespace soundtest
