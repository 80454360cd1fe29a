// SndDevice on DirectMusic, reached through COM.
//
// The performance opens audio output on the host's window; the loader finds
// the waves in the sound folder and loads each once as a segment. Every wave
// plays through an audio path of its own, so each keeps its own level; the
// performance's master volume is the master volume. A primary play stops the
// wave's instances and starts it as the primary segment; a secondary play
// adds an instance. Segment states of the instances started are kept, at most
// kSndVoiceLimit of them: beyond that the oldest instance is stopped.
//
// Under wine, and on a machine without a sound card, opening output fails:
// the device then releases every DirectMusic object it made and stays
// uninitialised (nothing scans the folder of a device without output), and
// the log says so.
#include <windows.h>
#include <objbase.h>
#include <dmusici.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SndDevice.h"
#include "platform/SndVoices.h"

namespace platform {
namespace {

constexpr LONG kPathVolumeMinCb = -9600;  // what an audio path's volume takes
constexpr DWORD kPerformanceChannels = 64;
constexpr size_t kFolderChars = 2048;

// Takes the pointer by reference and nulls it, so a second call on the same pointer does nothing.
// Close relies on this when it runs on a device that was only partly opened.
template <typename T>
void Release(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

// Before Open succeeds and after Close, calls to the other methods do nothing or return -1, 0 or
// false. A wave is named by its index in m_waves, which holds until Close empties the list.
class DirectMusicSndDevice final : public SndDevice {
 public:
  // S_FALSE (COM already initialised on this thread) counts as success and must be balanced too; a
  // failed CoInitialize must not be, hence the flag.
  DirectMusicSndDevice() { m_comEntered = SUCCEEDED(CoInitialize(nullptr)); }

  // The COM objects have to be released while COM is still initialised on the thread, so Close
  // comes first.
  ~DirectMusicSndDevice() override {
    Close();
    if (m_comEntered) CoUninitialize();
  }

  // Starts from a closed device, so opening again drops all waves of the earlier folder. Once the
  // first object may exist, every failure returns through Fail, which releases what was made so
  // far.
  bool Open(const char* folder, void* window) override {
    Close();
    const DWORD attributes = folder != nullptr ? GetFileAttributesA(folder) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      Log("sound: no sound folder %s; no sound", folder != nullptr ? folder : "");
      return false;
    }
    HRESULT hr = CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                                  reinterpret_cast<void**>(&m_performance));
    if (FAILED(hr) || m_performance == nullptr) return Fail("DirectMusic performance cannot be created", hr);
    hr = CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                          reinterpret_cast<void**>(&m_loader));
    if (FAILED(hr) || m_loader == nullptr) return Fail("DirectMusic loader cannot be created", hr);
    WCHAR wideFolder[kFolderChars];
    if (MultiByteToWideChar(CP_ACP, 0, folder, -1, wideFolder, static_cast<int>(kFolderChars)) == 0) {
      return Fail("sound folder path does not fit", E_INVALIDARG);
    }
    hr = m_loader->SetSearchDirectory(GUID_DirectMusicAllTypes, wideFolder, FALSE);
    if (FAILED(hr)) return Fail("the loader cannot search the sound folder", hr);
    hr = m_performance->InitAudio(nullptr, nullptr, static_cast<HWND>(window), DMUS_APATH_DYNAMIC_STEREO,
                                  kPerformanceChannels, DMUS_AUDIOF_ALL, nullptr);
    if (FAILED(hr)) return Fail("audio output cannot be opened (no sound card?)", hr);
    // Set only after InitAudio succeeded: Close calls Stop and CloseDown on the performance only
    // when this is true.
    m_performanceInitialised = true;
    m_open = true;
    return true;
  }

  bool Initialised() const override { return m_open; }

  // Lists the folder of an open device.
  void ScanWaves(std::vector<std::string>* names) override {
    if (m_loader == nullptr || names == nullptr) return;
    WCHAR extension[] = L"wav";
    if (m_loader->ScanDirectory(CLSID_DirectSoundWave, extension, nullptr) != S_OK) return;
    DMUS_OBJECTDESC desc;
    for (DWORD index = 0;; ++index) {
      ZeroMemory(&desc, sizeof(desc));
      desc.dwSize = sizeof(desc);
      // The end of the list is reported as S_FALSE, which SUCCEEDED would accept, so the loop has
      // to compare with S_OK to end.
      if (m_loader->EnumObject(CLSID_DirectSoundWave, index, &desc) != S_OK) break;
      char name[MAX_PATH];
      if (WideCharToMultiByte(CP_ACP, 0, desc.wszFileName, -1, name, MAX_PATH, nullptr, nullptr) == 0) continue;
      // Only the last path component is handed out; LoadWave can take it as it stands, since the
      // loader looks in the search directory set by Open.
      const char* slash = std::strrchr(name, '\\');
      names->emplace_back(slash != nullptr ? slash + 1 : name);
    }
  }

  // Returns the new wave's index, or -1. A failed load adds nothing, so indices have no gaps;
  // loading the same name twice gives two separate entries.
  int32_t LoadWave(const char* name) override {
    if (!m_open || name == nullptr) return -1;
    WCHAR wide[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH) == 0) return -1;
    Wave wave;
    HRESULT hr = m_loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wide,
                                              reinterpret_cast<void**>(&wave.segment));
    if (FAILED(hr) || wave.segment == nullptr) {
      Log("sound: %s is not a wave the loader reads (0x%08lx); skipped", name, static_cast<unsigned long>(hr));
      return -1;
    }
    hr = m_performance->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO, kPerformanceChannels, TRUE, &wave.path);
    if (FAILED(hr) || wave.path == nullptr) {
      // Wave has no destructor, so the segment must be released by hand when the entry is not
      // kept.
      Release(wave.segment);
      Log("sound: no audio path for %s (0x%08lx); skipped", name, static_cast<unsigned long>(hr));
      return -1;
    }
    wave.segment->Download(m_performance);
    m_waves.push_back(wave);
    return static_cast<int32_t>(m_waves.size() - 1);
  }

  bool IsPlaying(int32_t wave) override {
    return Valid(wave) && m_performance->IsPlaying(m_waves[wave].segment, nullptr) == S_OK;
  }

  // StopEx on the segment ends every instance of the wave at once; the slots that pointed to them
  // are then freed.
  void Stop(int32_t wave) override {
    if (!Valid(wave)) return;
    m_performance->StopEx(m_waves[wave].segment, 0, 0);
    for (Instance& instance : m_instances) {
      if (instance.wave == wave) Forget(instance);
    }
  }

  int32_t Play(int32_t wave, bool primary, bool loop) override {
    if (!Valid(wave)) return -1;
    int32_t stopped = -1;
    // The callbacks give ClaimVoice its means: stop a whole wave, free a slot unless its state is
    // still playing, and stop a single instance. The last goes through the segment state, not the
    // segment, so other instances of the same wave play on.
    Instance* slot = &ClaimVoice(
        m_instances, kSndVoiceLimit, m_serial, wave, primary, [this](int32_t v) { Stop(v); },
        [this](Instance& instance) {
          if (instance.state != nullptr && m_performance->IsPlaying(nullptr, instance.state) == S_OK) return false;
          Forget(instance);
          return true;
        },
        [this](Instance& instance) {
          m_performance->StopEx(instance.state, 0, 0);
          Forget(instance);
        },
        &stopped);
    Wave& w = m_waves[wave];
    // The repeat count belongs to the segment, which all plays of the wave share, so it is set
    // each time; otherwise a one-shot play after a looped one would loop too.
    w.segment->SetRepeats(loop ? DMUS_SEG_REPEAT_INFINITE : 0);
    IDirectMusicSegmentState* state = nullptr;
    m_performance->PlaySegmentEx(w.segment, nullptr, nullptr, primary ? 0 : DMUS_SEGF_SECONDARY, 0, &state, nullptr,
                                 w.path);
    slot->state = state;
    // Nothing started, so the slot is marked free again.
    if (state == nullptr) slot->wave = -1;
    return stopped;
  }

  void SetLevel(int32_t wave, int32_t levelCb, uint32_t fadeMs) override {
    if (!Valid(wave)) return;
    // Clamped to -9600..0: a level of -12000 becomes -9600 and +300 becomes 0. The path is shared,
    // so the level applies to every instance of the wave.
    const LONG volume = std::max<LONG>(kPathVolumeMinCb, std::min<LONG>(0, levelCb));
    Wave& w = m_waves[wave];
    // Compared after clamping: -12000 followed by -10000 is no change, and the second call's fade
    // time is ignored. levelSet lets a first request for 0 through, which would otherwise equal
    // the initial volume.
    if (w.levelSet && w.volume == volume) return;
    w.levelSet = true;
    w.volume = volume;
    w.path->SetVolume(volume, fadeMs);
  }

  int32_t MasterVolume() override {
    if (!m_open) return 0;
    LONG volume = 0;
    m_performance->GetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof(volume));
    return volume;
  }

  void SetMasterVolume(int32_t volumeCb) override {
    if (!m_open) return;
    LONG volume = volumeCb;
    m_performance->SetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof(volume));
  }

  // Nothing to step: the performance plays and fades on its own threads.
  void Advance() override {}

  // Playback ends before the states, paths and segments are released, and the performance goes
  // last. Open, Fail and the destructor all call this, so it must cope with any mix of null and
  // live pointers.
  void Close() override {
    if (m_performance != nullptr && m_performanceInitialised) {
      m_performance->Stop(nullptr, nullptr, 0, 0);
      m_performance->CloseDown();
    }
    for (Instance& instance : m_instances) Forget(instance);
    for (Wave& wave : m_waves) {
      Release(wave.path);
      Release(wave.segment);
    }
    m_waves.clear();
    Release(m_loader);
    Release(m_performance);
    m_performanceInitialised = false;
    m_open = false;
  }

 private:
  // Holds plain COM pointers: copying a Wave adds no reference, and the copy in m_waves is the one
  // Close releases.
  struct Wave {
    IDirectMusicSegment8* segment = nullptr;
    IDirectMusicAudioPath8* path = nullptr;
    LONG volume = 0;
    bool levelSet = false;
  };
  // A free slot has a null state and wave -1; a non-null state is a reference the slot owns.
  struct Instance {
    IDirectMusicSegmentState* state = nullptr;
    int32_t wave = -1;
    uint64_t serial = 0;
  };

  bool Fail(const char* why, HRESULT hr) {
    Log("sound: %s (0x%08lx); no sound", why, static_cast<unsigned long>(hr));
    Close();
    return false;
  }

  bool Valid(int32_t wave) const { return m_open && wave >= 0 && static_cast<size_t>(wave) < m_waves.size(); }

  // Drops the reference only and does not stop the sound; callers stop a playing instance first.
  static void Forget(Instance& instance) {
    Release(instance.state);
    instance.wave = -1;
  }

  IDirectMusicPerformance8* m_performance = nullptr;
  IDirectMusicLoader8* m_loader = nullptr;
  std::vector<Wave> m_waves;
  Instance m_instances[kSndVoiceLimit];
  uint64_t m_serial = 0;
  bool m_comEntered = false;
  bool m_performanceInitialised = false;
  bool m_open = false;
};

}  // namespace

// Returns null when memory runs out. The new device has no output until Open succeeds.
SndDevice* NewBuildSndDevice() noexcept { return new (std::nothrow) DirectMusicSndDevice(); }

}  // namespace platform
