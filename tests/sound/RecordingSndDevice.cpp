/*
 * Stands in for an audio back-end by turning playback requests into text lines and remembering
 * which waves are playing. LoadWave hands out numbers that NameOf turns back into names for the
 * log and the playing set. The static settings outlive each device, so a test sets them after
 * Install, whose constructor resets some.
 */
#include "tests/sound/RecordingSndDevice.h"

#include <algorithm>

std::vector<std::string> RecordingSndDevice::s_waves;
std::vector<std::string> RecordingSndDevice::s_refused;
bool RecordingSndDevice::s_opens = true;
int RecordingSndDevice::s_openCalls = 0;
RecordingSndDevice* RecordingSndDevice::s_last = nullptr;

namespace {
platform::SndDevice* MakeRecording() { return new RecordingSndDevice(); }
}  // namespace

RecordingSndDevice::Install::Install() {
  s_waves.clear();
  s_opens = true;
  s_openCalls = 0;
  platform::SetSndDeviceFactory(MakeRecording);
}

RecordingSndDevice::Install::~Install() { platform::SetSndDeviceFactory(nullptr); }

RecordingSndDevice::RecordingSndDevice() { s_last = this; }

RecordingSndDevice::~RecordingSndDevice() {
  // A newer device may already have replaced this one in s_last; destroying the older must not
  // clear that pointer.
  if (s_last == this) s_last = nullptr;
}

bool RecordingSndDevice::Open(const char*, void*) {
  ++s_openCalls;
  m_open = s_opens;
  return m_open;
}

void RecordingSndDevice::ScanWaves(std::vector<std::string>* names) {
  m_lines.push_back("scan");
  *names = s_waves;
}

int32_t RecordingSndDevice::LoadWave(const char* name) {
  if (std::find(s_refused.begin(), s_refused.end(), name) != s_refused.end()) return -1;
  m_names.push_back(name);
  // The number is the name's index, so the first accepted wave is 0; a refused name uses up no
  // number.
  return static_cast<int32_t>(m_names.size() - 1);
}

std::string RecordingSndDevice::NameOf(int32_t wave) const {
  return wave >= 0 && static_cast<size_t>(wave) < m_names.size() ? m_names[wave] : "?";
}

// Playing state goes by name, so two numbers loaded for the same name share it.
bool RecordingSndDevice::IsPlaying(int32_t wave) { return m_playing.count(NameOf(wave)) != 0; }

void RecordingSndDevice::Stop(int32_t wave) {
  m_lines.push_back("stop " + NameOf(wave));
  m_playing.erase(NameOf(wave));
}

int32_t RecordingSndDevice::Play(int32_t wave, bool primary, bool loop) {
  m_lines.push_back("play " + NameOf(wave) + (primary ? " primary" : " secondary") + (loop ? " loop" : " once"));
  m_playing.insert(NameOf(wave));
  return -1;
}

void RecordingSndDevice::SetLevel(int32_t wave, int32_t levelCb, uint32_t fadeMs) {
  m_lines.push_back("level " + NameOf(wave) + " " + std::to_string(levelCb) + " " + std::to_string(fadeMs));
}

void RecordingSndDevice::SetMasterVolume(int32_t volumeCb) {
  m_masterCb = volumeCb;
  m_lines.push_back("master " + std::to_string(volumeCb));
}

std::vector<std::string> RecordingSndDevice::Take() {
  std::vector<std::string> lines;
  // The swap leaves m_lines empty, so Count starts again from zero.
  lines.swap(m_lines);
  return lines;
}

size_t RecordingSndDevice::Count(const std::string& prefix) const {
  size_t count = 0;
  // A line shorter than the prefix doesn't match; an empty prefix counts every line.
  for (const std::string& line : m_lines) count += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return count;
}
