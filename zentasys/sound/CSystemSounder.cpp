#include "zentasys/sound/CSystemSounder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "host/HostTables.h"
#include "platform/ActiveWindow.h"
#include "platform/Log.h"
#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/CSystems.h"
#include "zentasys/frame/Configuration.h"
#include "zentasys/frame/Folders.h"
#include "zentasys/frame/HostServices.h"
#include "zentasys/frame/UnitsTable.h"
#include "zentasys/sound/APIConfigSound.h"
#include "zentasys/sound/SndDefinitionFile.h"

namespace {
const SystemRegistration kJoin(kSounderSlot, NewSystem<CSystemSounder>);

std::vector<std::unique_ptr<CNamedVar>> MakeHandles(const std::string& list) {
  std::vector<std::unique_ptr<CNamedVar>> handles;
  if (list.empty()) return handles;
  for (const std::string& name : SplitList(list)) handles.emplace_back(new CNamedVar(name.c_str(), false));
  return handles;
}

bool AllSet(const std::vector<std::unique_ptr<CNamedVar>>& handles) {
  for (const auto& handle : handles) {
    if (!FlagIsSet(handle->Get(g_units.number))) return false;
  }
  return true;
}

bool AnySet(const std::vector<std::unique_ptr<CNamedVar>>& handles) {
  for (const auto& handle : handles) {
    if (FlagIsSet(handle->Get(g_units.number))) return true;
  }
  return false;
}

}  // namespace

CSystemSounder::CSystemSounder() : CLogicBase("CSystemSounder") {}

CSystemSounder::~CSystemSounder() {
  tokenNames.clear();
  aircraftVarNames.clear();
  // Entries first: their key triggers withdraw from the host, their handles
  // leave the named variables registered.
  entries.clear();
  player.reset();
}

void CSystemSounder::Start() {
  CModuleData* data = ModuleData();
  const Configuration* configuration = LiveConfiguration();
  if (!player) {
    const char* folder = data != nullptr ? data->soundFolder : "";
    player.reset(new (std::nothrow) SndPlayer(platform::CreateSndDevice(), folder, platform::ActiveWindow()));
  }
  if (player) player->Setup(SoundConfig(configuration));

  if (configuration != nullptr) {
    tokenNames = configuration->common.tokenIds;
    aircraftVarNames = configuration->common.aircraftVarIds;
    keyEventNames = configuration->common.keyEventIds;
  } else {
    tokenNames.clear();
    aircraftVarNames.clear();
    keyEventNames.clear();
  }
  LoadDefinitions();
}

bool CSystemSounder::LoadDefinitions() {
  const APIConfigSound* config = SoundConfig(LiveConfiguration());
  if (config == nullptr || config->soundConfigFile.empty()) {
    platform::LogLine("sound: no \"SoundConfig\" in config.ini; no sound definitions");
    return false;
  }
  char path[kPathChars];
  const int written = std::snprintf(path, sizeof(path), "%s%s", configFolder, config->soundConfigFile.c_str());
  if (configFolder[0] == '\0' || written < 0 || static_cast<size_t>(written) >= sizeof(path)) {
    platform::Log("sound: definition file path does not fit in %u characters; no sound definitions",
                  static_cast<unsigned>(kPathChars - 1));
    return false;
  }
  const SndDefinitionFile file = SndDefinitionFile::Read(path);
  const size_t before = entries.size();
  const bool any = LoadDefinitionsFrom(file);
  if (!any) {
    platform::Log("sound: definition file %s missing or without sections", path);
  } else {
    platform::Log("sound: %u sounds from %s", static_cast<unsigned>(entries.size() - before), path);
  }
  return any;
}

bool CSystemSounder::LoadDefinitionsFrom(const SndDefinitionFile& file) {
  const std::vector<std::string_view>& sections = file.SectionNames();
  if (sections.empty()) return false;
  const bool waves = player && player->Initialised() && player->WaveCount() != 0;
  size_t unknownWaves = 0;
  size_t unknownNames = 0;

  SndSectionText text;
  for (const std::string_view section : sections) {
    if (!ReadSoundSection(file, section, &text)) continue;
    auto entry = std::make_unique<SndEntry>();
    entry->sectionName = text.name;
    entry->waveName = text.file;
    entry->sourceType = text.type;
    entry->tokens = std::move(text.tokens);
    entry->expressions = std::move(text.expressions);
    entry->playflag = text.playflag;
    entry->playMode = text.play;
    entry->external = text.external;
    entry->changeMode = text.logic;
    entry->volumeCb = text.volume;
    entry->loop = text.loop;
    entry->keyCondition = text.keyparam;
    entry->player = player.get();

    for (const auto& [key, variable] : entry->tokens) {
      entry->currentValues.emplace(variable, 0.0);
      entry->previousValues.emplace(variable, 0.0);
    }
    const NameIdMap* names = text.type == TokenVariables      ? &tokenNames
                             : text.type == AircraftVariables ? &aircraftVarNames
                                                              : nullptr;
    for (const auto& [key, variable] : entry->tokens) {
      SndPair pair;
      pair.key = key;
      pair.variable = variable;
      pair.condition = ParseCondition(entry->expressions[key]);
      if (names != nullptr) {
        const auto id = names->find(variable);
        if (id != names->end()) {
          pair.variableId = id->second;
        } else {
          ++unknownNames;
        }
      }
      pair.current = &entry->currentValues[variable];
      pair.previous = &entry->previousValues[variable];
      entry->pairs.push_back(std::move(pair));
    }

    if (!text.stopfile.empty()) entry->stopList = SplitList(text.stopfile);
    entry->checkList = MakeHandles(text.checkflag);
    entry->inverseCheckList = MakeHandles(text.checkflaginv);
    entry->resetList = MakeHandles(text.resetflag);
    entry->setList = MakeHandles(text.nameofflag);

    if (!text.key.empty()) {
      const auto id = keyEventNames.find(text.key);
      if (id != keyEventNames.end()) {
        entry->keyEventId = id->second;
        entry->keyTrigger = std::make_unique<SndTokenKey>(id->second, text.keyparam);
      } else {
        ++unknownNames;
      }
    }

    if (player) {
      entry->wave = player->Find(entry->waveName);
      player->SetExternal(entry->wave, entry->external);
      for (const std::string& name : entry->stopList) {
        if (SndWave* wave = player->Find(name)) entry->stopWaves.push_back(wave);
      }
    }
    if (waves && entry->wave == nullptr) {
      if (unknownWaves == 0) {
        platform::Log("sound: [%s] plays %s, which is not a wave of the sound folder", entry->sectionName.c_str(),
                      entry->waveName.c_str());
      }
      ++unknownWaves;
    }
    entries.push_back(std::move(entry));
  }
  if (unknownWaves > 1) {
    platform::Log("sound: %u sounds name waves that the sound folder does not hold",
                  static_cast<unsigned>(unknownWaves));
  }
  if (unknownNames != 0) {
    platform::Log("sound: %u token or key names are not known to the host and are skipped",
                  static_cast<unsigned>(unknownNames));
  }
  return true;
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
  for (const auto& entry : entries) Evaluate(*entry);
}

double CSystemSounder::ReadVariable(const SndEntry& entry, const SndPair& pair) {
  CModuleData* data = ModuleData();
  if (data == nullptr) return 0.0;
  if (entry.sourceType == TokenVariables) return data->simVars.TokenValue(pair.variableId);
  return data->simVars.FetchAircraftVar(pair.variableId);
}

void CSystemSounder::Evaluate(SndEntry& entry) {
  if (entry.sourceType != TokenVariables && entry.sourceType != AircraftVariables) return;
  int product = 1;
  for (SndPair& pair : entry.pairs) {
    if (pair.variableId == -1) continue;
    const double value = ReadVariable(entry, pair);
    *pair.current = value;
    if (entry.changeMode) {
      const double previous = *pair.previous;
      if (previous != value || std::isnan(previous) || std::isnan(value)) Trigger(entry);
      *pair.previous = value;
      return;
    }
    product *= pair.condition.Holds(value) ? 1 : 0;
    if (entry.keyTrigger) product *= entry.keyTrigger->fired ? 1 : 0;
    *pair.previous = value;
  }
  if (entry.keyTrigger) entry.keyTrigger->fired = false;
  if (product == 0) return;
  if (!entry.checkList.empty() || !entry.inverseCheckList.empty()) {
    if (!AllSet(entry.checkList) || AnySet(entry.inverseCheckList)) return;
  }
  Trigger(entry);
  WriteFlags(entry);
}

void CSystemSounder::WriteFlags(SndEntry& entry) {
  for (const auto& handle : entry.setList) handle->Set(1.0, g_units.number);
  for (const auto& handle : entry.resetList) handle->Set(0.0, g_units.number);
}

void CSystemSounder::Trigger(SndEntry& entry) {
  SndPlayer* sound = entry.player;
  if (sound == nullptr) return;
  sound->SetWaveVolume(entry.wave, entry.volumeCb, 0);
  if (entry.playMode != kPlayAlways && entry.playMode != kPlayIfIdle && entry.playMode != kPlayRestart) return;
  for (SndWave* wave : entry.stopWaves) {
    if (sound->IsWavePlaying(wave)) sound->StopWave(wave);
  }
  switch (entry.playMode) {
    case kPlayAlways:
      sound->PlayWave(entry.wave, entry.loop);
      break;
    case kPlayIfIdle:
      sound->PlayWaveIfIdle(entry.wave, entry.loop);
      break;
    default:
      sound->RestartWave(entry.wave, entry.loop);
      break;
  }
}
