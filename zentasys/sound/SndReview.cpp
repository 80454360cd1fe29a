/*
 * Turns the text of a sound definition file into sections whose names are resolved to ids, and
 * words the findings about what does not fit. ReadNamedSoundDefinitions builds the path, reads the
 * file and hands it to its callback, while ReadSoundDefinitions does the work on a file already
 * read: file-wide checks first, then for each section reading, name lookup, trap checks, wave
 * checks and the caller's handler. The name and wave reviews gather state across sections, so what
 * depends on the whole file, such as unused waves, is reported only after the last one. A null
 * findings sink silences the reports but leaves the ids and handler calls as they are.
 */
#include "zentasys/sound/SndReview.h"

#include "zentasys/frame/IniReview.h"

#include <cstring>

#include "platform/Log.h"
#include "zentasys/frame/IniText.h"
#include "zentasys/frame/NameSearch.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/sound/SndEntry.h"
#include "zentasys/sound/SndTrapReview.h"

namespace {

// Nearest-name searches per load: enough for any real file, bounded for a
// file of thousands of bad sections.
constexpr size_t kMaxSearches = 500;

// With an empty key the finding keeps an empty value; otherwise the value is filled in only when
// the file holds that key in the section.
Finding At(const SndDefinitionFile& file, const SndSectionText& text, std::string_view key, FindingKind kind) {
  Finding finding;
  finding.kind = kind;
  finding.file = file.Path();
  finding.line = file.Line(text.name, key);
  finding.section = std::string(text.name);
  finding.key = std::string(key);
  std::string_view value;
  if (!key.empty() && file.Find(text.name, key, &value)) finding.value = std::string(value);
  return finding;
}

// Fills the list on the first call only, so each list has to stay paired with one map: passed with
// another map, it would still offer the first map's names.
void Names(const NameIdMap& map, std::vector<std::string_view>* names) {
  if (!names->empty()) return;
  names->reserve(map.size());
  for (const auto& entry : map) names->push_back(entry.first);
}

// Reads a little-endian number of at most 4 bytes: 0x44 0xAC gives 68 + 172 * 256 = 44100. Nothing
// is bounds-checked here, so the caller must make sure that at + size lies within the bytes. The
// step through unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher
// bits.
uint32_t ReadLE(std::string_view bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

}  // namespace

SndNameReview::SndNameReview(const NameIdMap& tokens, const NameIdMap& aircraftVars, const NameIdMap& keyEvents)
    : m_tokens(tokens), m_aircraftVars(aircraftVars), m_keyEvents(keyEvents) {}

// The nearest listed name, or an empty string once the searches are used up. The answer and its
// letter-case flag are remembered, so a misspelling repeated over many sections costs one search.
std::string SndNameReview::Suggest(const NameIdMap& map, std::vector<std::string_view>* candidates,
                                   const std::string& name, bool* caseOnly) {
  // The map's address is part of the key because the same name can be asked of different maps,
  // with a different answer from each.
  const std::string cacheKey = std::to_string(reinterpret_cast<uintptr_t>(&map)) + ":" + name;
  const auto cached = m_suggested.find(cacheKey);
  if (cached != m_suggested.end()) {
    *caseOnly = cached->second.second;
    return cached->second.first;
  }
  *caseOnly = false;
  // Tested after the cache, so names already searched keep their suggestion when the limit is
  // reached. A refused name is not stored.
  if (m_searches >= kMaxSearches) return std::string();
  ++m_searches;
  Names(map, candidates);
  std::string nearest = NearestName(name, *candidates, caseOnly);
  m_suggested.emplace(cacheKey, std::make_pair(nearest, *caseOnly));
  return nearest;
}

// Leaves pairIds parallel to text.pairs, with -1 where a name did not resolve, so callers can
// match the two by index. A type other than 0 and 1 has no dictionary: its pairs all get -1 and
// none is reported here.
void SndNameReview::Resolve(const SndDefinitionFile& file, const SndSectionText& text, std::vector<int32_t>* pairIds,
                            int32_t* keyEventId, FindingsSink* findings) {
  *keyEventId = -1;
  const bool tokenType = text.type == 0;
  const NameIdMap* names = tokenType ? &m_tokens : text.type == 1 ? &m_aircraftVars : nullptr;
  // Every id first: most sections resolve every pair and have nothing to report.
  pairIds->clear();
  bool anyUnknown = false;
  for (const SndSectionPair& pair : text.pairs) {
    int32_t id = -1;
    if (names != nullptr) {
      const auto found = names->find(pair.token);
      if (found != names->end()) id = found->second;
    }
    pairIds->push_back(id);
    anyUnknown = anyUnknown || id == -1;
  }
  if (names != nullptr && anyUnknown && findings != nullptr) {
    for (size_t i = 0; i < text.pairs.size(); ++i) {
      const SndSectionPair& pair = text.pairs[i];
      // A pair with an empty token keeps its -1 but is not reported as an unknown name.
      if ((*pairIds)[i] == -1 && !pair.token.empty()) ReportUnknownPair(file, text, pair, findings);
    }
  }
  // A section without a key leaves the id at -1 and is not reported; a key that is not listed
  // leaves the same -1, so only the finding tells the two apart.
  if (!text.key.empty()) {
    const auto found = m_keyEvents.find(text.key);
    if (found != m_keyEvents.end()) {
      *keyEventId = found->second;
    } else if (findings != nullptr) {
      bool caseOnly = false;
      std::string nearest = Suggest(m_keyEvents, &m_keyEventNames, std::string(text.key), &caseOnly);
      Finding finding = At(file, text, "key", FindingKind::kUnknownName);
      finding.message = "key=" + std::string(text.key) + " is not a key-event name the host lists" +
                        (caseOnly ? " (wrong letter case)" : "") + "; the sound does not wait for it";
      finding.suggestion = std::move(nearest);
      findings->Report(std::move(finding));
    }
  }
}

// Expects type 0 or 1, which Resolve ensures by calling it only when it has a dictionary; any
// value but 0 is treated here as aircraft variables.
void SndNameReview::ReportUnknownPair(const SndDefinitionFile& file, const SndSectionText& text,
                                      const SndSectionPair& pair, FindingsSink* findings) {
  const bool tokenType = text.type == 0;
  const NameIdMap& names = tokenType ? m_tokens : m_aircraftVars;
  const NameIdMap& other = tokenType ? m_aircraftVars : m_tokens;
  const std::string_view variable = pair.token;
  const std::string key = SndPairKey(pair.n);
  const char* kindName = tokenType ? "a token" : "an aircraft-variable";
  // The other dictionary is asked first: a name listed there is spelled right and only the type is
  // at odds, so it gets its own kind of finding and uses up none of the limited searches.
  if (other.count(variable) != 0) {
    Finding finding = At(file, text, key, FindingKind::kWrongSourceType);
    finding.message = key + "=" + std::string(variable) + " is " + (tokenType ? "an aircraft-variable" : "a token") +
                      " name, but type=" + std::to_string(text.type) + " reads " +
                      (tokenType ? "tokens" : "aircraft variables") + "; the pair is skipped";
    findings->Report(std::move(finding));
    return;
  }
  bool caseOnly = false;
  std::string nearest =
      Suggest(names, tokenType ? &m_tokenNames : &m_aircraftVarNames, std::string(variable), &caseOnly);
  Finding finding = At(file, text, key, FindingKind::kUnknownName);
  finding.message = key + "=" + std::string(variable) + " is not " + kindName + " name the host lists" +
                    (caseOnly ? " (wrong letter case)" : "") + "; the pair is skipped";
  finding.suggestion = std::move(nearest);
  findings->Report(std::move(finding));
}

// The hash slots refer to waves by their position in m_waves, so that list must keep its order and
// size once they are built.
SndWaveReview::SndWaveReview(const WaveShelf& shelf) : m_shelf(shelf) {
  m_waves.reserve(shelf.size());
  for (const ShelvedWave& wave : shelf) m_waves.push_back(Shelved{wave.name, wave.problem, false, {}});
  m_slots = NameSlots(m_waves.size(), [this](size_t i) { return m_waves[i].name; });
}

// Marks a wave of the shelf as used, or reports a name the shelf does not hold. The marking
// happens without a sink too; only the report needs one.
void SndWaveReview::Check(const SndDefinitionFile& file, const SndSectionText& text, std::string_view key,
                          std::string_view wave, FindingsSink* findings) {
  const size_t at =
      FindBySlots(m_slots, m_waves.size(), wave, [this](size_t i) { return m_waves[i].name; });
  if (at < m_waves.size()) {
    // Only the waves of the shelf are named in Finish, and only an unplayable
    // one with the sections that name it.
    Shelved& shelved = m_waves[at];
    shelved.used = true;
    if (!shelved.problem.empty()) {
      // Running out of memory here costs only this section's mention in the later finding; the
      // wave stays marked as used and the reading goes on.
      try {
        shelved.users.push_back(text.name);
      } catch (...) {
      }
    }
    return;
  }
  if (findings == nullptr) return;
  Finding finding = At(file, text, key, FindingKind::kWaveMissing);
  // The exact lookup has already failed, so a match here differs in letter case only; the first
  // such wave in shelf order is suggested.
  for (const ShelvedWave& entry : m_shelf) {
    if (ini::EqualsIgnoringAsciiCase(entry.name, wave)) {
      finding.suggestion = std::string(entry.name);
      break;
    }
  }
  finding.message = std::string(key) + " names " + std::string(wave) + ", which is not a wave of the sound folder" +
                    (finding.suggestion.empty() ? "" : " (it differs only in letter case from one that is)");
  findings->Report(std::move(finding));
}

void SndWaveReview::Use(const SndDefinitionFile& file, const SndSectionText& text, FindingsSink* findings) {
  Check(file, text, "file", text.file, findings);
  // ForEachListItem calls back once even for an empty text, so without this return a section with
  // no stop list would be checked for a wave with an empty name.
  if (text.stopfile.empty()) return;
  ForEachListItem(text.stopfile, [&](std::string_view name) { Check(file, text, "stopfile", name, findings); });
}

// To be called after the last Use: a wave counts as unused until a section names it. Reports one
// finding for each wave that is unused or cannot be played; an unused one is reported as unused
// even if it also has a problem.
void SndWaveReview::Finish(const std::string& soundFolder, FindingsSink* findings) {
  if (findings == nullptr) return;
  try {
    for (const Shelved& shelved : m_waves) {
      // A used wave that plays says nothing: most of them.
      if (shelved.used && shelved.problem.empty()) continue;
      const std::string name(shelved.name);
      Finding finding;
      finding.file = soundFolder + name;
      if (!shelved.used) {
        finding.kind = FindingKind::kWaveUnused;
        finding.message = "wave " + name + " is named by no section";
      } else {
        finding.kind = FindingKind::kWaveUnplayable;
        std::string sections;
        for (std::string_view section : shelved.users) {
          // A section that names the wave both as its file and in its stop list is listed once.
          // The brackets make the search match whole names, so [rain] is not taken as present
          // because of [train].
          if (sections.find("[" + std::string(section) + "]") != std::string::npos) continue;
          sections += (sections.empty() ? "[" : ", [") + std::string(section) + "]";
        }
        finding.message =
            "wave " + name + " cannot be played: " + std::string(shelved.problem) + "; named by " + sections;
      }
      findings->Report(std::move(finding));
    }
  } catch (...) {
  }
}

// Shelf may be null, which leaves out the wave checks, and findings may be null, which leaves out
// the reports. The handler runs for each section that ReadSoundSection accepts, in file order.
void ReadSoundDefinitions(const SndDefinitionFile& file, SndNameReview& names, const WaveShelf* shelf,
                          const std::string& soundFolder, FindingsSink* findings, const SndSectionHandler& onSection) {
  if (findings != nullptr) {
    file.Review(findings);
    for (const ini::Index::Section& repeated : file.Sections()) {
      if (!repeated.repeated) continue;
      Finding finding;
      finding.kind = FindingKind::kDuplicateSection;
      finding.file = file.Path();
      finding.line = repeated.line;
      finding.section = std::string(repeated.name);
      finding.message = "a section of this name stands above: this one's keys are never read, the first one's "
                        "are used in its place";
      findings->Report(std::move(finding));
    }
  }
  if (findings != nullptr && file.Sections().empty()) {
    // Its waves are all unused, and that says nothing more.
    Finding finding;
    finding.kind = FindingKind::kNoSoundDefinitions;
    finding.file = file.Path();
    finding.message = "the sound definition file defines no sound (it holds no section): no sound plays";
    findings->Report(std::move(finding));
    return;
  }
  if (shelf != nullptr && shelf->empty()) {
    // One finding in place of one per wave named.
    if (findings != nullptr) {
      Finding finding;
      finding.kind = FindingKind::kWaveMissing;
      finding.file = soundFolder;
      finding.message = "there is no wave in the sound folder (it is empty or not there): no sound plays";
      findings->Report(std::move(finding));
    }
    // Turns off the wave checks in the loop and in Finish below; the sections are still resolved
    // and handed to the handler.
    shelf = nullptr;
  }
  // Stands in when there is no shelf to check, and is declared before the review built on it so
  // that it outlives it.
  const WaveShelf none;
  SndWaveReview waves(shelf != nullptr ? *shelf : none);
  SndTrapReview traps;
  SndSectionText text;
  // Cleared and refilled for each section, so a handler that needs the ids later has to copy them.
  std::vector<int32_t> pairIds;
  for (const ini::Index::Section& section : file.Sections()) {
    // A repeated name reads the first section's keys again: said once, above.
    FindingsSink* report = section.repeated ? nullptr : findings;
    // A section refused here is passed over entirely: its waves do not count as used and the
    // handler does not see it.
    if (!ReadSoundSection(file, section, &text, report)) continue;
    int32_t keyEventId = -1;
    names.Resolve(file, text, &pairIds, &keyEventId, report);
    traps.Section(file, section, text, pairIds, keyEventId, report);
    if (shelf != nullptr) waves.Use(file, text, report);
    // Also runs for a section with a repeated name; only its reports are held back.
    if (onSection) onSection(text, pairIds, keyEventId);
  }
  traps.Finish(file, findings);
  if (shelf != nullptr) waves.Finish(soundFolder, findings);
}

// Answers the first reason why the bytes cannot be played, worded to follow "cannot be played: ",
// or an empty string when none is found. Walks the chunks once to gather the format and the
// presence of samples, then judges them in a fixed order.
std::string WaveProblem(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    return "it is not a RIFF WAVE file";
  }
  bool haveFormat = false;
  bool haveData = false;
  uint32_t channels = 0;
  uint32_t bits = 0;
  uint32_t rate = 0;
  uint32_t tag = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t size = ReadLE(bytes, at + 4, 4);
    const size_t body = at + 8;
    // Both tests are needed: the chunk must claim the 16 bytes of the basic format, and the file
    // must really hold them before ReadLE reads up to body + 15.
    if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
      haveFormat = true;
      tag = ReadLE(bytes, body, 2);
      channels = ReadLE(bytes, body + 2, 2);
      rate = ReadLE(bytes, body + 4, 4);
      bits = ReadLE(bytes, body + 14, 2);
      // WAVE_FORMAT_EXTENSIBLE: the sub-format's first two bytes are the tag.
      if (tag == 0xFFFE && size >= 40 && body + 26 <= bytes.size()) tag = ReadLE(bytes, body + 24, 2);
    } else if (id == "data") {
      // One byte of samples present is enough, so a data chunk cut short by the end of the file
      // still counts.
      haveData = size > 0 && body < bytes.size();
    }
    // The loop condition keeps body within the file, so the subtraction cannot wrap, whereas body
    // + size could where size_t has 32 bits. A chunk claiming more than is left ends the walk, and
    // what was gathered so far is judged.
    if (size > bytes.size() - body) break;
    // Chunks are padded to an even length: with a body at 20 and a size of 5 the next header is at
    // 26, not 25.
    at = body + size + (size & 1);
  }
  if (!haveFormat) return "it has no format chunk";
  // Judged before the other fields, so a compressed file is described by its format and not by its
  // sample size.
  if (tag != 1) return "it is not uncompressed PCM (format " + std::to_string(tag) + ")";
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::to_string(bits) + "-bit samples";
  if (channels < 1 || channels > 2) return std::to_string(channels) + " channels (mono or stereo only)";
  if (rate == 0) return "a sample rate of 0";
  if (!haveData) return "it holds no samples";
  return std::string();
}

// Joins folder and file name as they are, so the folder has to bring its own trailing separator.
// It must not be null. On false the path is left untouched and the reason is in the log.
bool SoundDefinitionPath(const std::string& soundConfigFile, const char* configFolder, std::string* path) {
  if (soundConfigFile.empty()) {
    platform::LogLine("sound: no \"SoundConfig\" in config.ini; no sound definitions");
    return false;
  }
  const size_t length = std::strlen(configFolder) + soundConfigFile.size();
  // A length equal to kPathChars is refused as well, which leaves room for a terminating zero; the
  // longest path accepted has kPathChars - 1 characters.
  if (configFolder[0] == '\0' || length >= kPathChars) {
    platform::Log("error: sound: definition file path does not fit in %u characters; no sound definitions",
                  static_cast<unsigned>(kPathChars - 1));
    return false;
  }
  *path = std::string(configFolder) + soundConfigFile;
  return true;
}

// True only after the callback has run. Without a usable path the reason goes to the log alone; a
// file that could not be read becomes a finding. The file object is local, so the callback must
// not keep a reference to it.
bool ReadNamedSoundDefinitions(const std::string& soundConfigFile, const char* configFolder, FindingsSink* findings,
                               const SndDefinitionUse& use) {
  std::string path;
  if (!SoundDefinitionPath(soundConfigFile, configFolder, &path)) return false;
  platform::FileReadStatus status = platform::FileReadStatus::kFailed;
  const SndDefinitionFile file = SndDefinitionFile::Read(path.c_str(), &status);
  if (status != platform::FileReadStatus::kRead) {
    ReportSoundConfigMissing(path, status, findings);
    return false;
  }
  use(file, path);
  return true;
}

// Does nothing for a file that was read. Only kMissing is worded as not there; other failures are
// worded as unreadable.
void ReportSoundConfigMissing(const std::string& path, platform::FileReadStatus status, FindingsSink* findings) {
  if (findings == nullptr || status == platform::FileReadStatus::kRead) return;
  Finding finding;
  finding.kind = FindingKind::kSoundConfigMissing;
  finding.file = path;
  finding.message = status == platform::FileReadStatus::kMissing
                        ? "the sound definition file named by SoundConfig is not there: no sound plays"
                        : "the sound definition file named by SoundConfig cannot be read: no sound plays";
  findings->Report(std::move(finding));
}
