// The operating-system table: what a module gets from Windows in the
// simulator, a stand-in host hands over on other systems instead. It arrives
// through ImportTable under kOsTableModuleId (POSIX builds only; the Windows
// builds call Windows itself and never list this id).
//
// Contract:
//  - every function takes `context` first and is called on the host's thread;
//  - paths are in the host's form: backslash-separated, ANSI, NUL-ended;
//  - a function fails the way its Windows counterpart does (0 or null) and
//    never throws;
//  - fields are only ever appended; `size` says how many bytes the host filled,
//    so a module checks it before using a later field.
#pragma once

#include <cstdint>

namespace host {

constexpr int32_t kOsTableModuleId = 0x5A4F53;  // "ZOS"

constexpr uint32_t kWaitObject0 = 0;
constexpr uint32_t kWaitTimeout = 0x102;
constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;
constexpr uint32_t kNotifyChangeFileName = 0x1;
constexpr uint32_t kNotifyChangeLastWrite = 0x10;
constexpr uint32_t kTimerMessage = 0x113;  // the message a thread timer delivers
constexpr uint32_t kAudioSinkRateHz = 44100;  // frames per second of writeAudio unless audioRateHz says

// What one trigger of a sound definition did (traceSound).
enum SoundTraceAction : uint32_t {
  kSoundTraceUnchanged = 0,         // nothing changed: counted, not listed
  kSoundTracePlay = 1,              // an instance of the wave started
  kSoundTracePlayUnlessPlaying = 2,  // the idle wave started
  kSoundTraceRestart = 3,           // the wave started again from its beginning
  kSoundTraceStop = 4,              // only waves of its stop list stopped
  kSoundTraceLevel = 5,             // only its wave's level changed
  kSoundTraceFlag = 6,              // only named variables it writes changed
  kSoundTraceLoaded = 7,            // not a trigger: the definition was loaded (once, as the engine starts)
};

using OsTimerProc = void (*)(void* window, uint32_t message, uintptr_t timerId, uint32_t tickMs);

struct OsTable {
  uint32_t size;
  void* context;

  // A string value below the local-machine registry root; length copied, or 0
  // when the key or value is missing or does not fit with its terminator.
  uint32_t (*readRegistryString)(void* context, const char* keyPath, const char* valueName, char* out,
                                 uint32_t capacity);
  // Full file name of the module this table was handed to; length, or 0.
  uint32_t (*getModuleFileName)(void* context, char* out, uint32_t capacity);
  // String resource `id` of the library at `libraryPath`; length copied, or 0
  // when the library cannot be loaded or has no such string.
  uint32_t (*loadLibraryString)(void* context, const char* libraryPath, uint32_t id, char* out,
                                uint32_t capacity);

  // Change notification on a folder: a handle, or null when it cannot be made.
  void* (*findFirstChangeNotification)(void* context, const char* folder, int32_t watchSubtree,
                                       uint32_t filter);
  // kWaitObject0 when signalled, kWaitTimeout when not, kWaitFailed on a bad handle.
  uint32_t (*waitForChange)(void* context, void* handle, uint32_t timeoutMs);
  int32_t (*findNextChangeNotification)(void* context, void* handle);
  int32_t (*findCloseChangeNotification)(void* context, void* handle);

  // A window-less thread timer: its id (never 0), or 0 on failure. The host
  // calls `proc` with kTimerMessage once per period from its frame loop.
  uintptr_t (*setTimer)(void* context, uint32_t periodMs, OsTimerProc proc);
  int32_t (*killTimer)(void* context, uintptr_t timerId);

  int64_t (*queryPerformanceCounter)(void* context);
  int64_t (*queryPerformanceFrequency)(void* context);
  void* (*getActiveWindow)(void* context);

  // One line of the module's log (no line break inside, none at the end),
  // for a maintainer. The host knows the module by the table it handed out;
  // what it does with the line (keep it, write it to a file) is its own affair.
  void (*writeLog)(void* context, const char* line);

  // Offline audio. When the host gives it, a module renders its sound into it
  // instead of an output device: `frameCount` frames of 16-bit signed PCM in
  // the format below (interleaved, left first), covering exactly the
  // host's clock (queryPerformanceCounter) since the module's previous write.
  // Null: the module plays on the default output device in real time.
  void (*writeAudio)(void* context, const int16_t* samples, uint32_t frameCount);

  // The sound engine's trace: called once for every trigger of a sound
  // definition, as it happens, with what it did (SoundTraceAction).
  // `section` is the definition's name, `wave` its "file", `levelCb` the level
  // it gave its wave (hundredths of a decibel), `variables` the named
  // variables it wrote as "NAME=value" pairs joined by ';' ("" for none),
  // `stopped` the waves of its stop list it stopped, joined by ';' ("" for
  // none). The strings live for the call only. Null (and absent in the
  // simulator): the module does not trace.
  void (*traceSound)(void* context, uint32_t action, const char* section, const char* wave, int32_t levelCb,
                     const char* variables, const char* stopped);

  // The format of writeAudio's frames: frames per second and channels (1,
  // mono, or 2, stereo). 0, or a table too short to hold them, means
  // kAudioSinkRateHz stereo. The module renders at this format itself, so the
  // host takes its frames as they come.
  uint32_t audioRateHz;
  uint32_t audioChannels;
  // Nonzero: the host wants the sound's timing but not its samples. Waves
  // play for their lengths on the host's clock (queryPerformanceCounter), so
  // whether a wave still plays answers as it would with sound, but nothing is
  // mixed and writeAudio is never called.
  uint32_t audioTimedOnly;
};

}  // namespace host
