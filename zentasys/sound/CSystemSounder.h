// The sound system: plays the aircraft's waves when simulation states change,
// as the sound definition file (config.ini's [Sound] "SoundConfig", in the
// configuration folder) describes. Each section of that file is one sound:
//
//   [Gear warning]
//   file=gear_horn.wav          ; wave of the sound folder, exact letter case
//   type=0                      ; 0 token variables, 1 aircraft variables; else never plays
//   numoftokens=2               ; pairs token<n>/expr<n>, visited in byte order of "token<n>"
//   token1=GEAR_HANDLE_POSITION
//   expr1=&lt 0.5              ; &eq, &gt, &lt and a number (single precision)
//   key=GEAR_UP                 ; optional key event that must have come since the last update
//   keyparam=&eq 1              ; optional condition on the event's value
//   checkflag=A,B               ; named variables that must all be set
//   checkflaginv=C              ; named variables that must all be clear
//   nameofflag=D                ; set to 1 by a trigger
//   resetflag=E                 ; set to 0 by a trigger
//   stopfile=x.wav,y.wav        ; stopped by a trigger before it plays
//   play=0                      ; 0 play, 1 unless playing, 2 restart, other: only set the level
//   volume=-600                 ; this wave's level, hundredths of a decibel
//   loop=true  logic=false  external=false  playflag=false
//
// A section needs "file", "type" and at least one pair; others are skipped.
// With "logic" true the sound fires whenever its first resolvable variable
// changes (and nothing else is tested). The file is read once per start and
// every name is resolved then; an update allocates nothing.
//
// Every trigger is reported to the host's sound trace (platform/SoundTrace.h)
// with what it changed: the wave it started, stopped or set the level of, or
// the named variables it wrote; a trigger that changed none of these is
// reported as unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "zentasys/frame/APIConfigCommon.h"
#include "zentasys/frame/CLogicBase.h"
#include "zentasys/frame/Findings.h"
#include "zentasys/sound/SndEntry.h"
#include "zentasys/sound/SndPlayer.h"

class APIConfigSound;
class CSimVars;
class SndDefinitionFile;

class CSystemSounder : public CLogicBase {
 public:
  // What the system reads, all outliving it: `config`, the configuration's
  // "Sound" section; `names`, its host name dictionaries; `tokens`, the
  // module's token table (token pairs keep its records; aircraft variables
  // are fetched through it); `soundFolder`, where the waves are. Null
  // `config`, `names` or `tokens` (no module data): sound stays enabled, no
  // definitions resolve a name and every pair reads 0.
  CSystemSounder(const APIConfigSound* config, const APIConfigCommon* names, CSimVars* tokens,
                 const char* soundFolder);
  ~CSystemSounder() override;

  // Sets up the player (first start: the device and the waves), takes the
  // host dictionaries, loads the definitions.
  void Start() override;
  // The player's volume pass, then every entry in file order.
  void Update() override;
  void LoadState(CProfileFile*) override {}
  void SaveState(CProfileFile*) override {}

  // Appends one entry per usable section of the definition file; false when
  // the file yields no section (missing, empty, no "SoundConfig").
  bool LoadDefinitions();
  // As LoadDefinitions, from a file already read. What cannot be used as
  // written goes into the module's log (bounded) and to `findings`.
  bool LoadDefinitionsFrom(const SndDefinitionFile& file, FindingsSink* findings = nullptr);

  // The host dictionaries, taken at start (the configuration outlives the
  // systems); null before the first start.
  const NameIdMap* tokenNames = nullptr;
  const NameIdMap* aircraftVarNames = nullptr;
  const NameIdMap* keyEventNames = nullptr;
  // Built in the sounder's arena: dropping one runs its destructor only.
  std::vector<std::unique_ptr<SndEntry, SndArena::Destroy>> entries;
  std::unique_ptr<SndPlayer> player;

 private:
  void Evaluate(SndEntry& entry);
  // A "logic" entry: triggers when its first resolvable pair's value changed.
  void WatchChange(SndEntry& entry);
  // The value of a pair: its token, or its aircraft variable from the host.
  double Read(const SndReading& reading);
  // Reads every pair of an aircraft-variable entry; whether all conditions hold.
  bool ReadAll(SndEntry& entry);
  // The entry's conditions hold (a "logic" entry's value changed): its
  // checks, then the trigger and the flags, and the trace.
  void Fire(SndEntry& entry);
  // Plays the entry's wave as its play mode says; what that changed
  // (host::SoundTraceAction; flags are written by Fire).
  uint32_t Trigger(SndEntry& entry);
  void AddEntry(const struct SndSectionText& text, const std::vector<int32_t>& pairIds, int32_t keyEventId);
  // True when a named variable took another value.
  bool WriteFlags(SndEntry& entry);
  // Only while the host takes the trace (m_traceWanted). `wroteFlags`: the
  // trigger went on to write its set and reset lists.
  void Trace(const SndEntry& entry, uint32_t action, bool wroteFlags);
  // The voice-limit line, naming the sounds whose waves were stopped.
  void LogVoiceLimit();

  // Adds a wave's name to m_stopped.
  void NoteStopped(std::string_view name);

  const APIConfigSound* m_config;
  const APIConfigCommon* m_names;
  CSimVars* m_tokens;
  const char* m_soundFolder;
  bool m_traceWanted = false;  // the host takes the trace: asked once per update
  // The waves the trigger under way stopped, for the trace: "a.wav;b.wav".
  char m_stopped[platform::kLogLineChars] = "";
  // The texts of the definition files loaded: the entries hold views of them.
  std::vector<std::shared_ptr<const std::string>> m_definitionTexts;
  // The entries and their arrays: kept, as the texts, as long as the entries
  // (the destructor drops the entries before its members go).
  SndArena m_arena;
};
