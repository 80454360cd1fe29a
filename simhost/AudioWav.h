// The cockpit sound as a WAV file: 16-bit PCM RIFF WAVE, mono or stereo.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace simhost {

// A WAV file written as the sound is rendered: the header first (sizes 0),
// the frames appended as they come, unchanged, the sizes patched by Close. What a run keeps in memory stays the same whatever its
// length, and appending allocates nothing. A write that fails makes Ok()
// false; the file then keeps what was written before it.
class WavStream {
 public:
  WavStream() = default;
  ~WavStream() { Close(); }
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;

  // Replaces the file at `localPath`; frames of `channels` (1 or 2) at `rateHz`.
  bool Open(const std::string& localPath, uint32_t rateHz, uint16_t channels);
  // Interleaved frames of the channels given to Open.
  void Append(const int16_t* samples, uint32_t frameCount);
  // Patches the sizes and closes the file; true when every write succeeded.
  bool Close();
  bool IsOpen() const { return m_file != nullptr; }
  bool Ok() const { return m_ok; }
  uint64_t Frames() const { return m_frames; }

 private:
  std::FILE* m_file = nullptr;
  bool m_ok = false;
  uint32_t m_rateHz = 0;
  uint16_t m_channels = 1;
  uint64_t m_frames = 0;
  std::vector<uint8_t> m_bytes;  // little-endian samples, for a big-endian machine
};

}  // namespace simhost
