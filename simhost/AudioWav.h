// The cockpit sound as a WAV file: 16-bit PCM stereo RIFF WAVE.
#pragma once

#include <cstdint>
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

}  // namespace simhost
