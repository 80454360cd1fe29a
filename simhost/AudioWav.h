// The cockpit sound as a WAV file: 16-bit PCM stereo RIFF WAVE.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace simhost {

// Writes interleaved stereo `samples` at `rateHz` to `localPath` (replaced).
// False when the file cannot be written.
bool WriteStereoWav(const std::string& localPath, const std::vector<int16_t>& samples, uint32_t rateHz);

// Writes interleaved stereo `samples` at `rateHz` as a mono file at half the
// rate (each pair of frames averaged over both channels): a quarter of the
// size, for long runs. False when the file cannot be written.
bool WriteMonoHalfRateWav(const std::string& localPath, const std::vector<int16_t>& samples, uint32_t rateHz);

// The mono half-rate file of WriteMonoHalfRateWav, written as the sound is
// rendered: the header first (sizes 0), the samples appended as they come,
// the sizes patched by Close. What a run keeps in memory stays the same
// whatever its length. A write that fails makes Ok() false; the file then
// keeps what was written before it.
class WavStream {
 public:
  WavStream() = default;
  ~WavStream() { Close(); }
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;

  // Replaces the file at `localPath`. `rateHz` is the rate of the stereo frames appended.
  bool Open(const std::string& localPath, uint32_t rateHz);
  // Interleaved stereo frames.
  void Append(const int16_t* samples, uint32_t frameCount);
  // Patches the sizes and closes the file; true when every write succeeded.
  bool Close();
  bool IsOpen() const { return m_file != nullptr; }
  bool Ok() const { return m_ok; }
  uint64_t MonoSamples() const { return m_monoSamples; }

 private:
  std::FILE* m_file = nullptr;
  bool m_ok = false;
  uint32_t m_rateHz = 0;  // of the file
  uint64_t m_monoSamples = 0;
  int32_t m_pendingSum = 0;  // the first frame of a pair whose second has not come yet
  bool m_pending = false;
  std::vector<int16_t> m_buffer;
};

}  // namespace simhost
