// What the sound loader decides about names and waves, reported as findings:
// the same decisions the sounder acts on (it takes the ids resolved here) and
// zenta-check prints.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "zentasys/frame/APIConfigCommon.h"
#include "zentasys/frame/Findings.h"
#include "zentasys/sound/SndDefinitionFile.h"

// Resolves the names of the sections against the host's dictionaries.
class SndNameReview {
 public:
  SndNameReview(const NameIdMap& tokens, const NameIdMap& aircraftVars, const NameIdMap& keyEvents);

  // `*pairIds`: each pair's variable id in the order of text.pairs (-1 when
  // the dictionary of the section's type does not list it); `*keyEventId`
  // the id of "key" (-1 when none or unknown). With `findings`: every
  // unknown name with the nearest listed one, and names of the other
  // dictionary (what follows from them: SndTrapReview).
  void Resolve(const SndDefinitionFile& file, const SndSectionText& text, std::vector<int32_t>* pairIds,
               int32_t* keyEventId, FindingsSink* findings);

 private:
  std::string Suggest(const NameIdMap& map, std::vector<std::string_view>* candidates, const std::string& name,
                      bool* caseOnly);
  // The finding of a pair of a section of type 0 or 1 whose variable the
  // section's dictionary does not list.
  void ReportUnknownPair(const SndDefinitionFile& file, const SndSectionText& text, const SndSectionPair& pair,
                         FindingsSink* findings);

  const NameIdMap& m_tokens;
  const NameIdMap& m_aircraftVars;
  const NameIdMap& m_keyEvents;
  std::vector<std::string_view> m_tokenNames, m_aircraftVarNames, m_keyEventNames;  // built when first needed
  std::map<std::string, std::pair<std::string, bool>> m_suggested;
  size_t m_searches = 0;
};

// One wave of the sound folder: its file name and why the audio back-ends
// refuse it (empty: playable). Views of the lister's texts, which outlive
// the review.
struct ShelvedWave {
  std::string_view name;
  std::string_view problem;
};
// The waves of the sound folder, each once, in byte order of their names.
using WaveShelf = std::vector<ShelvedWave>;

// Checks the waves the sections name against the shelf.
class SndWaveReview {
 public:
  explicit SndWaveReview(const WaveShelf& shelf);
  // "file" and every "stopfile" item of a usable section: missing ones (and
  // those that differ only in letter case) are reported.
  void Use(const SndDefinitionFile& file, const SndSectionText& text, FindingsSink* findings);
  // Waves named but unplayable (once each, with the sections that name
  // them), then waves no section names. `soundFolder` prefixes their names.
  void Finish(const std::string& soundFolder, FindingsSink* findings);

 private:
  void Check(const SndDefinitionFile& file, const SndSectionText& text, std::string_view key,
             std::string_view wave, FindingsSink* findings);

  const WaveShelf& m_shelf;
  // The shelf in its order: each wave, whether a
  // section names it and, when it is unplayable, the sections naming it
  // (views of the definition file's text, which outlives the review).
  struct Shelved {
    std::string_view name;
    std::string_view problem;
    bool used = false;
    std::vector<std::string_view> users;
  };
  std::vector<Shelved> m_waves;
  std::vector<uint32_t> m_slots;  // NameSlots of m_waves' names
};

// Reads every section of `file` as the sounder loads it and reports, with
// the names and (when `shelf` is given) the waves checked, what cannot be
// used as written; repeated section names too, and the settings that load
// but do nothing as written (SndTrapReview). `onSection` (may be empty)
// receives each usable section with its pairs' variable ids (in the order of
// text.pairs) and its key event's id (-1 for none).
using SndSectionHandler =
    std::function<void(const SndSectionText& text, const std::vector<int32_t>& pairIds, int32_t keyEventId)>;
void ReadSoundDefinitions(const SndDefinitionFile& file, SndNameReview& names, const WaveShelf* shelf,
                          const std::string& soundFolder, FindingsSink* findings, const SndSectionHandler& onSection);

// Why the audio back-ends would refuse a wave file of these bytes (not a
// RIFF WAVE file, not uncompressed PCM of 8 to 32 bits, not mono or stereo,
// no samples), or empty when it is playable.
std::string WaveProblem(std::string_view bytes);

// The path of the sound definition file config.ini names ("SoundConfig",
// below `configFolder`; a sub-folder and blanks in its name are fine). False
// when none is named or the path does not fit (said in the module's log).
bool SoundDefinitionPath(const std::string& soundConfigFile, const char* configFolder, std::string* path);

// Reports that the definition file at `path` (named by "SoundConfig") is
// missing or unreadable.
void ReportSoundConfigMissing(const std::string& path, platform::FileReadStatus status, FindingsSink* findings);

// The first steps of loading the sound definitions, as the sounder and the
// checker both take them: the path config.ini's "SoundConfig" names below
// `configFolder` (SoundDefinitionPath), the file read once, and `use` called
// with it and its path. False, `use` not called, when no file is named, its
// path does not fit, or it is missing or unreadable (then reported to
// `findings`, when given).
using SndDefinitionUse = std::function<void(const SndDefinitionFile& file, const std::string& path)>;
bool ReadNamedSoundDefinitions(const std::string& soundConfigFile, const char* configFolder, FindingsSink* findings,
                               const SndDefinitionUse& use);
