#include "simhost/AudioWav.h"

#include <fstream>

namespace simhost {
namespace {

void Put32(std::ofstream& out, uint32_t value) {
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 24)};
  out.write(bytes, 4);
}

void Put16(std::ofstream& out, uint16_t value) {
  const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
  out.write(bytes, 2);
}

bool WritePcm16(const std::string& localPath, const std::vector<int16_t>& samples, uint16_t channels,
                uint32_t rateHz) {
  std::ofstream out(localPath, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, rateHz);
  Put32(out, rateHz * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (int16_t sample : samples) Put16(out, static_cast<uint16_t>(sample));
  return static_cast<bool>(out);
}

}  // namespace

bool WriteStereoWav(const std::string& localPath, const std::vector<int16_t>& samples, uint32_t rateHz) {
  return WritePcm16(localPath, samples, 2, rateHz);
}

bool WriteMonoHalfRateWav(const std::string& localPath, const std::vector<int16_t>& samples, uint32_t rateHz) {
  std::vector<int16_t> mono(samples.size() / 4);
  for (size_t i = 0; i < mono.size(); ++i) {
    const int32_t sum = samples[4 * i] + samples[4 * i + 1] + samples[4 * i + 2] + samples[4 * i + 3];
    mono[i] = static_cast<int16_t>(sum / 4);
  }
  return WritePcm16(localPath, mono, 1, rateHz / 2);
}

}  // namespace simhost
