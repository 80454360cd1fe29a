#include "zentasys/sound/SndPlayer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "zentasys/frame/NameSearch.h"
#include "zentasys/sound/APIConfigSound.h"

SndPlayer::SndPlayer(platform::SndDevice* device, const char* soundFolder, void* window) : m_device(device) {
  if (m_device == nullptr) {
    platform::LogLine("sound: no audio device could be made; no sound");
    return;
  }
  m_device->Open(soundFolder != nullptr ? soundFolder : "", window);
  m_open = m_device->Initialised();
  if (m_open) m_masterVolumeCb = m_device->MasterVolume();
}

SndPlayer::~SndPlayer() {
  if (m_device != nullptr) {
    m_open = false;
    m_device->Close();
    delete m_device;
  }
}

void SndPlayer::Setup(const APIConfigSound* config) {
  const bool enabled = config == nullptr || config->enabled;
  const int32_t wantedCb = config != nullptr ? config->masterVolumeCb : 0;
  if (!Initialised()) return;
  m_configuredVolumeCb = enabled ? wantedCb : platform::kSndSilenceCb;
  if (enabled) {
    if (!m_scanned) ScanWaves();
    if (m_masterVolumeCb != wantedCb) SetMaster(wantedCb);
  } else {
    // The sounder says why in the log.
    if (m_masterVolumeCb != platform::kSndSilenceCb) SetMaster(platform::kSndSilenceCb);
  }
}

void SndPlayer::ScanWaves() {
  m_scanned = true;
  std::vector<std::string> names;
  m_device->ScanWaves(&names);
  // The names in byte order, by their first eight bytes and then as a whole;
  // of a name listed twice the first listed.
  std::vector<std::pair<uint64_t, uint32_t>> order;  // NamePrefix, position in `names`
  order.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) order.emplace_back(host::NamePrefix(names[i]), static_cast<uint32_t>(i));
  std::sort(order.begin(), order.end(), [&names](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    const int byName = names[a.second].compare(names[b.second]);
    return byName != 0 ? byName < 0 : a.second < b.second;
  });
  constexpr uint32_t kRepeated = UINT32_MAX;
  std::vector<uint32_t> waveOf(names.size(), kRepeated);  // position in `names` -> wave
  m_waves.clear();
  m_waves.reserve(names.size());
  for (const auto& [prefix, at] : order) {
    if (!m_waves.empty() && m_waves.back().first == names[at]) continue;
    waveOf[at] = static_cast<uint32_t>(m_waves.size());
    m_waves.emplace_back(std::move(names[at]), SndWave());
  }
  // Loaded in the order the folder listed them.
  for (const uint32_t wave : waveOf) {
    if (wave != kRepeated) m_waves[wave].second.handle = m_device->LoadWave(m_waves[wave].first.c_str());
  }
  if (!m_waves.empty()) m_waves.front().second.primary = true;
  m_waveList.clear();
  m_waveList.reserve(m_waves.size());
  m_waveNames.clear();
  m_waveNames.reserve(m_waves.size());
  for (auto& [name, wave] : m_waves) {
    m_waveList.push_back(&wave);
    m_waveNames.push_back(name);
  }
  m_waveSlots = NameSlots(m_waveNames.size(), [this](size_t i) { return m_waveNames[i]; });
  // Devices mostly hand out handles in turn: the waves loaded, in the order
  // they were loaded, are then in order of their handles, each its own.
  m_waveByHandle.clear();
  m_waveByHandle.reserve(m_waves.size());
  for (const uint32_t wave : waveOf) {
    if (wave != kRepeated && m_waves[wave].second.handle >= 0) m_waveByHandle.push_back(&m_waves[wave].second);
  }
  const auto byHandle = [](const SndWave* a, const SndWave* b) { return a->handle < b->handle; };
  const auto notAfter = [](const SndWave* a, const SndWave* b) { return a->handle >= b->handle; };
  if (std::adjacent_find(m_waveByHandle.begin(), m_waveByHandle.end(), notAfter) != m_waveByHandle.end()) {
    // Of waves sharing a handle (a device that hands out one twice), the first by name.
    m_waveByHandle = m_waveList;
    std::stable_sort(m_waveByHandle.begin(), m_waveByHandle.end(), byHandle);
  }
  platform::Log("sound: %u wave files in the sound folder", static_cast<unsigned>(m_waves.size()));
}

void SndPlayer::SetMaster(int32_t volumeCb) {
  m_masterVolumeCb = volumeCb;
  m_device->SetMasterVolume(volumeCb);
}

SndWave* SndPlayer::Find(std::string_view name) {
  const size_t at = FindBySlots(m_waveSlots, m_waveNames.size(), name, [this](size_t i) { return m_waveNames[i]; });
  return at < m_waveList.size() ? m_waveList[at] : nullptr;
}

void SndPlayer::SetExternal(SndWave* wave, bool external) {
  if (wave == nullptr || !Initialised()) return;
  wave->external = external;
  // At once, so that an external wave started before the first update is not heard.
  m_device->SetLevel(wave->handle, HeardLevel(*wave), 0);
}

void SndPlayer::NoteStoppedForRoom(int32_t handle) {
  if (handle < 0 || m_voiceLimitReported || m_stoppedForRoomCount == m_stoppedForRoom.size()) return;
  // Handles handed out in turn from 0 put each wave at its handle's place;
  // otherwise (a gap, a handle given twice) the first of the handle is searched.
  size_t at = static_cast<size_t>(handle);
  if (at >= m_waveByHandle.size() || m_waveByHandle[at]->handle != handle ||
      (at != 0 && m_waveByHandle[at - 1]->handle == handle)) {
    at = static_cast<size_t>(
        std::lower_bound(m_waveByHandle.begin(), m_waveByHandle.end(), handle,
                         [](const SndWave* wave, int32_t wanted) { return wave->handle < wanted; }) -
        m_waveByHandle.begin());
    if (at == m_waveByHandle.size() || m_waveByHandle[at]->handle != handle) return;
  }
  SndWave* wave = m_waveByHandle[at];
  if (wave->stoppedForRoom) return;
  wave->stoppedForRoom = true;
  m_stoppedForRoom[m_stoppedForRoomCount++] = wave;
}

void SndPlayer::ApplyHostVolume(int32_t soundSwitch, double view) {
  if (!Initialised()) return;
  m_device->Advance();
  if (soundSwitch == 0) {
    if (m_masterVolumeCb != platform::kSndSilenceCb) SetMaster(platform::kSndSilenceCb);
    return;
  }
  if (m_masterVolumeCb != m_configuredVolumeCb) SetMaster(m_configuredVolumeCb);
  m_outsideView = view == 1.0 || view == 2.0;
  for (const SndWave* wave : m_waveList) m_device->SetLevel(wave->handle, HeardLevel(*wave), kHostFadeMs);
}
