// The operating-system table this host hands to POSIX modules: registry
// values and host library strings it is told about, module file names,
// folder change notifications on real folders (inotify), and thread timers
// and clocks that run on the host's clock (Simulation: it runs on while the
// simulation is paused), so runs are deterministic; the
// modules' log, kept in memory and, once a file is named, written to it; and
// the sound engine's trace of its triggers, streamed to a CSV file.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/OsTable.h"
#include "simhost/AudioWav.h"
#include "simhost/ModuleLogBook.h"

namespace simhost {

class SimOs {
 public:
  SimOs();
  ~SimOs();
  SimOs(const SimOs&) = delete;
  SimOs& operator=(const SimOs&) = delete;

  // The table for one module; its module file name is `moduleHostPath`.
  const host::OsTable* TableFor(const std::string& moduleHostPath);

  void SetRegistryString(const std::string& keyPath, const std::string& valueName, const std::string& text);
  // A string of a host library; the library "exists" once it has one string.
  void SetLibraryString(const std::string& libraryHostPath, uint32_t id, const std::string& text);

  // The host clock; timers due by `nowMs` fire once each (Windows coalesces
  // a late timer's messages into one).
  void AdvanceTo(uint64_t nowMs);
  uint64_t NowMs() const { return m_nowMs; }
  size_t LiveTimers() const { return m_timers.size(); }
  uint64_t TimerMessages() const { return m_timerMessages; }
  // Simulates the host's message loop being handed a timer message.
  void DeliverTimerMessage(uintptr_t timerId);

  // The modules' log (ModuleLogBook): lines written through the tables'
  // writeLog, under the module's file name without folder and extension.
  using LogRecord = ModuleLogBook::Record;
  static constexpr size_t kMaxKeptLogLines = ModuleLogBook::kMaxKept;
  ModuleLogBook& Log() { return m_log; }
  const std::vector<LogRecord>& ModuleLog() const { return m_log.Records(); }
  void ClearModuleLog() { m_log.Clear(); }
  bool SetLogFile(const std::string& localPath) { return m_log.SetFile(localPath); }
  const std::string& LogFile() const { return m_log.File(); }

  // The cockpit sound: what modules rendered through the table's offline
  // audio sink, 16-bit frames of AudioChannels() channels at AudioRateHz()
  // (host::kAudioSinkRateHz stereo unless SetAudioFormat says otherwise),
  // appended in the order written. Tables made after SetAudioSink(false)
  // offer no sink, so modules play on the machine's output device instead.
  void SetAudioSink(bool offer) { m_offerAudioSink = offer; }
  // The format the tables ask modules to render at (host::OsTable::
  // audioRateHz, audioChannels): set it before the modules open their sound.
  void SetAudioFormat(uint32_t rateHz, uint32_t channels);
  uint32_t AudioRateHz() const { return m_audioRateHz; }
  uint32_t AudioChannels() const { return m_audioChannels; }
  // The tables ask for the sound's timing only (host::OsTable::
  // audioTimedOnly): the modules mix nothing and write no frames; whatever a
  // module writes anyway is dropped.
  void SetAudioTimedOnly(bool timedOnly);
  const std::vector<int16_t>& Audio() const { return m_audio; }
  // Room for `frames` more frames, so that writes do not allocate.
  void ReserveAudio(size_t frames) { m_audio.reserve(m_audio.size() + frames * m_audioChannels); }
  void WriteAudio(const int16_t* samples, uint32_t frameCount);
  // Long runs: the sound goes to a WAV file of the audio format at
  // `localPath` as it is rendered (WavStream), or, with an empty path, is
  // rendered and dropped; Audio() then stays empty. False when the file
  // cannot be made.
  bool StreamAudio(const std::string& localPath);
  // Finishes the file (its sizes); true when every write succeeded.
  bool CloseAudioStream() { return m_wav.Close(); }
  // Frames rendered so far, kept, streamed or dropped.
  uint64_t AudioFrames() const { return m_audioFrames; }
  // Whether any of them held a sample other than 0.
  bool AudioHeard() const { return m_audioHeard; }

  // The sound trace (host::OsTable::traceSound): offered in every table,
  // those made already included, while TraceSounds(true) holds. Each trigger is counted per sound and action;
  // one that changed something is also written, as it comes, as a row of
  // the file named by SetSoundTraceFile ("time_s,section,wave,action,
  // level_cb,variables,stopped"; time_s on the host clock, as cockpit.wav).
  // Every section the engine loaded is listed, triggered or not.
  void TraceSounds(bool offer);
  // Replaces the file at `localPath` with the header; false when it cannot be
  // opened (the triggers are still counted).
  bool SetSoundTraceFile(const std::string& localPath);
  using SoundActionCounts = std::array<uint64_t, host::kSoundTraceFlag + 1>;  // by host::SoundTraceAction
  // Triggers so far by sound (section name); a loaded section that never
  // triggered holds only zeros.
  const std::map<std::string, SoundActionCounts, std::less<>>& SoundTriggers() const { return m_soundTriggers; }
  // The contract's name of an action ("play", "play-unless-playing", ...; "unchanged").
  static const char* SoundActionName(uint32_t action);
  void TraceSound(uint32_t action, const char* section, const char* wave, int32_t levelCb, const char* variables,
                  const char* stopped);

  // Service implementations, reached through the table.
  uint32_t ReadRegistryString(const char* key, const char* value, char* out, uint32_t capacity) const;
  uint32_t LoadLibraryString(const char* library, uint32_t id, char* out, uint32_t capacity) const;
  void* OpenWatch(const char* folder, uint32_t filter);
  uint32_t WaitWatch(void* handle);
  int32_t RearmWatch(void* handle);
  int32_t CloseWatch(void* handle);
  // `owner` is the table the timer was asked for through (null: none).
  uintptr_t SetTimer(uint32_t periodMs, host::OsTimerProc proc, const host::OsTable* owner = nullptr);
  int32_t KillTimer(uintptr_t id);
  void WriteLog(const std::string& module, const char* line);
  // Kills the live timers asked for through `owner` and returns their
  // periods, in the order of their ids.
  std::vector<uint32_t> KillTimersOf(const host::OsTable* owner);

 private:
  struct ModuleTable {
    SimOs* os;
    std::string moduleHostPath;
    std::string moduleName;  // for the log
    host::OsTable table;
  };
  struct Watch;
  Watch* FindWatch(void* handle);  // null for a handle this table did not give
  struct Timer {
    uint32_t periodMs;
    host::OsTimerProc proc;
    uint64_t dueMs;
    const host::OsTable* owner;
  };

  std::vector<std::unique_ptr<ModuleTable>> m_tables;
  std::map<std::string, std::string> m_registry;               // lower-case "key\value"
  std::map<std::string, std::map<uint32_t, std::string>> m_libraries;  // lower-case path
  std::vector<std::unique_ptr<Watch>> m_watches;
  std::map<uintptr_t, Timer> m_timers;
  std::vector<uintptr_t> m_dueTimers;
  uintptr_t m_nextTimerId = 1;
  uint64_t m_nowMs = 0;
  uint64_t m_timerMessages = 0;
  ModuleLogBook m_log;
  std::vector<int16_t> m_audio;
  enum class AudioKept { kInMemory, kStreamed, kDropped } m_audioKept = AudioKept::kInMemory;
  WavStream m_wav;
  uint64_t m_audioFrames = 0;
  bool m_audioHeard = false;
  bool m_offerAudioSink = true;
  uint32_t m_audioRateHz = host::kAudioSinkRateHz;
  uint32_t m_audioChannels = 2;
  bool m_audioTimedOnly = false;
  bool m_offerSoundTrace = false;
  std::map<std::string, SoundActionCounts, std::less<>> m_soundTriggers;
  std::ofstream m_soundTraceFile;

  friend struct SimOsAccess;
};

}  // namespace simhost
