/*
 * Describes, collects, sorts and prints the problems met while reading the module's files, and
 * looks up the likeliest intended name for a misspelt one. A finding reported to a tee goes to the
 * next sink, if there is one, and then into the tee's own list. Once reading is over, that list is
 * sorted by file and line and handed to the logger, which writes the first lines in full and only
 * counts the rest. Running out of memory while storing or logging costs findings, not the load
 * itself.
 */
#include "zentasys/frame/Findings.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"
#include "zentasys/frame/IniText.h"

// KindInfo picks a row by the enumerator's numeric value and does not look at the kind stored in
// it. The rows must therefore stand in the order of FindingKind, without gaps: a row inserted at a
// different position than its enumerator would give the kinds after it the wrong name, verdict and
// text.
const FindingKindInfo kFindingKinds[] = {
    {FindingKind::kValueNotParsed, "value-not-parsed", Verdict::kError,
     "a number or true/false that does not read as one; the module uses the value named"},
    {FindingKind::kEmptyValue, "empty-value", Verdict::kWarning, "a key written without a value"},
    {FindingKind::kUnknownKey, "unknown-key", Verdict::kWarning, "a key its section does not know; never read"},
    {FindingKind::kUnknownSection, "unknown-section", Verdict::kWarning, "a section nothing reads"},
    {FindingKind::kDuplicateSection, "duplicate-section", Verdict::kError,
     "a second section of a name already used: only the first is read, this one is skipped"},
    {FindingKind::kOutOfRange, "out-of-range", Verdict::kWarning, "a number outside the range that has a meaning"},
    {FindingKind::kSoundConfigMissing, "sound-config-missing", Verdict::kError,
     "the sound definition file named by \"SoundConfig\" is not there: no sound plays"},
    {FindingKind::kSectionUnusable, "section-unusable", Verdict::kError,
     "a sound section without \"file\", \"type\" or a token pair: skipped"},
    {FindingKind::kNeverPlays, "never-plays", Verdict::kError, "a sound section that loads but never plays its wave"},
    {FindingKind::kPlaysEveryUpdate, "plays-every-update", Verdict::kError,
     "a sound section none of whose variables is known: it triggers on every update"},
    {FindingKind::kUnknownName, "unknown-name", Verdict::kError,
     "a token, aircraft-variable or key-event name the host does not list: skipped"},
    {FindingKind::kWrongSourceType, "wrong-source-type", Verdict::kError,
     "a name of the other kind than the section's \"type\" reads: skipped"},
    {FindingKind::kTooFewPairs, "too-few-pairs", Verdict::kWarning,
     "\"numoftokens\" larger than the pairs written; the missing pairs are empty"},
    {FindingKind::kBlankInList, "blank-in-list", Verdict::kWarning,
     "a list item with leading or trailing blanks, which belong to the name"},
    {FindingKind::kWaveMissing, "wave-missing", Verdict::kError, "no wave of that name in the sound folder"},
    {FindingKind::kWaveUnplayable, "wave-unplayable", Verdict::kError,
     "a wave the audio back-ends refuse (not uncompressed PCM RIFF WAVE, mono or stereo) or cannot read"},
    {FindingKind::kWaveUnused, "wave-unused", Verdict::kWarning, "a wave of the sound folder no section plays or stops"},
    {FindingKind::kRestoreNoSection, "restore-no-section", Verdict::kWarning,
     "the restored flight holds no section of ours: every value stays as it is"},
    {FindingKind::kRestoreIncomplete, "restore-incomplete", Verdict::kWarning,
     "saved keys missing from the restored flight or not numbers: those values stay as they are"},
    {FindingKind::kRestoreFailed, "restore-failed", Verdict::kError, "the flight to restore from cannot be read"},
    {FindingKind::kPanelMissing, "panel-missing", Verdict::kError, "the panel folder holds no readable panel.cfg"},
    {FindingKind::kUnknownGauge, "unknown-gauge", Verdict::kError,
     "a gauge line naming a gauge the module does not list: the simulator places nothing"},
    {FindingKind::kLogicPlacement, "logic-placement", Verdict::kError,
     "zentasys!logic missing, placed more than once, or in a window closed at load: the module does not run as meant"},
    {FindingKind::kAssumedForm, "assumed-form", Verdict::kWarning,
     "a finding about a form the manual marks as an assumption still to be confirmed in the simulator"},
    {FindingKind::kNearVariable, "near-variable", Verdict::kWarning,
     "a panel variable a few letters or the letter case away from one of the modules': probably a new variable"},
    {FindingKind::kUnknownProperty, "unknown-property", Verdict::kError,
     "a traffic display property the module does not have: reads and writes of it do nothing"},
    {FindingKind::kGaugeNotRead, "gauge-not-read", Verdict::kWarning,
     "an XML gauge the check cannot read (packed in a .cab file): its variables are not checked"},
    {FindingKind::kStopIgnored, "stop-ignored", Verdict::kError,
     "a \"stopfile\" under a play mode that only sets the level (3 and above): it stops nothing"},
    {FindingKind::kPairNotRead, "pair-not-read", Verdict::kError,
     "a token or expression pair numbered above \"numoftokens\": never read"},
    {FindingKind::kStartsEveryUpdate, "starts-every-update", Verdict::kError,
     "play=0 or play=2 on conditions that hold for every value: the wave starts again on every update"},
    {FindingKind::kExternalMixed, "external-mixed", Verdict::kError,
     "sections playing one wave disagree on \"external\": the last one decides for all of them"},
    {FindingKind::kConditionUntested, "condition-untested", Verdict::kWarning,
     "a condition without &eq, &gt or &lt that the module never tests (its pair or key is not used)"},
    {FindingKind::kCharacterLost, "character-lost", Verdict::kWarning,
     "characters of a UTF-16 or UTF-8 file the ANSI code page has no byte for: each is read as '?'"},
    {FindingKind::kLineNotRead, "line-not-read", Verdict::kError,
     "a line the profile rules read as nothing: a header without ']', an empty header, a key line without '='"},
    {FindingKind::kKeyOutsideSection, "key-outside-section", Verdict::kError,
     "a key line above every section header, or below an empty one: it belongs to no section and is never read"},
    {FindingKind::kDuplicateKey, "duplicate-key", Verdict::kError,
     "a key written a second time in one section: only the first is read"},
    {FindingKind::kNumberReadInPart, "number-read-in-part", Verdict::kWarning,
     "a number of which only the leading part is read, one beyond its range, or a condition without a number: "
     "the message names the value used"},
    {FindingKind::kValueCut, "value-cut", Verdict::kWarning,
     "a value or name longer than the module reads, or holding a NUL byte: the message says where it is cut"},
    {FindingKind::kNoSoundDefinitions, "no-sound-definitions", Verdict::kError,
     "the sound definition file holds no section (empty, or comments only): no sound plays"},
    {FindingKind::kUnitKind, "unit-kind", Verdict::kError,
     "a variable of the modules read or written in a unit of another kind than the module's: the host does not "
     "convert between kinds"},
    {FindingKind::kUnknownUnit, "unknown-unit", Verdict::kWarning,
     "a variable of the modules read or written in a unit the host does not list: the value is not converted"},
};
// Taken from the array itself, so the bound in KindInfo follows when a row is added.
const size_t kFindingKindCount = sizeof kFindingKinds / sizeof kFindingKinds[0];

const FindingKindInfo& KindInfo(FindingKind kind) {
  const size_t at = static_cast<size_t>(kind);
  // A value beyond the table falls back to the first row, so the returned reference is valid for
  // whatever number is cast to a kind.
  return kFindingKinds[at < kFindingKindCount ? at : 0];
}

const char* VerdictName(Verdict verdict) { return verdict == Verdict::kError ? "error" : "warning"; }

// Taken by value so that a caller that is done with the finding can move it in instead of copying
// its strings.
void FindingList::Report(Finding finding) {
  try {
    findings.push_back(std::move(finding));
  } catch (...) {
    // A finding that cannot be kept is lost; the reading goes on.
  }
}

void FindingTee::Report(Finding finding) {
  // The next sink gets a copy first; the other way round it would receive a finding whose strings
  // had already been moved away.
  if (m_next != nullptr) m_next->Report(finding);
  list.Report(std::move(finding));
}

void FindingList::SortByPlace() {
  // Files in order of first appearance, not by name: findings for b.ini, a.ini, b.ini give b.ini
  // rank 0 and a.ini rank 1, so the report follows the order in which the files were reported on.
  std::vector<std::string> files;
  for (const Finding& f : findings) {
    if (std::find(files.begin(), files.end(), f.file) == files.end()) files.push_back(f.file);
  }
  auto rank = [&files](const Finding& f) {
    return static_cast<size_t>(std::find(files.begin(), files.end(), f.file) - files.begin());
  };
  std::stable_sort(findings.begin(), findings.end(), [&rank](const Finding& a, const Finding& b) {
    const size_t ra = rank(a);
    const size_t rb = rank(b);
    return ra != rb ? ra < rb : a.line < b.line;
  });
}

// A full line reads like: error: config.ini:12: [Sound] message (did you mean "x"?). The line
// number, section and suggestion each drop out with their punctuation when absent. A non-null
// `file` is printed in place of the finding's own file name.
std::string FormatFinding(const Finding& finding, const char* file) {
  std::string line = VerdictName(finding.verdict());
  line += ": ";
  line += file != nullptr ? file : finding.file;
  if (finding.line != 0) line += ":" + std::to_string(finding.line);
  line += ": ";
  if (!finding.section.empty()) line += "[" + finding.section + "] ";
  line += finding.message;
  if (!finding.suggestion.empty()) line += " (did you mean \"" + finding.suggestion + "\"?)";
  return line;
}

// Only errors past the line limit are counted separately, since those within it are already
// visible. With a limit of 20 and 25 findings, two errors among the last five give "5 more
// findings not listed (2 of them errors)". Formatting allocates strings, so an exception ends the
// listing early rather than reaching the caller.
void LogFindings(const std::vector<Finding>& findings) {
  try {
    size_t written = 0;
    size_t errors = 0;
    for (const Finding& f : findings) {
      if (written < kFindingLogLines) {
        platform::LogLine(FormatFinding(f).c_str());
        ++written;
      } else if (f.verdict() == Verdict::kError) {
        ++errors;
      }
    }
    // `written` goes up at most once per finding, so the unsigned subtraction below cannot wrap.
    if (findings.size() > written) {
      platform::Log("error: %u more findings not listed (%u of them errors); zenta-check lists them all",
                    static_cast<unsigned>(findings.size() - written), static_cast<unsigned>(errors));
    }
  } catch (...) {
  }
}

namespace {

// Levenshtein distance over lower-cased ASCII, giving up (returning
// limit + 1) once it must exceed `limit`.
size_t Distance(const std::string& a, const std::string& b, size_t limit) {
  // Each character of length difference costs at least one insertion or deletion, so a gap above
  // the limit settles the answer without building the table. Subtracting the smaller size keeps
  // the unsigned result from wrapping.
  const size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  // One row of the table is enough: after pass i, row[j] is the distance between the first i
  // characters of `a` and the first j of `b`. It starts as the cost of building b's prefix from
  // nothing, which is j.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's left neighbour, which the next assignment overwrites.
    size_t diagonal = row[0];
    row[0] = i;
    size_t best = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // The cheapest of deleting, inserting, and keeping or replacing a character. For "ab"
      // against "ac" the row goes from 0 1 2 to 1 0 1 and then 2 1 1, so the distance is 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    // The smallest value of a row never falls from one row to the next, so once it passes the
    // limit the final cell must too.
    if (best > limit) return limit + 1;
  }
  return row[b.size()];
}

}  // namespace

// Returns the candidate's own spelling, or an empty string when nothing is close enough.
// `caseOnly` is set on every path, and becomes true only when the name differs from a candidate in
// letter case alone.
std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates, bool* caseOnly) {
  if (caseOnly != nullptr) *caseOnly = false;
  if (name.empty()) return std::string();
  // This pass runs over the whole list first, so a match in all but case wins over a merely
  // similar name listed earlier.
  for (std::string_view candidate : candidates) {
    if (ini::EqualsIgnoringAsciiCase(candidate, name)) {
      if (caseOnly != nullptr) *caseOnly = candidate != name;
      return std::string(candidate);
    }
  }
  // A third of the name's length, at least one and at most four edits.
  const size_t limit = std::min<size_t>(4, std::max<size_t>(1, name.size() / 3));
  const std::string lowered = ini::LowerAsciiCopy(name);
  // Starting one above the limit means a candidate must be within the limit to be accepted at all.
  size_t best = limit + 1;
  std::string_view nearest;
  for (std::string_view candidate : candidates) {
    // The bound tightens as better candidates turn up: once one is 2 edits away, comparisons stop
    // as soon as they must exceed 2. The strict test below then keeps the earlier of two equally
    // near names.
    const size_t d = Distance(lowered, ini::LowerAsciiCopy(candidate), std::min(limit, best));
    if (d < best) {
      best = d;
      nearest = candidate;
    }
  }
  return std::string(nearest);
}
