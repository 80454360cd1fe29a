/*
 * Streams 16-bit samples to a WAV file whose length is unknown until the end. Open writes a
 * provisional header, Append counts frames as it writes them, and Close turns that count into the
 * final header over the first 44 bytes. A failure in any step stays in m_ok until the next Open.
 */
#include "simhost/AudioWav.h"

#include <algorithm>

namespace simhost {
namespace {

void Le32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 44-byte header of a 16-bit PCM file of `dataBytes` bytes of samples.
void PcmHeader(uint8_t (&header)[44], uint32_t dataBytes, uint16_t channels, uint32_t rateHz) {
  std::copy_n("RIFF\0\0\0\0WAVEfmt ", 16, header);
  // Counts everything after the first 8 bytes: 1000 data bytes give 1036.
  Le32(header + 4, 36 + dataBytes);
  Le32(header + 16, 16);
  header[20] = 1;  // PCM
  header[21] = 0;
  header[22] = static_cast<uint8_t>(channels);
  header[23] = 0;
  Le32(header + 24, rateHz);
  // Bytes per second at 2 bytes a sample: 22050 Hz stereo gives 88200.
  Le32(header + 28, rateHz * channels * 2);
  header[32] = static_cast<uint8_t>(channels * 2);
  header[33] = 0;
  header[34] = 16;
  header[35] = 0;
  std::copy_n("data", 4, header + 36);
  Le32(header + 40, dataBytes);
}

// A RIFF size field holds 32 bits: a longer file says the most it can.
uint32_t DataBytes(uint64_t samples) {
  const uint64_t bytes = samples * 2;
  // Keeps 36 in reserve so that the sum in PcmHeader cannot wrap past 32 bits.
  return bytes > 0xFFFFFFFFull - 36 ? static_cast<uint32_t>(0xFFFFFFFFull - 36) : static_cast<uint32_t>(bytes);
}

bool LittleEndian() {
  const uint16_t one = 1;
  return *reinterpret_cast<const uint8_t*>(&one) == 1;
}

// Writes `count` samples little-endian, through `bytes` where the machine is not.
bool WriteSamples(std::FILE* file, const int16_t* samples, size_t count, std::vector<uint8_t>* bytes) {
  if (count == 0) return true;
  if (LittleEndian()) return std::fwrite(samples, sizeof(int16_t), count, file) == count;
  bytes->resize(count * 2);
  for (size_t i = 0; i < count; ++i) {
    const uint16_t u = static_cast<uint16_t>(samples[i]);
    (*bytes)[2 * i] = static_cast<uint8_t>(u);
    (*bytes)[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  return std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
}

}  // namespace

bool WavStream::Open(const std::string& localPath, uint32_t rateHz, uint16_t channels) {
  // A file still open gets its sizes before its handle is replaced.
  Close();
  m_file = std::fopen(localPath.c_str(), "wb");
  if (m_file == nullptr) return false;
  m_rateHz = rateHz;
  // Any count other than 2 is written as mono.
  m_channels = channels == 2 ? 2 : 1;
  m_frames = 0;
  uint8_t header[44];
  PcmHeader(header, 0, m_channels, m_rateHz);
  m_ok = std::fwrite(header, 1, sizeof(header), m_file) == sizeof(header);
  return m_ok;
}

void WavStream::Append(const int16_t* samples, uint32_t frameCount) {
  if (m_file == nullptr || samples == nullptr) return;
  if (!WriteSamples(m_file, samples, static_cast<size_t>(frameCount) * m_channels, &m_bytes)) m_ok = false;
  m_frames += frameCount;
}

// Returns false when no file is open, so a second call does too; Ok() still holds the first call's
// result.
bool WavStream::Close() {
  if (m_file == nullptr) return false;
  uint8_t header[44];
  PcmHeader(header, DataBytes(m_frames * m_channels), m_channels, m_rateHz);
  if (std::fseek(m_file, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof(header), m_file) != sizeof(header)) {
    m_ok = false;
  }
  // Closing flushes buffered samples, so a full disk may show up only here.
  if (std::fclose(m_file) != 0) m_ok = false;
  m_file = nullptr;
  return m_ok;
}

}  // namespace simhost
