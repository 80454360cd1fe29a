// SndDevice on OpenAL Soft, waves read with libsndfile.
//
// With the host's offline sink (OsTable::writeAudio) the device is an OpenAL
// Soft loopback device (ALC_SOFT_loopback) rendering at the format the host
// asks for (OsTable::audioRateHz, audioChannels): each Advance renders exactly
// the host clock's time since the previous one into the sink, so a run's
// sound is the same on every machine. Gains are constant between fades, so
// the time is rendered in one piece unless a wave is fading (then in 5 ms
// slices, the fade's steps); while no instance plays, silence is written
// without mixing. Without a sink the default output device plays in real
// time, and Advance only moves the fades on.
//
// When the host asks for timing only (OsTable::audioTimedOnly) no OpenAL
// device is opened at all: an instance plays for its wave's length, counted
// in frames of the host's format on the host clock, as a loopback device
// would play it (exactly so when the wave has the host's rate), and nothing
// is mixed or written.
//
// Every wave is one AL buffer; instances are AL sources taken from a pool of
// kSndVoiceLimit made at Open, so playing allocates nothing. Each source
// carries its wave's gain; the listener's gain is the master volume.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/FolderList.h"
#include "platform/Log.h"
#include "platform/SndDevice.h"
#include "platform/SndVoices.h"
#include "platform/posix/BoundOsTable.h"

namespace platform {
namespace {

constexpr uint32_t kSlicesPerSec = 200;  // 5 ms: fades step at least this finely
constexpr uint32_t kChunkFrames = 4096;  // the most rendered in one call

std::string LocalPath(const char* hostPath) {
  std::string path(hostPath != nullptr ? hostPath : "");
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool EndsWithWav(const char* name) {
  const size_t length = std::strlen(name);
  if (length < 4) return false;
  const char* ext = name + length - 4;
  return ext[0] == '.' && (ext[1] | 0x20) == 'w' && (ext[2] | 0x20) == 'a' && (ext[3] | 0x20) == 'v';
}

class OpenAlSndDevice final : public SndDevice {
 public:
  ~OpenAlSndDevice() override { Close(); }

  bool Open(const char* folder, void* /*window*/) override {
    Close();
    m_folder = LocalPath(folder);
    struct stat info;
    if (m_folder.empty() || stat(m_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      Log("sound: no sound folder %s; no sound", folder != nullptr ? folder : "");
      return false;
    }
    m_sink = OsFunction(&host::OsTable::writeAudio);
    m_timedOnly = OsField(&host::OsTable::audioTimedOnly, 0u) != 0;
    const uint32_t rateHz = OsField(&host::OsTable::audioRateHz, 0u);
    const uint32_t channels = OsField(&host::OsTable::audioChannels, 0u);
    m_rateHz = rateHz != 0 ? rateHz : host::kAudioSinkRateHz;
    m_channels = channels == 1 ? 1 : 2;
    m_startTicks = PerformanceCounter();
    m_renderedFrames = 0;
    m_fadingUntilSec = 0.0;
    m_gainsSettled = true;
    if (m_timedOnly) {
      LogLine("sound: the host keeps the sound's timing only; nothing is mixed or heard");
      m_sources.resize(kSndVoiceLimit);
      m_open = true;
      return true;
    }
    if (m_sink != nullptr ? !OpenLoopback() : !OpenDefault()) {
      Close();
      return false;
    }
    // No output limiter: it delays the sound by its look-ahead (a
    // millisecond) and costs more than the mixing; a mix beyond full scale
    // clips instead.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         m_channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_SHORT_SOFT,
                                         ALC_FREQUENCY,
                                         static_cast<ALCint>(m_rateHz),
                                         ALC_OUTPUT_LIMITER_SOFT,
                                         ALC_FALSE,
                                         0};
    m_context = alcCreateContext(m_device, m_sink != nullptr ? loopbackAttributes : nullptr);
    if (m_context == nullptr || alcMakeContextCurrent(m_context) != ALC_TRUE) {
      LogLine("sound: OpenAL context cannot be made; no sound");
      Close();
      return false;
    }
    m_sources.resize(kSndVoiceLimit);
    for (Voice& voice : m_sources) alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
      LogLine("sound: OpenAL sources cannot be made; no sound");
      Close();
      return false;
    }
    m_renderBuffer.assign(static_cast<size_t>(kChunkFrames) * m_channels, 0);
    alListenerf(AL_GAIN, GainOfCb(m_masterCb));
    m_open = true;
    return true;
  }

  bool Initialised() const override { return m_open; }

  void ScanWaves(std::vector<std::string>* names) override {
    if (!m_open || names == nullptr) return;
    std::vector<std::string> files;
    ListFolderFiles(m_folder.c_str(), &files);
    for (std::string& name : files) {
      if (EndsWithWav(name.c_str())) names->push_back(std::move(name));
    }
  }

  int32_t LoadWave(const char* name) override {
    if (!m_open || name == nullptr) return -1;
    const std::string path = m_folder + name;
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
      Log("sound: %s is not a readable wave file; skipped", name);
      return -1;
    }
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int minor = info.format & SF_FORMAT_SUBMASK;
    const bool pcm = minor == SF_FORMAT_PCM_U8 || minor == SF_FORMAT_PCM_16 || minor == SF_FORMAT_PCM_24 ||
                     minor == SF_FORMAT_PCM_32;
    if ((major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) || !pcm || info.channels < 1 || info.channels > 2 ||
        info.frames <= 0 || info.samplerate <= 0) {
      sf_close(file);
      Log("sound: %s is not an uncompressed PCM wave of one or two channels; skipped", name);
      return -1;
    }
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    if (read <= 0) {
      Log("sound: %s holds no samples; skipped", name);
      return -1;
    }
    Wave wave;
    if (m_timedOnly) {
      // The frames a loopback device at the host's rate would play it for.
      wave.lengthFrames = (static_cast<uint64_t>(read) * m_rateHz + static_cast<uint64_t>(info.samplerate) - 1) /
                          static_cast<uint64_t>(info.samplerate);
      m_waves.push_back(wave);
      return static_cast<int32_t>(m_waves.size() - 1);
    }
    alGenBuffers(1, &wave.buffer);
    alBufferData(wave.buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(read * info.channels * static_cast<sf_count_t>(sizeof(int16_t))),
                 info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &wave.buffer);
      Log("sound: %s cannot be given to OpenAL; skipped", name);
      return -1;
    }
    m_waves.push_back(wave);
    return static_cast<int32_t>(m_waves.size() - 1);
  }

  bool IsPlaying(int32_t wave) override {
    if (!Valid(wave)) return false;
    for (const Voice& voice : m_sources) {
      if (voice.wave == wave && State(voice) == AL_PLAYING) return true;
    }
    return false;
  }

  void Stop(int32_t wave) override {
    if (!Valid(wave)) return;
    for (Voice& voice : m_sources) {
      if (voice.wave == wave) Release(voice);
    }
  }

  int32_t Play(int32_t wave, bool primary, bool loop) override {
    if (!Valid(wave)) return -1;
    int32_t stopped = -1;
    Voice* voice = &ClaimVoice(
        m_sources.data(), m_sources.size(), m_serial, wave, primary, [this](int32_t w) { Stop(w); },
        [this](Voice& v) {
          if (v.wave == -1) return true;
          if (State(v) == AL_PLAYING) return false;
          Release(v);
          return true;
        },
        [this](Voice& v) { Release(v); }, &stopped);
    if (m_timedOnly) {
      voice->endFrame = loop ? UINT64_MAX : m_renderedFrames + m_waves[wave].lengthFrames;
      return stopped;
    }
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(m_waves[wave].buffer));
    alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcei(voice->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(voice->source, AL_GAIN, m_waves[wave].gain);
    alSourcePlay(voice->source);
    return stopped;
  }

  void SetLevel(int32_t wave, int32_t levelCb, uint32_t fadeMs) override {
    if (!Valid(wave)) return;
    Wave& w = m_waves[wave];
    const int32_t targetCb = std::max(levelCb, kSndSilenceCb);
    const double now = NowSec();
    if (targetCb == w.toCb && (fadeMs != 0 || now >= w.fadeEndSec)) return;
    w.fromCb = LevelAt(w, now);
    w.toCb = targetCb;
    w.fadeStartSec = now;
    w.fadeEndSec = now + fadeMs / 1000.0;
    m_fadingUntilSec = std::max(m_fadingUntilSec, w.fadeEndSec);
    m_gainsSettled = false;
    ApplyGain(wave, now);
  }

  int32_t MasterVolume() override { return m_masterCb; }

  void SetMasterVolume(int32_t volumeCb) override {
    m_masterCb = volumeCb;
    if (m_open && m_context != nullptr) alListenerf(AL_GAIN, GainOfCb(volumeCb));
  }

  void Advance() override {
    if (!m_open) return;
    if (m_timedOnly) {
      m_renderedFrames = std::max(m_renderedFrames, FramesAt(PerformanceCounter()));
      return;
    }
    if (m_sink == nullptr) {
      const double now = NowSec();
      for (size_t i = 0; i < m_waves.size(); ++i) ApplyGain(static_cast<int32_t>(i), now);
      return;
    }
    const uint64_t target = FramesAt(PerformanceCounter());
    // Nothing can start before the next Advance: with no instance playing now
    // the whole time is silence.
    const bool silent = !AnyVoicePlaying();
    const uint32_t sliceFrames = std::max<uint32_t>(1, m_rateHz / kSlicesPerSec);
    while (m_renderedFrames < target) {
      const double at = static_cast<double>(m_renderedFrames) / m_rateHz;
      const bool fading = at < m_fadingUntilSec;
      if (fading || !m_gainsSettled) {
        for (size_t i = 0; i < m_waves.size(); ++i) ApplyGain(static_cast<int32_t>(i), at);
        m_gainsSettled = !fading;
      }
      const uint32_t most = fading && !silent ? sliceFrames : kChunkFrames;
      const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(most, target - m_renderedFrames));
      if (silent) {
        std::fill_n(m_renderBuffer.begin(), static_cast<size_t>(count) * m_channels, int16_t{0});
      } else {
        m_render(m_device, m_renderBuffer.data(), static_cast<ALCsizei>(count));
      }
      m_sink(OsContext(), m_renderBuffer.data(), count);
      m_renderedFrames += count;
    }
  }

  void Close() override {
    if (m_context != nullptr) {
      for (Voice& voice : m_sources) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
      }
      for (Wave& wave : m_waves) alDeleteBuffers(1, &wave.buffer);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(m_context);
    }
    m_sources.clear();
    m_waves.clear();
    m_context = nullptr;
    if (m_device != nullptr) alcCloseDevice(m_device);
    m_device = nullptr;
    m_open = false;
  }

 private:
  struct Wave {
    ALuint buffer = 0;
    uint64_t lengthFrames = 0;  // timing only: frames it plays for
    int32_t fromCb = 0;
    int32_t toCb = 0;
    double fadeStartSec = 0.0;
    double fadeEndSec = 0.0;
    float gain = 1.0f;
  };
  struct Voice {
    ALuint source = 0;
    int32_t wave = -1;  // -1: free
    uint64_t serial = 0;
    uint64_t endFrame = 0;  // timing only: the first frame it no longer plays
  };

  bool OpenLoopback() {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
      LogLine("sound: OpenAL has no loopback device (ALC_SOFT_loopback); no sound");
      return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    m_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    m_device = open != nullptr && m_render != nullptr ? open(nullptr) : nullptr;
    if (m_device == nullptr) {
      LogLine("sound: OpenAL loopback device cannot open; no sound");
      return false;
    }
    return true;
  }

  bool OpenDefault() {
    m_device = alcOpenDevice(nullptr);
    if (m_device == nullptr) {
      LogLine("sound: no audio output device can be opened; no sound");
      return false;
    }
    return true;
  }

  bool Valid(int32_t wave) const { return m_open && wave >= 0 && static_cast<size_t>(wave) < m_waves.size(); }

  ALint State(const Voice& voice) const {
    if (m_timedOnly) return m_renderedFrames < voice.endFrame ? AL_PLAYING : AL_STOPPED;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state;
  }

  bool AnyVoicePlaying() const {
    for (const Voice& voice : m_sources) {
      if (voice.wave != -1 && State(voice) == AL_PLAYING) return true;
    }
    return false;
  }

  void Release(Voice& voice) {
    if (!m_timedOnly) {
      alSourceStop(voice.source);
      alSourcei(voice.source, AL_BUFFER, 0);
    }
    voice.wave = -1;
  }

  static int32_t LevelAt(const Wave& wave, double atSec) {
    if (atSec >= wave.fadeEndSec || wave.fadeEndSec <= wave.fadeStartSec) return wave.toCb;
    const double part = (atSec - wave.fadeStartSec) / (wave.fadeEndSec - wave.fadeStartSec);
    return static_cast<int32_t>(wave.fromCb + (wave.toCb - wave.fromCb) * part);
  }

  void ApplyGain(int32_t index, double atSec) {
    Wave& wave = m_waves[index];
    const float gain = GainOfCb(LevelAt(wave, atSec));
    if (gain == wave.gain) return;
    wave.gain = gain;
    if (m_timedOnly) return;
    for (const Voice& voice : m_sources) {
      if (voice.wave == index) alSourcef(voice.source, AL_GAIN, gain);
    }
  }

  uint64_t FramesAt(int64_t ticks) const {
    const int64_t frequency = PerformanceFrequency();
    if (frequency <= 0 || ticks <= m_startTicks) return m_renderedFrames;
    const unsigned __int128 elapsed = static_cast<unsigned __int128>(ticks - m_startTicks) * m_rateHz;
    return static_cast<uint64_t>(elapsed / static_cast<uint64_t>(frequency));
  }

  // Where the output stands: the rendered time offline, the clock otherwise.
  double NowSec() const {
    if (m_sink != nullptr || m_timedOnly) return static_cast<double>(m_renderedFrames) / m_rateHz;
    const int64_t frequency = PerformanceFrequency();
    return frequency > 0 ? static_cast<double>(PerformanceCounter() - m_startTicks) / frequency : 0.0;
  }

  std::string m_folder;
  ALCdevice* m_device = nullptr;
  ALCcontext* m_context = nullptr;
  LPALCRENDERSAMPLESSOFT m_render = nullptr;
  void (*m_sink)(void*, const int16_t*, uint32_t) = nullptr;
  uint32_t m_rateHz = host::kAudioSinkRateHz;  // of the sink, and of the timing-only clock
  uint32_t m_channels = 2;
  bool m_timedOnly = false;
  double m_fadingUntilSec = 0.0;  // no wave fades after this time
  bool m_gainsSettled = true;     // every source has its wave's final level
  std::vector<Wave> m_waves;
  std::vector<Voice> m_sources;
  std::vector<int16_t> m_renderBuffer;
  int64_t m_startTicks = 0;
  uint64_t m_renderedFrames = 0;
  uint64_t m_serial = 0;
  int32_t m_masterCb = 0;
  bool m_open = false;
};

}  // namespace

SndDevice* NewBuildSndDevice() noexcept { return new (std::nothrow) OpenAlSndDevice(); }

}  // namespace platform
