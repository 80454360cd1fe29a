#include "simhost/AudioWav.h"

#include <algorithm>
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

void Le32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 44-byte header of a 16-bit PCM file of `dataBytes` bytes of samples.
void PcmHeader(uint8_t (&header)[44], uint32_t dataBytes, uint16_t channels, uint32_t rateHz) {
  std::copy_n("RIFF\0\0\0\0WAVEfmt ", 16, header);
  Le32(header + 4, 36 + dataBytes);
  Le32(header + 16, 16);
  header[20] = 1;  // PCM
  header[21] = 0;
  header[22] = static_cast<uint8_t>(channels);
  header[23] = 0;
  Le32(header + 24, rateHz);
  Le32(header + 28, rateHz * channels * 2);
  header[32] = static_cast<uint8_t>(channels * 2);
  header[33] = 0;
  header[34] = 16;
  header[35] = 0;
  std::copy_n("data", 4, header + 36);
  Le32(header + 40, dataBytes);
}

// A RIFF size field holds 32 bits: a longer file says the most it can.
uint32_t DataBytes(uint64_t monoSamples) {
  const uint64_t bytes = monoSamples * 2;
  return bytes > 0xFFFFFFFFull - 36 ? static_cast<uint32_t>(0xFFFFFFFFull - 36) : static_cast<uint32_t>(bytes);
}

}  // namespace

bool WavStream::Open(const std::string& localPath, uint32_t rateHz) {
  Close();
  m_file = std::fopen(localPath.c_str(), "wb");
  if (m_file == nullptr) return false;
  m_rateHz = rateHz / 2;
  m_monoSamples = 0;
  m_pending = false;
  uint8_t header[44];
  PcmHeader(header, 0, 1, m_rateHz);
  m_ok = std::fwrite(header, 1, sizeof(header), m_file) == sizeof(header);
  return m_ok;
}

void WavStream::Append(const int16_t* samples, uint32_t frameCount) {
  if (m_file == nullptr || samples == nullptr) return;
  m_buffer.clear();
  for (uint32_t i = 0; i < frameCount; ++i) {
    const int32_t frame = samples[2 * i] + samples[2 * i + 1];
    if (!m_pending) {
      m_pendingSum = frame;
      m_pending = true;
      continue;
    }
    m_buffer.push_back(static_cast<int16_t>((m_pendingSum + frame) / 4));
    m_pending = false;
  }
  for (int16_t& sample : m_buffer) {  // little-endian on disk
    const uint16_t u = static_cast<uint16_t>(sample);
    const uint8_t bytes[2] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
    std::copy_n(bytes, 2, reinterpret_cast<uint8_t*>(&sample));
  }
  if (!m_buffer.empty() &&
      std::fwrite(m_buffer.data(), sizeof(int16_t), m_buffer.size(), m_file) != m_buffer.size()) {
    m_ok = false;
  }
  m_monoSamples += m_buffer.size();
}

bool WavStream::Close() {
  if (m_file == nullptr) return false;
  uint8_t header[44];
  PcmHeader(header, DataBytes(m_monoSamples), 1, m_rateHz);
  if (std::fseek(m_file, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof(header), m_file) != sizeof(header)) {
    m_ok = false;
  }
  if (std::fclose(m_file) != 0) m_ok = false;
  m_file = nullptr;
  return m_ok;
}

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
