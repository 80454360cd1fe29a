/*
 * Serves operating-system calls to modules through a table of function pointers: registry and
 * library strings, folder watches, timers, a counter, a log and sound output. TableFor builds a
 * table whose context leads each call through SimOsAccess to the SimOs holding the shared state.
 * Time is whatever AdvanceTo last set; it also runs the due timers, and the counter, log and sound
 * trace read the same value. Audio and trace settings are copied into the tables, so
 * SetAudioFormat, SetAudioTimedOnly and TraceSounds also rewrite those already handed out.
 */
#include "simhost/SimOs.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "simhost/HostPaths.h"
#include "simhost/ModuleCall.h"

namespace simhost {

// One open folder watch; its address is the handle the module holds.
struct SimOs::Watch {
  int fd = -1;
  // Latched when events are drained, since draining empties the queue; only RearmWatch clears it.
  bool signalled = false;
};

namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// All or nothing: the text and its terminator must fit, or nothing is written and 0 returned.
// "abc" needs a capacity of 4 and returns 3. An empty text that fits also returns 0.
uint32_t CopyOut(const std::string& text, char* out, uint32_t capacity) {
  if (out == nullptr || capacity == 0 || text.size() + 1 > capacity) return 0;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return static_cast<uint32_t>(text.size());
}

// "C:\a\zentasys.so" gives "zentasys".
std::string ModuleNameOf(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of("\\/");
  std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // Only the last extension goes: "a.b.so" gives "a.b". A name whose only dot comes first, such as
  // ".so", is kept whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

// The table's functions; `context` is the record of the module the table
// was made for.
struct SimOsAccess {
  static SimOs* OsOf(void* c) { return static_cast<SimOs::ModuleTable*>(c)->os; }
  static uint32_t ModuleFileName(void* c, char* out, uint32_t capacity) {
    return CopyOut(static_cast<SimOs::ModuleTable*>(c)->moduleHostPath, out, capacity);
  }
  static uint32_t ReadRegistry(void* c, const char* key, const char* value, char* out, uint32_t capacity) {
    return OsOf(c)->ReadRegistryString(key, value, out, capacity);
  }
  static uint32_t LibraryString(void* c, const char* library, uint32_t id, char* out, uint32_t capacity) {
    return OsOf(c)->LoadLibraryString(library, id, out, capacity);
  }
  static void* OpenWatch(void* c, const char* folder, int32_t, uint32_t filter) {
    return OsOf(c)->OpenWatch(folder, filter);
  }
  // The timeout is ignored: a wait only polls, so a module cannot stall the host here.
  static uint32_t Wait(void* c, void* handle, uint32_t) { return OsOf(c)->WaitWatch(handle); }
  static int32_t Rearm(void* c, void* handle) { return OsOf(c)->RearmWatch(handle); }
  static int32_t CloseWatch(void* c, void* handle) { return OsOf(c)->CloseWatch(handle); }
  // The table's address is passed as the timer's owner, the value KillTimersOf compares.
  static uintptr_t SetTimer(void* c, uint32_t periodMs, host::OsTimerProc proc) {
    return OsOf(c)->SetTimer(periodMs, proc, &static_cast<SimOs::ModuleTable*>(c)->table);
  }
  static int32_t KillTimer(void* c, uintptr_t id) { return OsOf(c)->KillTimer(id); }
  // Counter ticks are microseconds of the host clock.
  static int64_t Counter(void* c) { return static_cast<int64_t>(OsOf(c)->NowMs()) * 1000; }
  // Must agree with Counter: at 1500 ms the counter reads 1500000, which over this frequency is
  // 1.5 s.
  static int64_t Frequency(void*) { return 1000000; }
  static void* ActiveWindow(void*) { return nullptr; }
  // Called from module code: nothing may unwind back into it.
  static void WriteLog(void* c, const char* line) {
    try {
      OsOf(c)->WriteLog(static_cast<SimOs::ModuleTable*>(c)->moduleName, line);
    } catch (...) {
    }
  }
  static void WriteAudio(void* c, const int16_t* samples, uint32_t frameCount) {
    try {
      OsOf(c)->WriteAudio(samples, frameCount);
    } catch (...) {
    }
  }
  static void TraceSound(void* c, uint32_t action, const char* section, const char* wave, int32_t levelCb,
                         const char* variables, const char* stopped) {
    try {
      OsOf(c)->TraceSound(action, section, wave, levelCb, variables, stopped);
    } catch (...) {
    }
  }
};

SimOs::SimOs() = default;

void SimOs::WriteAudio(const int16_t* samples, uint32_t frameCount) {
  // In timed-only mode the samples are neither counted nor kept.
  if (samples == nullptr || m_audioTimedOnly) return;
  m_audioFrames += frameCount;
  // A frame holds one sample per channel: 480 stereo frames are 960 samples.
  const size_t count = static_cast<size_t>(frameCount) * m_audioChannels;
  // Once a nonzero sample has been heard, later buffers are not scanned.
  if (!m_audioHeard) m_audioHeard = std::any_of(samples, samples + count, [](int16_t v) { return v != 0; });
  if (m_audioKept == AudioKept::kInMemory) {
    m_audio.insert(m_audio.end(), samples, samples + count);
  } else if (m_audioKept == AudioKept::kStreamed) {
    m_wav.Append(samples, frameCount);
  }
}

// A rate of 0 selects the default, and any channel count other than 1 becomes 2.
void SimOs::SetAudioFormat(uint32_t rateHz, uint32_t channels) {
  m_audioRateHz = rateHz != 0 ? rateHz : host::kAudioSinkRateHz;
  m_audioChannels = channels == 1 ? 1 : 2;
  for (auto& record : m_tables) {
    record->table.audioRateHz = m_audioRateHz;
    record->table.audioChannels = m_audioChannels;
  }
}

void SimOs::SetAudioTimedOnly(bool timedOnly) {
  m_audioTimedOnly = timedOnly;
  for (auto& record : m_tables) record->table.audioTimedOnly = timedOnly ? 1 : 0;
}

// Leaves in-memory keeping and drops what was kept; an empty path also ends streaming. The file is
// opened with the current rate and channel count, so set the format first.
bool SimOs::StreamAudio(const std::string& localPath) {
  m_audio.clear();
  m_audio.shrink_to_fit();
  if (localPath.empty()) {
    m_wav.Close();
    m_audioKept = AudioKept::kDropped;
    return true;
  }
  m_audioKept = AudioKept::kStreamed;
  return m_wav.Open(localPath, m_audioRateHz, static_cast<uint16_t>(m_audioChannels));
}

SimOs::~SimOs() {
  for (auto& watch : m_watches) {
    if (watch->fd >= 0) close(watch->fd);
  }
}

// Each call appends a new record, even for a path seen before. Records are allocated singly, so a
// table's address stays valid while m_tables grows; modules hold that address and timers use it as
// their owner.
const host::OsTable* SimOs::TableFor(const std::string& moduleHostPath) {
  auto record = std::make_unique<ModuleTable>();
  record->os = this;
  record->moduleHostPath = moduleHostPath;
  record->moduleName = ModuleNameOf(moduleHostPath);
  host::OsTable& t = record->table;
  t.size = sizeof(host::OsTable);
  t.context = record.get();
  t.getModuleFileName = SimOsAccess::ModuleFileName;
  t.readRegistryString = SimOsAccess::ReadRegistry;
  t.loadLibraryString = SimOsAccess::LibraryString;
  t.findFirstChangeNotification = SimOsAccess::OpenWatch;
  t.waitForChange = SimOsAccess::Wait;
  t.findNextChangeNotification = SimOsAccess::Rearm;
  t.findCloseChangeNotification = SimOsAccess::CloseWatch;
  t.setTimer = SimOsAccess::SetTimer;
  t.killTimer = SimOsAccess::KillTimer;
  t.queryPerformanceCounter = SimOsAccess::Counter;
  t.queryPerformanceFrequency = SimOsAccess::Frequency;
  t.getActiveWindow = SimOsAccess::ActiveWindow;
  t.writeLog = SimOsAccess::WriteLog;
  t.writeAudio = m_offerAudioSink ? SimOsAccess::WriteAudio : nullptr;
  t.traceSound = m_offerSoundTrace ? SimOsAccess::TraceSound : nullptr;
  t.audioRateHz = m_audioRateHz;
  t.audioChannels = m_audioChannels;
  t.audioTimedOnly = m_audioTimedOnly ? 1 : 0;
  m_tables.push_back(std::move(record));
  return &m_tables.back()->table;
}

void SimOs::WriteLog(const std::string& module, const char* line) { m_log.Write(module, line, m_nowMs); }

const char* SimOs::SoundActionName(uint32_t action) {
  switch (action) {
    case host::kSoundTracePlay:
      return "play";
    case host::kSoundTracePlayUnlessPlaying:
      return "play-unless-playing";
    case host::kSoundTraceRestart:
      return "restart";
    case host::kSoundTraceStop:
      return "stop";
    case host::kSoundTraceLevel:
      return "level";
    case host::kSoundTraceFlag:
      return "flag";
    default:
      return "unchanged";
  }
}

void SimOs::TraceSounds(bool offer) {
  m_offerSoundTrace = offer;
  for (auto& record : m_tables) record->table.traceSound = offer ? SimOsAccess::TraceSound : nullptr;
}

bool SimOs::SetSoundTraceFile(const std::string& localPath) {
  m_soundTraceFile.close();
  // Closing a stream that was not open sets its fail bit; this resets it before the new open.
  m_soundTraceFile.clear();
  m_soundTraceFile.open(localPath, std::ios::binary | std::ios::trunc);
  if (!m_soundTraceFile) return false;
  // The column order must match the fields TraceSound writes.
  m_soundTraceFile << "time_s,section,wave,action,level_cb,variables,stopped\n";
  m_soundTraceFile.flush();
  return true;
}

namespace {

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote or a line break.
void WriteCsvField(std::ostream& out, const char* text) {
  const std::string_view field = text != nullptr ? text : "";
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out << field;
    return;
  }
  out << '"';
  for (const char c : field) {
    // A quote is written twice inside a quoted field: a"b becomes "a""b".
    if (c == '"') out << '"';
    out << c;
  }
  out << '"';
}

}  // namespace

// Counts every trigger by section, whether or not a trace file is open, then writes a row only for
// a known action other than unchanged. Null names count as empty ones.
void SimOs::TraceSound(uint32_t action, const char* section, const char* wave, int32_t levelCb,
                       const char* variables, const char* stopped) {
  const std::string_view name = section != nullptr ? section : "";
  auto counts = m_soundTriggers.find(name);
  if (counts == m_soundTriggers.end()) counts = m_soundTriggers.emplace(std::string(name), SoundActionCounts{}).first;
  // A section loaded is listed with no trigger yet: one that never triggers is still named.
  if (action == host::kSoundTraceLoaded) return;
  // An action beyond the array is counted as unchanged, which keeps the index in range.
  counts->second[action < counts->second.size() ? action : host::kSoundTraceUnchanged]++;
  if (action == host::kSoundTraceUnchanged || action >= counts->second.size() || !m_soundTraceFile.is_open()) return;
  char time[32];
  // Milliseconds become seconds: 12345 gives "12.345".
  std::snprintf(time, sizeof(time), "%.3f", static_cast<double>(m_nowMs) / 1000.0);
  m_soundTraceFile << time << ',';
  WriteCsvField(m_soundTraceFile, section);
  m_soundTraceFile << ',';
  WriteCsvField(m_soundTraceFile, wave);
  m_soundTraceFile << ',' << SoundActionName(action) << ',' << levelCb << ',';
  WriteCsvField(m_soundTraceFile, variables);
  m_soundTraceFile << ',';
  WriteCsvField(m_soundTraceFile, stopped);
  m_soundTraceFile << '\n';
  // Flushed row by row, as the log: a run that dies keeps what led up to it.
  m_soundTraceFile.flush();
}

void SimOs::SetRegistryString(const std::string& keyPath, const std::string& valueName, const std::string& text) {
  // ReadRegistryString builds its key the same way, so lookups ignore case; setting a value again
  // replaces its text.
  m_registry[Lower(keyPath + "\\" + valueName)] = text;
}

void SimOs::SetLibraryString(const std::string& libraryHostPath, uint32_t id, const std::string& text) {
  m_libraries[Lower(libraryHostPath)][id] = text;
}

uint32_t SimOs::ReadRegistryString(const char* key, const char* value, char* out, uint32_t capacity) const {
  if (key == nullptr || value == nullptr) return 0;
  auto found = m_registry.find(Lower(std::string(key) + "\\" + value));
  return found != m_registry.end() ? CopyOut(found->second, out, capacity) : 0;
}

// Unlike a registry read, a long text is cut rather than refused: "Hello" with a capacity of 4
// gives "Hel" and returns 3.
uint32_t SimOs::LoadLibraryString(const char* library, uint32_t id, char* out, uint32_t capacity) const {
  if (library == nullptr || out == nullptr || capacity == 0) return 0;
  auto lib = m_libraries.find(Lower(library));
  if (lib == m_libraries.end()) return 0;
  auto text = lib->second.find(id);
  if (text == lib->second.end()) return 0;
  // LoadString cuts a long string to the buffer.
  const size_t n = std::min<size_t>(text->second.size(), capacity - 1);
  std::memcpy(out, text->second.data(), n);
  out[n] = '\0';
  return static_cast<uint32_t>(n);
}

void* SimOs::OpenWatch(const char* folder, uint32_t filter) {
  if (folder == nullptr || folder[0] == '\0') return nullptr;
  // Non-blocking, because Drain reads until nothing is left and would otherwise hang on an empty
  // queue.
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return nullptr;
  const std::string local = ToLocalPath(folder);
  uint32_t mask = IN_ONLYDIR;
  if ((filter & host::kNotifyChangeFileName) != 0) mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  // A file written in place changes its last-write time when it is modified.
  if ((filter & host::kNotifyChangeLastWrite) != 0) mask |= IN_MODIFY;
  // A mask still equal to IN_ONLYDIR means the filter asked for nothing supported here. The
  // descriptor is not yet owned by a Watch, so it must be closed before returning.
  if (mask == IN_ONLYDIR || inotify_add_watch(fd, local.c_str(), mask) < 0) {
    close(fd);
    return nullptr;
  }
  auto watch = std::make_unique<Watch>();
  watch->fd = fd;
  m_watches.push_back(std::move(watch));
  return m_watches.back().get();
}

namespace {
// Reads every queued event; true when there was at least one.
bool Drain(int fd) {
  // The read needs the alignment of inotify_event and room for at least one event with its name;
  // the contents are not examined.
  alignas(inotify_event) char buffer[4096];
  bool any = false;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    // An empty queue makes read return -1, which ends the loop, as any other error does.
    if (n <= 0) break;
    any = true;
  }
  return any;
}
}  // namespace

// The handle is only compared with the open watches, never dereferenced, so a null or unknown one
// gives nullptr.
SimOs::Watch* SimOs::FindWatch(void* handle) {
  for (auto& watch : m_watches) {
    if (watch.get() == handle) return watch.get();
  }
  return nullptr;
}

uint32_t SimOs::WaitWatch(void* handle) {
  Watch* found = FindWatch(handle);
  if (found == nullptr) return host::kWaitFailed;
  Watch& watch = *found;
  if (Drain(watch.fd)) watch.signalled = true;
  return watch.signalled ? host::kWaitObject0 : host::kWaitTimeout;
}

// Clears the latch but leaves the queue alone: a change that arrived since the last wait still
// signals the next one.
int32_t SimOs::RearmWatch(void* handle) {
  Watch* watch = FindWatch(handle);
  if (watch == nullptr) return 0;
  watch->signalled = false;
  return 1;
}

int32_t SimOs::CloseWatch(void* handle) {
  auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](const auto& w) { return w.get() == handle; });
  if (it == m_watches.end()) return 0;
  close((*it)->fd);
  m_watches.erase(it);
  return 1;
}

uintptr_t SimOs::SetTimer(uint32_t periodMs, host::OsTimerProc proc, const host::OsTable* owner) {
  if (proc == nullptr) return 0;
  const uintptr_t id = m_nextTimerId++;
  // Windows raises a period under 10 ms to 10 ms.
  const uint32_t period = std::max<uint32_t>(periodMs, 10);
  // First due one full period from now: set at 1000 ms with a period of 5, raised to 10, it is due
  // at 1010.
  m_timers[id] = Timer{period, proc, m_nowMs + period, owner};
  return id;
}

int32_t SimOs::KillTimer(uintptr_t id) { return m_timers.erase(id) != 0 ? 1 : 0; }

// Removes the owner's timers and returns their periods in timer id order; a null owner matches
// none.
std::vector<uint32_t> SimOs::KillTimersOf(const host::OsTable* owner) {
  std::vector<uint32_t> periodsMs;
  if (owner == nullptr) return periodsMs;
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    if (it->second.owner == owner) {
      periodsMs.push_back(it->second.periodMs);
      it = m_timers.erase(it);
    } else {
      ++it;
    }
  }
  return periodsMs;
}

void SimOs::AdvanceTo(uint64_t nowMs) {
  m_nowMs = nowMs;
  std::vector<uintptr_t>& due = m_dueTimers;  // kept between calls: a frame allocates nothing
  // Due ids are gathered before any callback runs, since callbacks may set or kill timers and so
  // change the map. The list is shared between calls, so a callback must not lead back into
  // AdvanceTo.
  due.clear();
  for (const auto& entry : m_timers) {
    if (entry.second.dueMs <= nowMs) due.push_back(entry.first);
  }
  for (uintptr_t id : due) {
    auto timer = m_timers.find(id);
    if (timer == m_timers.end()) continue;  // killed by an earlier callback
    timer->second.dueMs += timer->second.periodMs;
    // Missed periods are dropped, with one call per advance. For a timer due at 100 with period
    // 50, advancing to 120 makes it next due at 150; advancing to 260 makes it 310.
    if (timer->second.dueMs <= nowMs) timer->second.dueMs = nowMs + timer->second.periodMs;
    DeliverTimerMessage(id);
  }
}

// Runs the callback whether or not the timer is due, and leaves its due time alone; an unknown id
// does nothing. The procedure is copied first, so the callback may kill its own timer.
void SimOs::DeliverTimerMessage(uintptr_t timerId) {
  auto timer = m_timers.find(timerId);
  host::OsTimerProc proc = timer != m_timers.end() ? timer->second.proc : nullptr;
  if (proc == nullptr) return;
  ++m_timerMessages;
  // The time passed is cut to 32 bits, so it wraps after about 49.7 days of host time.
  CallModule([&] { proc(nullptr, host::kTimerMessage, timerId, static_cast<uint32_t>(m_nowMs)); });
}

}  // namespace simhost
