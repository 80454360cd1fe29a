#include "zentasys/sound/SndDefinitionFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/FileStore.h"
#include "zentasys/frame/IniReview.h"
#include "zentasys/frame/IniText.h"
#include "zentasys/sound/SndCondition.h"
#include "zentasys/sound/SndEntry.h"

namespace {

constexpr size_t kTextChars = 263;
constexpr size_t kPairTextChars = 255;
constexpr size_t kSectionNameChars = 255;

}  // namespace

SndDefinitionFile::SndDefinitionFile(std::string text, std::string path) : m_path(std::move(path)) {
  m_encoding = ini::ToAnsiText(&text, &m_lost);
  m_text = std::make_shared<const std::string>(std::move(text));
  m_sections = m_keys.Gather(*m_text);
  m_names.reserve(m_sections.Sections().size());
  for (const ini::Index::Section& section : m_sections.Sections()) m_names.push_back(section.name);
}

SndDefinitionFile SndDefinitionFile::Read(const char* hostPath, platform::FileReadStatus* status) {
  std::string text;
  platform::FileReadStatus read = platform::FileReadStatus::kMissing;
  if (hostPath != nullptr) read = platform::ReadWholeFile(hostPath, &text);
  if (read != platform::FileReadStatus::kRead) text.clear();
  if (status != nullptr) *status = read;
  return SndDefinitionFile(std::move(text), hostPath != nullptr ? hostPath : "");
}

void SndDefinitionFile::Review(FindingsSink* findings) const {
  ReviewIniText(*m_text, m_sections, m_keys.Repeats(), m_lost, m_path, findings);
}

const ini::Index& SndDefinitionFile::Lines() const {
  if (m_lines == nullptr) m_lines = std::make_unique<ini::Index>(*m_text, ini::Index::KeyLookup::kScan);
  return *m_lines;
}

SndSectionKeys::Section SndDefinitionFile::KeysOf(const ini::Index::Section& section) const {
  return m_keys.Of(static_cast<uint32_t>(&section - m_sections.Sections().data()));
}

bool SndDefinitionFile::Find(std::string_view section, std::string_view key, std::string_view* value) const {
  const ini::Index::Key* found = Lines().Find(section, key);
  if (found == nullptr) return false;
  *value = found->value;
  return true;
}

uint32_t SndDefinitionFile::Line(std::string_view section, std::string_view key) const {
  if (!key.empty()) {
    if (const ini::Index::Key* found = Lines().Find(section, key)) return found->line;
  }
  const ini::Index::Section* place = m_sections.FindSection(section);
  return place != nullptr ? place->line : 0;
}

std::string SndDefinitionFile::Text(std::string_view section, std::string_view key, size_t maxChars) const {
  std::string_view value;
  if (!Find(section, key, &value)) return std::string();
  return std::string(value.substr(0, maxChars));
}

int32_t SndDefinitionFile::Int(std::string_view section, std::string_view key, int32_t defaultValue) const {
  std::string_view value;
  if (!Find(section, key, &value) || value.empty()) return defaultValue;
  return ini::ParseLeadingInt(value);
}

bool SndDefinitionFile::Bool(std::string_view section, std::string_view key) const {
  std::string_view value;
  if (!Find(section, key, &value)) return false;
  return ini::EqualsIgnoringAsciiCase(value, "true");
}

namespace {

using Place = SndSectionKeys::Place;
using Kept = SndSectionKeys::Kept;

// The keys of the first section of one name, as the file's pass kept them,
// with the lookups the reader and its findings make.
class SectionKeys {
 public:
  // `place`: the first section of the name (FindSection's), or null.
  SectionKeys(const SndDefinitionFile& file, const ini::Index::Section* place)
      : m_place(place), m_keys(place != nullptr ? file.KeysOf(*place) : SndSectionKeys::Section()) {}

  // The highest n, at most `limit`, of the pair keys ("token<n>" or "expr<n>"); 0 for none.
  int64_t HighestPair(int64_t limit) const { return m_keys.HighestPair(limit); }

  // The reader's own lookups, by place in kSoundSectionKeys.
  bool Find(Place key, std::string_view* value) const { return Value(m_keys.Known(key), value); }
  std::string_view Text(Place key, size_t maxChars) const {
    const Kept* found = m_keys.Known(key);
    return found != nullptr ? found->value.substr(0, maxChars) : std::string_view();
  }
  int32_t Int(Place key, int32_t defaultValue) const {
    std::string_view value;
    if (!Find(key, &value) || value.empty()) return defaultValue;
    return ini::ParseLeadingInt(value);
  }
  bool Bool(Place key) const {
    std::string_view value;
    return Find(key, &value) && ini::EqualsIgnoringAsciiCase(value, "true");
  }

  // The text of "token<n>" (`token`) or "expr<n>", empty where not written.
  std::string_view PairText(int64_t n, bool token, size_t maxChars) const {
    const Kept* found = m_keys.Pair(n, token);
    return found != nullptr ? found->value.substr(0, maxChars) : std::string_view();
  }
  // `use(n)` for each n up to `limit` with a pair key written, in increasing order.
  template <typename Use>
  void ForEachWrittenPair(int64_t limit, Use use) const {
    m_keys.ForEachWrittenPair(limit, use);
  }

  // By name: for findings, which name their key.
  bool Find(std::string_view key, std::string_view* value) const { return Value(m_keys.ByName(key), value); }
  // As SndDefinitionFile::Line.
  uint32_t Line(std::string_view key) const {
    if (m_place == nullptr) return 0;
    if (const Kept* found = m_keys.ByName(key)) return found->line;
    return m_place->line;
  }

 private:
  static bool Value(const Kept* found, std::string_view* value) {
    if (found == nullptr) return false;
    *value = found->value;
    return true;
  }

  const ini::Index::Section* m_place;
  SndSectionKeys::Section m_keys;
};

// Reports findings on one section with the lines of its keys. Only a
// finding builds text.
class SectionReport {
 public:
  SectionReport(const SndDefinitionFile& file, const SectionKeys& keys, std::string_view section,
                FindingsSink* findings)
      : m_file(file), m_keys(keys), m_section(section), m_findings(findings) {}

  bool On() const { return m_findings != nullptr; }

  void Add(FindingKind kind, std::string_view key, std::string message, std::string suggestion = std::string()) const {
    if (m_findings == nullptr) return;
    try {
      Finding finding;
      finding.kind = kind;
      finding.file = m_file.Path();
      finding.line = m_keys.Line(key);
      finding.section = std::string(m_section);
      finding.key = std::string(key);
      std::string_view value;
      if (!key.empty() && m_keys.Find(key, &value)) finding.value = std::string(value);
      finding.message = std::move(message);
      finding.suggestion = std::move(suggestion);
      m_findings->Report(std::move(finding));
    } catch (...) {
    }
  }

  // "key=value" as written.
  std::string Written(std::string_view key) const {
    std::string_view value;
    m_keys.Find(key, &value);
    return std::string(key) + "=" + std::string(value);
  }

  // A number key written without a leading number. Checked in line (most
  // values start with a digit); only a finding is built out of line.
  [[gnu::always_inline]] void CheckNumber(Place place, int32_t used) const {
    std::string_view value;
    if (!On() || !m_keys.Find(place, &value) || value.empty()) return;
    if ((value[0] >= '0' && value[0] <= '9') || ini::StartsWithNumber(value)) {
      // Most numbers are a sign and a few digits.
      bool negative = false;
      int32_t magnitude = 0;
      if (!ini::detail::IsShortInteger(value, &negative, &magnitude)) ReadInPart(place, value);
      return;
    }
    NotANumber(place, used);
  }
  [[gnu::noinline]] void ReadInPart(Place place, std::string_view value) const {
    const std::string_view key = kSoundSectionKeys[place];
    NumberNote note;
    if (DescribeNumberReadInPart(key, value, true, &note)) {
      Add(FindingKind::kNumberReadInPart, key, std::move(note.message), std::move(note.suggestion));
    }
  }

  // A text longer than the module reads of it.
  void CheckLength(std::string_view key, std::string_view written, size_t limit) const {
    if (!On() || written.size() <= limit) return;
    Add(FindingKind::kValueCut, key,
        std::string(key.empty() ? "the section name" : key) + " is " + std::to_string(written.size()) +
            " characters long: the module reads only its first " + std::to_string(limit) + " (up to \"" +
            std::string(written.substr(limit > 12 ? limit - 12 : 0, limit > 12 ? 12 : limit)) + "\")");
  }

  // The texts of the section longer than the module reads of them.
  [[gnu::noinline]] void CheckLengths(const SectionKeys& keys, int32_t numoftokens) const {
    for (Place textKey : {SndSectionKeys::kFile, SndSectionKeys::kNameofflag, SndSectionKeys::kCheckflag,
                          SndSectionKeys::kCheckflaginv, SndSectionKeys::kResetflag, SndSectionKeys::kKey,
                          SndSectionKeys::kKeyparam, SndSectionKeys::kStopfile}) {
      std::string_view value;
      if (keys.Find(textKey, &value)) CheckLength(kSoundSectionKeys[textKey], value, kTextChars);
    }
    keys.ForEachWrittenPair(numoftokens, [&](int64_t n) {
      for (bool token : {true, false}) {
        const std::string_view value = keys.PairText(n, token, std::string_view::npos);
        if (value.size() > kPairTextChars) {
          CheckLength(SndPairKey(static_cast<uint32_t>(n), !token), value, kPairTextChars);
        }
      }
    });
  }

  // A condition whose operator has no number after it, or one read in part
  // (`unread` as ParseCondition gives it, not 0). `pair`: the pair's number
  // (its key "expr<pair>"), 0 for "keyparam".
  [[gnu::noinline]] void ConditionNumber(uint32_t pair, std::string_view condition, size_t unread) const {
    if (!On()) return;
    const std::string key = pair != 0 ? SndPairKey(pair, true) : std::string("keyparam");
    const std::string written = key + "=" + std::string(condition);
    // The number's text as the condition reads it: after the operator, every space removed.
    std::string number;
    const size_t op = condition.find_first_of('&');
    for (size_t at = op; at != std::string_view::npos; at = condition.find('&', at + 1)) {
      const std::string_view name = condition.substr(at + 1, 2);
      if (name != "eq" && name != "gt" && name != "lt") continue;
      for (char c : condition.substr(at + 3)) {
        if (c != ' ') number.push_back(c);
      }
      break;
    }
    if (unread == kNoNumber) {
      Add(FindingKind::kNumberReadInPart, key,
          written + (number.empty() ? " has no number after its operator"
                                    : " has no number after its operator (\"" + number + "\")") +
              ": it compares with 0");
      return;
    }
    char used[32];
    std::snprintf(used, sizeof used, "%g", static_cast<double>(static_cast<float>(ini::ParseLeadingDouble(number))));
    Add(FindingKind::kNumberReadInPart, key,
        written + " compares with " + used + ": \"" + number.substr(number.size() - std::min(unread, number.size())) +
            "\" is not part of the number");
  }

  [[gnu::noinline]] void NotANumber(Place place, int32_t used) const {
    const std::string_view key = kSoundSectionKeys[place];
    Add(FindingKind::kValueNotParsed, key, Written(key) + " is not a number; " + std::to_string(used) + " is used");
  }

  void CheckBool(Place place) const {
    std::string_view value;
    if (!On() || !m_keys.Find(place, &value)) return;
    if (ini::EqualsIgnoringAsciiCase(value, "true") || ini::EqualsIgnoringAsciiCase(value, "false")) return;
    const std::string_view key = kSoundSectionKeys[place];
    Add(FindingKind::kValueNotParsed, key, Written(key) + " is neither true nor false; false is used");
  }

  void CheckList(Place place, std::string_view list) const {
    if (!On() || list.empty()) return;
    const std::string_view key = kSoundSectionKeys[place];
    ForEachListItem(list, [&](std::string_view item) {
      if (ini::TrimBlanks(item).size() == item.size()) return;
      Add(FindingKind::kBlankInList, key,
          "\"" + std::string(item) + "\" in " + std::string(key) + " has blanks around it, which are part of the name");
    });
  }

 private:
  const SndDefinitionFile& m_file;
  const SectionKeys& m_keys;
  std::string_view m_section;
  FindingsSink* m_findings;
};

// The decimal digits of n >= 1 into `digits` (most significant first); their count.
size_t Digits(uint64_t n, char (&digits)[24]) {
  char reversed[24];
  size_t count = 0;
  for (; n > 0; n /= 10) reversed[count++] = static_cast<char>('0' + n % 10);
  for (size_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
  return count;
}

// Whether "token<a>" comes before "token<b>" in byte order.
bool PairKeyBefore(uint32_t a, uint32_t b) {
  char x[24];
  char y[24];
  const size_t nx = Digits(a, x);
  const size_t ny = Digits(b, y);
  return std::string_view(x, nx) < std::string_view(y, ny);
}

}  // namespace

std::string SndPairKey(uint32_t n, bool expression) {
  char digits[24];
  const size_t count = Digits(n, digits);
  return std::string(expression ? "expr" : "token") + std::string(digits, count);
}

namespace {

// The highest pair number up to which every pair is listed, written or not.
constexpr int64_t kListedPairs = 64;

// Pair n of the section, its texts empty where not written.
[[gnu::always_inline]] inline void AddPair(const SectionKeys& keys, int64_t n, SndSectionText* out) {
  SndSectionPair& pair = out->pairs.emplace_back();
  pair.n = static_cast<uint32_t>(n);
  pair.token = keys.PairText(n, true, kPairTextChars);
  pair.expression = keys.PairText(n, false, kPairTextChars);
}

bool ReadSection(const SndDefinitionFile& file, const ini::Index::Section* place, std::string_view section,
                 SndSectionText* out, FindingsSink* findings) {
  const SectionKeys keys(file, place);
  const SectionReport report(file, keys, section, findings);
  out->name = section.substr(0, kSectionNameChars);
  out->file = keys.Text(SndSectionKeys::kFile, kTextChars);
  out->nameofflag = keys.Text(SndSectionKeys::kNameofflag, kTextChars);
  out->checkflag = keys.Text(SndSectionKeys::kCheckflag, kTextChars);
  out->checkflaginv = keys.Text(SndSectionKeys::kCheckflaginv, kTextChars);
  out->resetflag = keys.Text(SndSectionKeys::kResetflag, kTextChars);
  out->key = keys.Text(SndSectionKeys::kKey, kTextChars);
  out->keyparam = keys.Text(SndSectionKeys::kKeyparam, kTextChars);
  out->stopfile = keys.Text(SndSectionKeys::kStopfile, kTextChars);
  out->type = keys.Int(SndSectionKeys::kType, -1);
  out->numoftokens = keys.Int(SndSectionKeys::kNumoftokens, 0);
  out->pairs.clear();
  // The pairs are token1/expr1 to those of "numoftokens", but no further
  // than the highest written (with none written, one empty pair). Pairs not
  // written are empty, and an empty pair adds nothing another one does not
  // (its variable names nothing): a section whose highest pair is above
  // kListedPairs lists the pairs written and, of those not written, the first
  // only, so that no pair number or "numoftokens" makes a section cost more
  // than it writes.
  const int64_t written = keys.HighestPair(out->numoftokens);
  if (out->numoftokens >= 1 && written <= kListedPairs) {
    const int64_t pairs = std::max<int64_t>(1, written);
    out->pairs.reserve(static_cast<size_t>(pairs));
    for (int64_t n = 1; n <= pairs; ++n) AddPair(keys, n, out);
  } else if (out->numoftokens >= 1) {
    int64_t unwritten = 0;  // the first pair not written, below the highest written
    int64_t next = 1;
    size_t count = 0;
    keys.ForEachWrittenPair(out->numoftokens, [&](int64_t n) {
      if (unwritten == 0 && n > next) {
        unwritten = next;
        ++count;
      }
      next = n + 1;
      ++count;
    });
    out->pairs.reserve(count);
    keys.ForEachWrittenPair(out->numoftokens, [&](int64_t n) {
      if (unwritten != 0 && unwritten < n && (out->pairs.empty() || out->pairs.back().n < unwritten)) {
        AddPair(keys, unwritten, out);
      }
      AddPair(keys, n, out);
    });
  }
  // From the tenth on, numbers and the byte order of their keys part.
  if (written >= 10) {
    std::sort(out->pairs.begin(), out->pairs.end(),
              [](const SndSectionPair& a, const SndSectionPair& b) { return PairKeyBefore(a.n, b.n); });
  }
  report.CheckNumber(SndSectionKeys::kType, out->type);
  report.CheckNumber(SndSectionKeys::kNumoftokens, out->numoftokens);
  if (out->file.empty() || out->type == -1 || out->pairs.empty()) {
    const char* why = out->file.empty()   ? "it has no \"file\" (the wave it plays)"
                      : out->type == -1   ? "it has no \"type\" (0 token variables, 1 aircraft variables)"
                                          : "\"numoftokens\" is missing or below 1, so it has no token pair";
    report.Add(FindingKind::kSectionUnusable, std::string_view(),
               std::string("section skipped: ") + why + "; it never plays");
    return false;
  }
  size_t unread = 0;
  for (SndSectionPair& pair : out->pairs) {
    pair.condition = ParseCondition(pair.expression, &unread);
    if (unread != 0 && pair.condition.op != OpNone && !pair.token.empty()) report.ConditionNumber(pair.n, pair.expression, unread);
  }
  out->playflag = keys.Bool(SndSectionKeys::kPlayflag);
  out->play = keys.Int(SndSectionKeys::kPlay, 0);
  out->external = keys.Bool(SndSectionKeys::kExternal);
  out->logic = keys.Bool(SndSectionKeys::kLogic);
  out->volume = keys.Int(SndSectionKeys::kVolume, 0);
  out->loop = keys.Bool(SndSectionKeys::kLoop);
  if (!report.On()) return true;

  for (Place key : {SndSectionKeys::kPlayflag, SndSectionKeys::kExternal, SndSectionKeys::kLogic, SndSectionKeys::kLoop}) report.CheckBool(key);
  report.CheckNumber(SndSectionKeys::kPlay, out->play);
  report.CheckNumber(SndSectionKeys::kVolume, out->volume);
  if (written < out->numoftokens && written > 0) {
    report.Add(FindingKind::kTooFewPairs, "numoftokens",
               "numoftokens=" + std::to_string(out->numoftokens) + " but the pairs written end at token" +
                   std::to_string(written) + "; the rest are empty");
  }
  if (out->type != 0 && out->type != 1) {
    report.Add(FindingKind::kNeverPlays, "type",
               report.Written("type") + " is neither 0 (token variables) nor 1 (aircraft variables): never plays");
  }
  // 0 plays, 1 plays unless playing, 2 restarts, 3 only sets the level (and
  // writes the flags); any other mode does what 3 does.
  if (out->play < 0 || out->play > 3) {
    report.Add(FindingKind::kNeverPlays, "play",
               report.Written("play") +
                   " is not a play mode (0 play, 1 unless playing, 2 restart, 3 level only): the wave never "
                   "plays; when the conditions hold it only sets the wave's level and writes the flags");
  }
  if (out->volume < -10000 || out->volume > 0) {
    report.Add(FindingKind::kOutOfRange, "volume",
               report.Written("volume") + " is outside -10000 (silence) to 0 (full level)");
  }
  // Conditions without operator: what they do depends on the names resolved (SndTrapReview).
  const SndCondition keyCondition = out->key.empty() ? SndCondition() : ParseCondition(out->keyparam, &unread);
  if (!out->key.empty() && !out->keyparam.empty() && keyCondition.op != OpNone && unread != 0) {
    report.ConditionNumber(0, out->keyparam, unread);
  }
  report.CheckLength(std::string_view(), section, kSectionNameChars);
  // Only a file with a value beyond the shortest limit can have one cut.
  if (file.LongestValue() > kPairTextChars) report.CheckLengths(keys, out->numoftokens);
  report.CheckList(SndSectionKeys::kNameofflag, out->nameofflag);
  report.CheckList(SndSectionKeys::kCheckflag, out->checkflag);
  report.CheckList(SndSectionKeys::kCheckflaginv, out->checkflaginv);
  report.CheckList(SndSectionKeys::kResetflag, out->resetflag);
  report.CheckList(SndSectionKeys::kStopfile, out->stopfile);
  return true;
}

}  // namespace

bool ReadSoundSection(const SndDefinitionFile& file, std::string_view section, SndSectionText* out,
                      FindingsSink* findings) {
  return ReadSection(file, file.FindSection(section), section, out, findings);
}

bool ReadSoundSection(const SndDefinitionFile& file, const ini::Index::Section& section, SndSectionText* out,
                      FindingsSink* findings) {
  // A repeated name reads the first section of the name, as the lookups by name do.
  const ini::Index::Section* first = section.repeated ? file.FindSection(section.name) : &section;
  return ReadSection(file, first, section.name, out, findings);
}
