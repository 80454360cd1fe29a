#include "zentasys/sound/CSystemSounder.h"

#include "platform/FileStore.h"

#include <algorithm>
#include <deque>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <string_view>

#include "gaugekit/VariableUnits.h"
#include "host/HostTables.h"
#include "host/OsTable.h"
#include "platform/ActiveWindow.h"
#include "platform/Log.h"
#include "platform/SoundTrace.h"
#include "zentasys/frame/CSimVars.h"
#include "zentasys/frame/Folders.h"
#include "zentasys/frame/HostServices.h"
#include "zentasys/frame/UnitsTable.h"
#include "zentasys/sound/APIConfigSound.h"
#include "zentasys/sound/SndDefinitionFile.h"
#include "zentasys/sound/SndReview.h"

namespace {
// What a token pair reads when the module's token table does not hold its token.
const host::MODULE_VAR kNoToken{};
// The dictionaries without a configuration.
const NameIdMap kNoNames;
// The unit the flags a definition file names are read and written in.
constexpr const gaugekit::Unit& kFlagUnit = gaugekit::kNumber;

// The named variables of a list, into `handles` (left as it is for an empty list: most are).
inline void AddHandles(std::string_view list, std::vector<std::unique_ptr<CNamedVar>>* handles) {
  if (list.empty()) return;
  ForEachListItem(list, [handles](std::string_view name) {
    char terminated[kListNameChars + 1];
    name.copy(terminated, name.size());
    terminated[name.size()] = '\0';
    handles->emplace_back(new CNamedVar(terminated, false));
  });
}

// `name` cut to the buffer and ended with a NUL in it.
const char* Terminated(std::string_view name, char (&buffer)[platform::kLogLineChars]) {
  const size_t length = name.copy(buffer, sizeof buffer - 1);
  buffer[length] = '\0';
  return buffer;
}

bool AllSet(const std::vector<std::unique_ptr<CNamedVar>>& handles) {
  for (const auto& handle : handles) {
    if (!FlagIsSet(handle->Get(g_units.*kFlagUnit.id))) return false;
  }
  return true;
}

bool AnySet(const std::vector<std::unique_ptr<CNamedVar>>& handles) {
  for (const auto& handle : handles) {
    if (FlagIsSet(handle->Get(g_units.*kFlagUnit.id))) return true;
  }
  return false;
}

}  // namespace

CSystemSounder::CSystemSounder(const APIConfigSound* config, const APIConfigCommon* names, CSimVars* tokens,
                               const char* soundFolder)
    : CLogicBase("CSystemSounder"),
      m_config(config),
      m_names(names),
      m_tokens(tokens),
      m_soundFolder(soundFolder != nullptr ? soundFolder : "") {}

CSystemSounder::~CSystemSounder() {
  // Entries first: their key triggers withdraw from the host, their handles
  // leave the named variables registered.
  entries.clear();
  player.reset();
}

void CSystemSounder::Start() {
  const APIConfigSound* config = m_config;
  const bool enabled = config == nullptr || config->enabled;
  // Sound switched off in config.ini opens no device: nothing would be heard.
  if (!player && enabled) {
    player.reset(new (std::nothrow) SndPlayer(platform::CreateSndDevice(), m_soundFolder, platform::ActiveWindow()));
  }
  if (player) player->Setup(config);
  if (!enabled) {
    platform::Log("sound: disabled by %s: %s; the definitions run and write their flags, nothing is heard",
                  config->disabledBy.empty() ? "[Sound] Enable of config.ini" : config->disabledBy.c_str(),
                  player ? "the audio device opened before stays silent" : "no audio device is opened, no wave loaded");
  }

  // The dictionaries are built once with the configuration, which outlives
  // the systems: they are used where they stand, not copied (some thousand
  // names each).
  tokenNames = m_names != nullptr ? &m_names->tokenIds : &kNoNames;
  aircraftVarNames = m_names != nullptr ? &m_names->aircraftVarIds : &kNoNames;
  keyEventNames = m_names != nullptr ? &m_names->keyEventIds : &kNoNames;
  LoadDefinitions();
}

bool CSystemSounder::LoadDefinitions() {
  FindingList missing;
  bool any = false;
  ReadNamedSoundDefinitions(m_config != nullptr ? m_config->soundConfigFile : std::string(), configFolder, &missing,
                            [this, &any](const SndDefinitionFile& file, const std::string& path) {
                              const size_t before = entries.size();
                              any = LoadDefinitionsFrom(file);
                              // A file without sections is said by its finding.
                              if (any) {
                                platform::Log("sound: %u sounds from %s",
                                              static_cast<unsigned>(entries.size() - before), path.c_str());
                              }
                            });
  LogFindings(missing.findings);
  return any;
}

bool CSystemSounder::LoadDefinitionsFrom(const SndDefinitionFile& file, FindingsSink* findings) {
  // Every finding goes to the caller's sink (when given) and, bounded, into the log.
  FindingTee collected(findings);

  const std::vector<std::string_view>& sections = file.SectionNames();
  // The entries keep views of the text.
  if (!sections.empty()) m_definitionTexts.push_back(file.SharedText());
  entries.reserve(entries.size() + sections.size());
  // The waves are checked when the player could look for them, and against
  // none when there is no sound folder to look in (the review says that once).
  std::vector<platform::FolderEntryStamp> listed;
  const bool waves = (player && player->Initialised()) ||
                     (m_soundFolder[0] != '\0' && !platform::ReadFolderStamps(m_soundFolder, &listed));
  WaveShelf shelf;
  std::deque<std::string> refusals;  // the shelf views them
  if (waves && player && player->Initialised()) {
    // The player's waves, each once in byte order of the names, as the shelf
    // wants them; it views their names, which live as long as the player.
    // A refused wave is said as zenta-check says it, when the file's bytes tell why.
    constexpr std::string_view kRefused = "the audio device refused it";
    shelf.reserve(player->WaveCount());
    for (const auto& [name, wave] : player->Waves()) {
      std::string_view problem;
      if (wave.handle == -1) {
        std::string bytes;
        const std::string path = std::string(m_soundFolder) + name;
        if (platform::ReadWholeFile(path.c_str(), &bytes) == platform::FileReadStatus::kRead) {
          refusals.push_back(WaveProblem(bytes));
        } else {
          refusals.emplace_back();
        }
        problem = refusals.back().empty() ? kRefused : std::string_view(refusals.back());
      }
      shelf.push_back(ShelvedWave{name, problem});
    }
  }
  SndNameReview names(tokenNames != nullptr ? *tokenNames : kNoNames,
                      aircraftVarNames != nullptr ? *aircraftVarNames : kNoNames,
                      keyEventNames != nullptr ? *keyEventNames : kNoNames);
  ReadSoundDefinitions(file, names, waves ? &shelf : nullptr, m_soundFolder, &collected,
                       [this](const SndSectionText& text, const std::vector<int32_t>& pairIds, int32_t keyEventId) {
                         AddEntry(text, pairIds, keyEventId);
                       });
  collected.list.SortByPlace();
  LogFindings(collected.list.findings);
  // A host that follows the sound learns every section loaded, so that it can
  // name those that never trigger.
  if (platform::SoundTraceWanted()) {
    char section[platform::kLogLineChars];
    char wave[platform::kLogLineChars];
    for (const auto& entry : entries) {
      platform::TraceSound(host::kSoundTraceLoaded, Terminated(entry->sectionName, section),
                           Terminated(entry->waveName, wave), entry->volumeCb, "", "");
    }
  }
  return !sections.empty();
}

void CSystemSounder::AddEntry(const SndSectionText& text, const std::vector<int32_t>& pairIds, int32_t keyEventId) {
  std::unique_ptr<SndEntry, SndArena::Destroy> entry(m_arena.Make<SndEntry>(text.name, text.file));
  entry->sourceType = text.type;
  entry->playflag = text.playflag;
  entry->playMode = text.play;
  entry->external = text.external;
  entry->changeMode = text.logic;
  entry->volumeCb = text.volume;
  entry->loop = text.loop;
  entry->keyCondition = text.keyparam;
  entry->player = player.get();

  // The arrays are sized once, from the arena: at most one value pair and
  // one reading per pair. Pairs and readings are built in place, in one pass.
  const size_t pairCount = text.pairs.size();
  SndPair* const pairs = m_arena.Uninitialized<SndPair>(pairCount);
  SndReading* const readings = m_arena.Uninitialized<SndReading>(pairCount);
  // Only a "logic" entry keeps values (it fires when one changes): one per
  // distinct variable, current ones first, then as many previous ones.
  const bool keepsValues = text.logic;
  double* const values = keepsValues ? m_arena.Allocate<double>(2 * pairCount) : nullptr;
  size_t valueCount = 0;
  // Most sections have a few pairs, whose variables are searched in turn; a
  // long list is searched by name.
  constexpr size_t kSearchedInTurn = 16;
  const bool byName = keepsValues && pairCount > kSearchedInTurn;
  std::optional<std::map<std::string_view, size_t>> slots;  // made only for a long list
  if (byName) slots.emplace();
  // The token table outlives the systems (module deinit deletes them
  // first), so a token pair keeps its record.
  const bool tokens = entry->sourceType == TokenVariables;
  size_t readingCount = 0;
  for (size_t at = 0; at < pairCount; ++at) {
    const SndSectionPair& written = text.pairs[at];
    double* current = nullptr;
    double* previous = nullptr;
    if (keepsValues) {
      size_t slot = 0;
      if (byName) {
        slot = slots->emplace(written.token, at).first->second;
      } else {
        while (slot < at && pairs[slot].variable != written.token) ++slot;
      }
      if (slot < at) {
        current = pairs[slot].current;
        previous = pairs[slot].previous;
      } else {
        current = &values[valueCount];
        previous = &values[pairCount + valueCount];
        ++valueCount;
      }
    }
    const int32_t id = pairIds[at];
    new (&pairs[at]) SndPair{written.n, written.token, written.condition, id, current, previous};
    if (id == -1) continue;
    const host::MODULE_VAR* token = nullptr;
    if (tokens) {
      token = m_tokens != nullptr ? m_tokens->TokenRecord(id) : nullptr;
      if (token == nullptr) token = &kNoToken;
    }
    SndReading* const reading = new (&readings[readingCount++]) SndReading{token, id, 0.0, 0.0, current, previous};
    written.condition.HoldingInterval(&reading->low, &reading->high);
  }
  entry->pairs = SndSlice<SndPair>(pairs, pairCount);
  if (keepsValues) {
    entry->currentValues = SndSlice<double>(values, valueCount);
    entry->previousValues = SndSlice<double>(values + pairCount, valueCount);
  }
  entry->readings = SndSlice<SndReading>(readings, readingCount);

  if (!text.stopfile.empty()) {
    const size_t names = static_cast<size_t>(std::count(text.stopfile.begin(), text.stopfile.end(), ',')) + 1;
    std::string_view* const stopList = m_arena.Allocate<std::string_view>(names);
    size_t at = 0;
    ForEachListItem(text.stopfile, [&](std::string_view name) { stopList[at++] = name; });
    entry->stopList = SndSlice<std::string_view>(stopList, names);
  }
  AddHandles(text.checkflag, &entry->checkList);
  AddHandles(text.checkflaginv, &entry->inverseCheckList);
  AddHandles(text.resetflag, &entry->resetList);
  AddHandles(text.nameofflag, &entry->setList);

  if (keyEventId != -1) {
    entry->keyEventId = keyEventId;
    entry->keyTrigger = std::make_unique<SndTokenKey>(keyEventId, std::string(text.keyparam));
  }

  if (player) {
    entry->wave = player->Find(entry->waveName);
    player->SetExternal(entry->wave, entry->external);
    if (!entry->stopList.empty()) {
      SndWave** const stopWaves = m_arena.Allocate<SndWave*>(entry->stopList.size());
      std::string_view* const stopNames = m_arena.Allocate<std::string_view>(entry->stopList.size());
      size_t known = 0;
      for (std::string_view name : entry->stopList) {
        if (SndWave* wave = player->Find(name)) {
          stopNames[known] = name;
          stopWaves[known++] = wave;
        }
      }
      entry->stopWaves = SndSlice<SndWave*>(stopWaves, known);
      entry->stopWaveNames = SndSlice<std::string_view>(stopNames, known);
    }
  }
  using Evaluation = SndEntry::Evaluation;
  if (entry->sourceType != TokenVariables && entry->sourceType != AircraftVariables) {
    entry->evaluation = Evaluation::kNever;
  } else if (entry->changeMode && !entry->readings.empty()) {
    entry->evaluation = Evaluation::kChange;
  } else {
    // A "logic" entry with no resolvable pair is gated as any other.
    entry->evaluation = entry->sourceType == TokenVariables ? Evaluation::kTokens : Evaluation::kAircraft;
  }
  // A "logic" entry's change neither checks nor writes its lists.
  const bool lists = entry->evaluation != Evaluation::kChange;
  entry->checksFlags = lists && (!entry->checkList.empty() || !entry->inverseCheckList.empty());
  entry->writesFlags = lists && (!entry->setList.empty() || !entry->resetList.empty());
  entries.push_back(std::move(entry));
}

void CSystemSounder::LogVoiceLimit() {
  // Written straight into the line, which ends when it is full (or at a NUL
  // of a name, as a formatted %s would).
  char line[platform::kLogLineChars];
  const int lead =
      std::snprintf(line, sizeof line, "sound: more than %u waves at once; the oldest are stopped, first those of ",
                    static_cast<unsigned>(platform::kSndVoiceLimit));
  size_t used = lead > 0 ? static_cast<size_t>(lead) : 0;
  if (used >= sizeof line) used = sizeof line - 1;
  bool full = false;
  const auto put = [&](std::string_view text) {
    for (const char c : text) {
      if (c == '\0' || used + 1 >= sizeof line) {
        full = true;
        return;
      }
      line[used++] = c;
    }
  };
  bool first = true;
  for (size_t i = 0; i < player->StoppedForRoomCount() && !full; ++i) {
    const SndWave* wave = player->StoppedForRoom(i);
    for (const auto& entry : entries) {
      if (entry->wave != wave) continue;
      if (!first) put(", ");
      first = false;
      put("[");
      put(entry->sectionName);
      put("] (");
      put(entry->waveName);
      put(")");
      if (full) break;
    }
  }
  line[used] = '\0';
  platform::LogLine(line);
  player->ReportedVoiceLimit();
}

bool CSystemSounder::WriteFlags(SndEntry& entry) {
  bool changed = false;
  for (const auto& handle : entry.setList) {
    changed = changed || handle->Get(g_units.*kFlagUnit.id) != 1.0;
    handle->Set(1.0, g_units.*kFlagUnit.id);
  }
  for (const auto& handle : entry.resetList) {
    changed = changed || handle->Get(g_units.*kFlagUnit.id) != 0.0;
    handle->Set(0.0, g_units.*kFlagUnit.id);
  }
  return changed;
}

void CSystemSounder::Trace(const SndEntry& entry, uint32_t action, bool wroteFlags) {
  // The variables it wrote, in a buffer of fixed size: a trigger allocates
  // nothing. Only a row that will be listed needs them.
  char variables[platform::kLogLineChars] = "";
  if (action != host::kSoundTraceUnchanged && wroteFlags) {
    size_t used = 0;
    const auto append = [&](const auto& handles, const char* value) {
      for (const auto& handle : handles) {
        const int n = std::snprintf(variables + used, sizeof(variables) - used, "%s%s=%s", used != 0 ? ";" : "",
                                    handle->name, value);
        if (n < 0 || static_cast<size_t>(n) >= sizeof(variables) - used) return;
        used += static_cast<size_t>(n);
      }
    };
    append(entry.setList, "1");
    append(entry.resetList, "0");
  }
  // The names are views of the definition file's text: ended here, as a
  // C string of them would end (at a NUL of the name, if it holds one).
  char section[platform::kLogLineChars];
  char wave[platform::kLogLineChars];
  platform::TraceSound(action, Terminated(entry.sectionName, section), Terminated(entry.waveName, wave),
                       entry.volumeCb, variables, m_stopped);
}

void CSystemSounder::NoteStopped(std::string_view name) {
  // Joined by ';' into the fixed buffer; a name that no longer fits is left out whole.
  const size_t used = std::strlen(m_stopped);
  const size_t needed = (used != 0 ? 1 : 0) + name.size();
  if (name.find('\0') != std::string_view::npos || used + needed >= sizeof(m_stopped)) return;
  char* at = m_stopped + used;
  if (used != 0) *at++ = ';';
  std::memcpy(at, name.data(), name.size());
  at[name.size()] = '\0';
}

// Inlined into Fire, its one caller: a trigger is the update's costliest step.
[[gnu::always_inline]] inline uint32_t CSystemSounder::Trigger(SndEntry& entry) {
  SndPlayer* sound = entry.player;
  m_stopped[0] = '\0';
  // Without an open device nothing can change: no level, stop or play.
  if (sound == nullptr || !sound->Initialised()) return host::kSoundTraceUnchanged;
  const bool levelChanged = sound->SetWaveVolume(entry.wave, entry.volumeCb, 0);
  const uint32_t unplayed = levelChanged ? host::kSoundTraceLevel : host::kSoundTraceUnchanged;
  if (entry.playMode != kPlayAlways && entry.playMode != kPlayIfIdle && entry.playMode != kPlayRestart) {
    return unplayed;
  }
  bool stopped = false;
  for (size_t i = 0; i < entry.stopWaves.size(); ++i) {
    SndWave* wave = entry.stopWaves[i];
    if (sound->IsWavePlaying(wave)) {
      sound->StopWave(wave);
      stopped = true;
      if (m_traceWanted) NoteStopped(entry.stopWaveNames[i]);
    }
  }
  bool played = false;
  switch (entry.playMode) {
    case kPlayAlways:
      played = sound->PlayWave(entry.wave, entry.loop);
      break;
    case kPlayIfIdle:
      played = sound->PlayWaveIfIdle(entry.wave, entry.loop);
      break;
    default:
      played = sound->RestartWave(entry.wave, entry.loop);
      break;
  }
  if (played) {
    return entry.playMode == kPlayAlways  ? host::kSoundTracePlay
           : entry.playMode == kPlayIfIdle ? host::kSoundTracePlayUnlessPlaying
                                           : host::kSoundTraceRestart;
  }
  return stopped ? host::kSoundTraceStop : unplayed;
}

void CSystemSounder::Fire(SndEntry& entry) {
  // A "logic" entry's change only plays: it has neither lists to check nor
  // flags to write (see AddEntry).
  if (entry.checksFlags && (!AllSet(entry.checkList) || AnySet(entry.inverseCheckList))) return;
  const uint32_t action = Trigger(entry);
  const bool flagsChanged = entry.writesFlags && WriteFlags(entry);
  if (m_traceWanted) {
    Trace(entry, action == host::kSoundTraceUnchanged && flagsChanged ? host::kSoundTraceFlag : action,
          entry.evaluation != SndEntry::Evaluation::kChange);
  }
}

double CSystemSounder::Read(const SndReading& reading) {
  if (reading.token != nullptr) return reading.token->var_value.n;
  return m_tokens != nullptr ? m_tokens->FetchAircraftVar(reading.variableId) : 0.0;
}

void CSystemSounder::WatchChange(SndEntry& entry) {
  const SndReading& reading = entry.readings.front();  // the first resolvable pair only
  const double value = Read(reading);
  *reading.current = value;
  const double previous = *reading.previous;
  *reading.previous = value;
  if (previous != value || std::isnan(previous) || std::isnan(value)) Fire(entry);
}

bool CSystemSounder::ReadAll(SndEntry& entry) {
  bool holds = true;
  for (const SndReading& reading : entry.readings) {
    const double value = Read(reading);
    holds = holds && reading.low <= value && value <= reading.high;
  }
  return holds;
}

// Runs for every entry on every update: small enough to be inlined into
// Update, with the rare and the costly steps out of line.
inline void CSystemSounder::Evaluate(SndEntry& entry) {
  bool holds = true;
  switch (entry.evaluation) {
    case SndEntry::Evaluation::kTokens:
      // Token records are read in place: the first condition that fails
      // decides (a NaN fails every one). Only a "logic" entry keeps values.
      for (const SndReading& reading : entry.readings) {
        const double value = reading.token->var_value.n;
        if (!(reading.low <= value && value <= reading.high)) {
          holds = false;
          break;
        }
      }
      break;
    case SndEntry::Evaluation::kAircraft:
      holds = ReadAll(entry);
      break;
    case SndEntry::Evaluation::kChange:
      WatchChange(entry);
      return;
    default:
      return;
  }
  // A key gates only an entry that read a pair; its event counts for one update.
  if (SndTokenKey* key = entry.keyTrigger.get()) {
    if (!entry.readings.empty() && !key->fired) holds = false;
    key->fired = false;
  }
  if (holds) Fire(entry);
}

void CSystemSounder::Update() {
  if (player) {
    int32_t soundSwitch = 0;
    if (const unsigned char* data = HostData()) {
      std::memcpy(&soundSwitch, data + host::kHostDataSoundSwitchInt32, sizeof(soundSwitch));
    }
    double view = 0.0;
    const host::SimStateTable* state = HostSimState();
    if (state != nullptr && state->query_host_state != nullptr) {
      state->query_host_state(host::kHostStateViewQuery, 0, &view);
    }
    player->ApplyHostVolume(soundSwitch, view);
  }
  m_traceWanted = platform::SoundTraceWanted();
  for (const auto& entry : entries) Evaluate(*entry);
  if (player && player->StoppedForRoomCount() != 0) LogVoiceLimit();
}

