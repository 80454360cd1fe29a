// What the readers of the aircraft's files decided about what they read:
// config.ini's sections, the sound definitions, the waves, a restored flight.
// Each reader reports every setting it cannot use as it wants to, with the
// file, line, section, key and value, to one sink. The module writes what its
// sink collected into its log once, at load; zenta-check prints the same
// findings, so the two never disagree.
//
// Every kind of finding has one fixed verdict, listed in kFindingKinds below
// (docs/checker.md quotes that table): an error is a setting the module
// cannot honour (a section skipped, a sound that never plays or plays on
// every update, an unknown name, a missing or unplayable wave, a value that
// did not parse, the sound definition file not found); a warning is one the
// module honours, but probably not as the author meant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class Verdict { kWarning, kError };

enum class FindingKind {
  kValueNotParsed,      // a number or boolean that does not read as one; the value used is named
  kEmptyValue,          // a key without a value
  kUnknownKey,          // a key the section does not know
  kUnknownSection,      // a section nobody reads
  kDuplicateSection,    // a later section of a name already used: its keys are never read
  kOutOfRange,          // a number outside what makes sense
  kSoundConfigMissing,  // "SoundConfig" names no file
  kSectionUnusable,     // a sound section without "file", "type" or a token pair: skipped
  kNeverPlays,          // a sound section that loads but can never play its wave
  kPlaysEveryUpdate,    // a sound section without a resolvable pair
  kUnknownName,         // a token, aircraft-variable or key-event name not in the dictionaries
  kWrongSourceType,     // a name of the other dictionary than the section's "type" reads
  kTooFewPairs,         // "numoftokens" larger than the pairs written
  kBlankInList,         // a list item with leading or trailing blanks
  kWaveMissing,         // no wave of that name in the sound folder
  kWaveUnplayable,      // a wave the audio back-ends refuse or cannot read
  kWaveUnused,          // a wave no section plays or stops
  kRestoreNoSection,    // the restored flight holds no section of ours
  kRestoreIncomplete,   // some saved keys missing or not numbers
  kRestoreFailed,       // the flight could not be read
  // zenta-check's panel check (panel.cfg and the XML gauges it places):
  kPanelMissing,     // no readable panel.cfg
  kUnknownGauge,     // a gauge line naming a gauge the module's Linkage does not list
  kLogicPlacement,   // zentasys!logic missing, placed twice, or in a window closed at load
  kAssumedForm,      // about a form still to be confirmed in the simulator
  kNearVariable,     // an L: variable a few letters or the letter case away from one of the modules'
  kUnknownProperty,  // a C: property the traffic callbacks do not have
  kGaugeNotRead,     // an XML gauge the check could not read (packed in a .cab)
  // Sound sections that load, but where a setting does nothing as written:
  kStopIgnored,        // "stopfile" under a play mode that stops nothing (3 and above)
  kPairNotRead,        // "token<n>"/"expr<n>" beyond "numoftokens"
  kStartsEveryUpdate,  // play=0 or 2 on conditions that hold for every value
  kExternalMixed,      // one wave "external" in some sections, not in others
  kConditionUntested,  // a condition without operator the module never tests
  // How the INI readers took a file's text:
  kCharacterLost,      // characters of a Unicode file the ANSI code page lacks: read as '?'
  kLineNotRead,        // a header without ']', an empty header, a line without '='
  kKeyOutsideSection,  // a key line above every section header (or below an unusable one)
  kDuplicateKey,       // a second key of a name in one section: never read
  kNumberReadInPart,   // a number whose leading part only is read, or one beyond its range
  kValueCut,           // a value cut at its length limit or at a NUL byte
  kNoSoundDefinitions,  // the sound definition file holds no section
  // zenta-check's panel check, the units of the modules' variables:
  kUnitKind,     // an L: variable of the modules in a unit of another kind than the module's
  kUnknownUnit,  // an L: variable of the modules in a unit the host does not list
};

struct FindingKindInfo {
  FindingKind kind;
  const char* name;  // as printed by zenta-check --json
  Verdict verdict;
  const char* meaning;
};

// One row per kind, in the order of the enumeration.
extern const FindingKindInfo kFindingKinds[];
extern const size_t kFindingKindCount;

const FindingKindInfo& KindInfo(FindingKind kind);
const char* VerdictName(Verdict verdict);  // "error" or "warning"

struct Finding {
  FindingKind kind = FindingKind::kValueNotParsed;
  std::string file;     // as the reader was given it
  uint32_t line = 0;    // 1-based; 0 when the finding is about the whole file
  std::string section;  // empty when the finding is about the whole file
  std::string key;
  std::string value;
  std::string message;     // plain words, without file, line or verdict
  std::string suggestion;  // a nearest name, or empty

  Verdict verdict() const { return KindInfo(kind).verdict; }
};

class FindingsSink {
 public:
  virtual void Report(Finding finding) = 0;

 protected:
  ~FindingsSink() = default;
};

// Keeps every finding, in the order reported.
class FindingList final : public FindingsSink {
 public:
  void Report(Finding finding) override;
  // Stably in file order: by file (first seen first), then by line.
  void SortByPlace();

  std::vector<Finding> findings;
};

// Keeps every finding and passes each on to another sink (when given): a
// reader's own log and its caller's sink see the same findings.
class FindingTee final : public FindingsSink {
 public:
  explicit FindingTee(FindingsSink* next) : m_next(next) {}
  void Report(Finding finding) override;

  FindingList list;

 private:
  FindingsSink* m_next;
};

// "error: FILE:LINE: [SECTION] MESSAGE (did you mean …?)": one finding as a
// line of the module's log and of zenta-check's output. `file` replaces the
// finding's own file name when given.
std::string FormatFinding(const Finding& finding, const char* file = nullptr);

// Writes `findings` into the module's log, one line each, at most
// kFindingLogLines of them, then one line counting the rest.
constexpr size_t kFindingLogLines = 100;
void LogFindings(const std::vector<Finding>& findings);

// The name of `candidates` nearest to `name` by edit distance (ASCII case
// ignored), when one is near enough to be a likely misspelling; empty
// otherwise. `*caseOnly` tells whether the two differ only in letter case.
std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates,
                        bool* caseOnly = nullptr);
