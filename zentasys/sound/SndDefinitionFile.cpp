#include "zentasys/sound/SndDefinitionFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/FileStore.h"
#include "zentasys/frame/IniText.h"
#include "zentasys/sound/SndCondition.h"
#include "zentasys/sound/SndEntry.h"

namespace {

constexpr size_t kTextChars = 263;
constexpr size_t kPairTextChars = 255;
constexpr size_t kSectionNameChars = 255;

}  // namespace

SndDefinitionFile::SndDefinitionFile(std::string text, std::string path)
    : m_text(std::make_shared<const std::string>(std::move(text))),
      m_path(std::move(path)),
      m_index(*m_text, ini::Index::KeyLookup::kScan) {
  m_names.reserve(m_index.Sections().size());
  for (const ini::Index::Section& section : m_index.Sections()) m_names.push_back(section.name);
}

SndDefinitionFile SndDefinitionFile::Read(const char* hostPath, platform::FileReadStatus* status) {
  std::string text;
  platform::FileReadStatus read = platform::FileReadStatus::kMissing;
  if (hostPath != nullptr) read = platform::ReadWholeFile(hostPath, &text);
  if (read != platform::FileReadStatus::kRead) text.clear();
  if (status != nullptr) *status = read;
  return SndDefinitionFile(std::move(text), hostPath != nullptr ? hostPath : "");
}

bool SndDefinitionFile::Find(std::string_view section, std::string_view key, std::string_view* value) const {
  const ini::Index::Key* found = m_index.Find(section, key);
  if (found == nullptr) return false;
  *value = found->value;
  return true;
}

uint32_t SndDefinitionFile::Line(std::string_view section, std::string_view key) const {
  if (!key.empty()) {
    if (const ini::Index::Key* found = m_index.Find(section, key)) return found->line;
  }
  const ini::Index::Section* place = m_index.FindSection(section);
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

// Whether the first lower.size() bytes of `name` are `lower` (lower-case
// ASCII letters only) in any letter case: for a letter, c | 0x20 is its lower
// case, and no other byte gives a lower-case letter so. Compared four or
// eight bytes at a time, the last word overlapping the first.
template <typename Word>
Word LoadWord(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}
inline bool IsLetterKey(const char* name, std::string_view lower) {
  const size_t n = lower.size();
  if (n >= 8) {
    constexpr uint64_t kLower = 0x2020202020202020ull;
    return (LoadWord<uint64_t>(name) | kLower) == LoadWord<uint64_t>(lower.data()) &&
           (LoadWord<uint64_t>(name + n - 8) | kLower) == LoadWord<uint64_t>(lower.data() + n - 8);
  }
  if (n >= 4) {
    constexpr uint32_t kLower = 0x20202020u;
    return (LoadWord<uint32_t>(name) | kLower) == LoadWord<uint32_t>(lower.data()) &&
           (LoadWord<uint32_t>(name + n - 4) | kLower) == LoadWord<uint32_t>(lower.data() + n - 4);
  }
  for (size_t i = 0; i < n; ++i) {
    if ((name[i] | 0x20) != lower[i]) return false;
  }
  return true;
}

// "token<n>" or "expr<n>" (any letter case) with n in decimal digits, the
// first of them 1 to 9, at most ten: the names the pairs are looked up by.
// False for any other name.
[[gnu::always_inline]] inline bool PairName(std::string_view name, int64_t* n, bool* token) {
  std::string_view digits;
  const std::string_view tokenPrefix = kSoundPairPrefixes[0];
  const std::string_view exprPrefix = kSoundPairPrefixes[1];
  if (name.size() > tokenPrefix.size() && IsLetterKey(name.data(), tokenPrefix)) {
    digits = name.substr(tokenPrefix.size());
    *token = true;
  } else if (name.size() > exprPrefix.size() && IsLetterKey(name.data(), exprPrefix)) {
    digits = name.substr(exprPrefix.size());
    *token = false;
  } else {
    return false;
  }
  if (digits.size() > 10 || digits[0] < '1' || digits[0] > '9') return false;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *n = value;
  return true;
}

constexpr size_t kSectionKeyCount = kSoundSectionKeyCount;

// Places in kSoundSectionKeys, for the reader's own lookups.
enum SectionKey : size_t {
  kFile, kType, kNumoftokens, kPlay, kVolume, kLogic, kLoop, kExternal, kPlayflag, kKey,
  kKeyparam, kStopfile, kNameofflag, kCheckflag, kCheckflaginv, kResetflag,
};
static_assert(kResetflag + 1 == kSectionKeyCount, "one place per key");

// The place of each key by its length and first letter, which together tell
// every listed key apart: a line's name is compared with one listed key at
// most. kSectionKeyCount where no key has that length and letter.
constexpr size_t kLongestKey = 12;
struct KeysByLengthAndLetter {
  uint8_t at[kLongestKey + 1][32];
};
constexpr KeysByLengthAndLetter MakeKeysByLengthAndLetter() {
  KeysByLengthAndLetter table{};
  for (auto& length : table.at) {
    for (uint8_t& place : length) place = static_cast<uint8_t>(kSectionKeyCount);
  }
  for (size_t i = 0; i < kSectionKeyCount; ++i) {
    table.at[kSoundSectionKeys[i].size()][kSoundSectionKeys[i][0] & 31] = static_cast<uint8_t>(i);
  }
  return table;
}
constexpr KeysByLengthAndLetter kKeysByLengthAndLetter = MakeKeysByLengthAndLetter();
static_assert([] {
  for (size_t i = 0; i < kSectionKeyCount; ++i) {
    const std::string_view key = kSoundSectionKeys[i];
    if (key.empty() || key.size() > kLongestKey) return false;
    for (char c : key) {
      if (c < 'a' || c > 'z') return false;
    }
    if (kKeysByLengthAndLetter.at[key.size()][key[0] & 31] != i) return false;  // no two keys share both
  }
  return true;
}(), "every key is lower-case letters (IsLetterKey) with a place of its own by length and first letter");

// The place of `name` in kSoundSectionKeys (any letter case), or kSectionKeyCount.
[[gnu::always_inline]] inline size_t SectionKeyIndex(std::string_view name) {
  if (name.empty() || name.size() > kLongestKey) return kSectionKeyCount;
  const char first = static_cast<char>(name[0] | 0x20);  // a letter in lower case
  if (first < 'a' || first > 'z') return kSectionKeyCount;
  const size_t place = kKeysByLengthAndLetter.at[name.size()][first & 31];
  return place != kSectionKeyCount && IsLetterKey(name.data(), kSoundSectionKeys[place]) ? place : kSectionKeyCount;
}

// The keys of the first section of one name, in one pass over its lines: the
// first line of each key the reader asks for (as SndDefinitionFile's lookups
// find it) and every pair key, so that reading a section costs time in
// proportion to its lines.
class SectionKeys {
 public:
  // `place`: the first section of the name (FindSection's), or null.
  SectionKeys(const SndDefinitionFile& file, const ini::Index::Section* place) : m_place(place) {
    if (m_place == nullptr) return;
    const std::vector<ini::Index::Key>& keys = file.Lines().Keys();
    for (uint32_t k = m_place->firstKey; k < m_place->firstKey + m_place->keyCount; ++k) {
      const ini::Index::Key& key = keys[k];
      const size_t known = SectionKeyIndex(key.name);
      if (known != kSectionKeyCount) {
        if (m_known[known] == nullptr) m_known[known] = &key;
        continue;
      }
      Pair pair{0, false, &key};
      if (PairName(key.name, &pair.n, &pair.token)) AddPair(pair);
    }
    // By number, token before expr, file order among equals: the first of a
    // name comes first. A section holds few pairs, mostly in order already:
    // an insertion sort (stable) without the buffer stable_sort would take.
    for (size_t i = 1; i < m_pairCount; ++i) {
      const Pair pair = m_pairs[i];
      size_t hole = i;
      for (; hole > 0 && Before(pair, m_pairs[hole - 1]); --hole) m_pairs[hole] = m_pairs[hole - 1];
      m_pairs[hole] = pair;
    }
  }

  // The highest n, at most `limit`, of the pair keys ("token<n>" or "expr<n>"); 0 for none.
  int64_t HighestPair(int64_t limit) const {
    int64_t highest = 0;
    for (const Pair* pair = m_pairs; pair != m_pairs + m_pairCount; ++pair) {
      if (pair->n > limit) break;
      highest = pair->n;
    }
    return highest;
  }

  // The reader's own lookups, by place in kSoundSectionKeys.
  bool Find(SectionKey key, std::string_view* value) const {
    if (m_known[key] == nullptr) return false;
    *value = m_known[key]->value;
    return true;
  }
  std::string_view Text(SectionKey key, size_t maxChars) const {
    const ini::Index::Key* found = m_known[key];
    return found != nullptr ? found->value.substr(0, maxChars) : std::string_view();
  }
  int32_t Int(SectionKey key, int32_t defaultValue) const {
    std::string_view value;
    if (!Find(key, &value) || value.empty()) return defaultValue;
    return ini::ParseLeadingInt(value);
  }
  bool Bool(SectionKey key) const {
    std::string_view value;
    return Find(key, &value) && ini::EqualsIgnoringAsciiCase(value, "true");
  }

  // The texts of "token<n>" and "expr<n>" (empty where not written) for n
  // from 1 to `count` in turn, found in one pass over the sorted pairs.
  template <typename Use>
  void ForEachPairText(int64_t count, size_t maxChars, Use use) const {
    const Pair* at = m_pairs;
    const Pair* const end = m_pairs + m_pairCount;
    // The first pair not before (n, token), as PairKey's search finds it.
    const auto text = [&](int64_t n, bool token) {
      const Pair wanted{n, token, nullptr};
      while (at != end && Before(*at, wanted)) ++at;
      return at != end && at->n == n && at->token == token ? at->key->value.substr(0, maxChars) : std::string_view();
    };
    for (int64_t n = 1; n <= count; ++n) {
      const std::string_view token = text(n, true);
      use(n, token, text(n, false));
    }
  }

  // By name: for findings, which name their key.
  bool Find(std::string_view key, std::string_view* value) const {
    const ini::Index::Key* found = Key(key);
    if (found == nullptr) return false;
    *value = found->value;
    return true;
  }
  // As SndDefinitionFile::Line.
  uint32_t Line(std::string_view key) const {
    if (m_place == nullptr) return 0;
    if (const ini::Index::Key* found = Key(key)) return found->line;
    return m_place->line;
  }

 private:
  struct Pair {
    int64_t n;
    bool token;  // "token<n>", else "expr<n>"
    const ini::Index::Key* key;
  };

  // Only the keys the reader asks for: those of kSoundSectionKeys and the pair keys.
  const ini::Index::Key* Key(std::string_view name) const {
    const size_t known = SectionKeyIndex(name);
    if (known != kSectionKeyCount) return m_known[known];
    Pair wanted{0, false, nullptr};
    if (!PairName(name, &wanted.n, &wanted.token)) return nullptr;
    return PairKey(wanted.n, wanted.token);
  }

  const ini::Index::Key* PairKey(int64_t n, bool token) const {
    const Pair wanted{n, token, nullptr};
    const Pair* const end = m_pairs + m_pairCount;
    const Pair* const begin = m_pairs;
    const Pair* const at = std::lower_bound(begin, end, wanted, Before);
    return at != end && at->n == wanted.n && at->token == wanted.token ? at->key : nullptr;
  }

  SectionKeys(const SectionKeys&) = delete;
  SectionKeys& operator=(const SectionKeys&) = delete;

  static bool Before(const Pair& a, const Pair& b) { return a.n != b.n ? a.n < b.n : a.token && !b.token; }

  const ini::Index::Section* m_place;
  const ini::Index::Key* m_known[kSectionKeyCount] = {};
  // A section's pairs, the first kInlinePairs held without an allocation.
  void AddPair(const Pair& pair) {
    if (m_pairs == m_inline && m_pairCount < kInlinePairs) {
      m_inline[m_pairCount++] = pair;
      return;
    }
    if (m_pairs == m_inline) m_more.assign(m_inline, m_inline + m_pairCount);
    m_more.push_back(pair);
    m_pairs = m_more.data();
    m_pairCount = m_more.size();
  }

  static constexpr size_t kInlinePairs = 8;
  Pair m_inline[kInlinePairs] = {};
  std::vector<Pair> m_more;  // every pair, once they do not fit inline
  Pair* m_pairs = m_inline;
  size_t m_pairCount = 0;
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
  void CheckNumber(SectionKey place, int32_t used) const {
    std::string_view value;
    if (!On() || !m_keys.Find(place, &value) || value.empty()) return;
    if ((value[0] >= '0' && value[0] <= '9') || ini::StartsWithNumber(value)) return;
    NotANumber(place, used);
  }
  [[gnu::noinline]] void NotANumber(SectionKey place, int32_t used) const {
    const std::string_view key = kSoundSectionKeys[place];
    Add(FindingKind::kValueNotParsed, key, Written(key) + " is not a number; " + std::to_string(used) + " is used");
  }

  void CheckBool(SectionKey place) const {
    std::string_view value;
    if (!On() || !m_keys.Find(place, &value)) return;
    if (ini::EqualsIgnoringAsciiCase(value, "true") || ini::EqualsIgnoringAsciiCase(value, "false")) return;
    const std::string_view key = kSoundSectionKeys[place];
    Add(FindingKind::kValueNotParsed, key, Written(key) + " is neither true nor false; false is used");
  }

  void CheckList(SectionKey place, std::string_view list) const {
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

bool ReadSection(const SndDefinitionFile& file, const ini::Index::Section* place, std::string_view section,
                 SndSectionText* out, FindingsSink* findings) {
  const SectionKeys keys(file, place);
  const SectionReport report(file, keys, section, findings);
  out->name = section.substr(0, kSectionNameChars);
  out->file = keys.Text(kFile, kTextChars);
  out->nameofflag = keys.Text(kNameofflag, kTextChars);
  out->checkflag = keys.Text(kCheckflag, kTextChars);
  out->checkflaginv = keys.Text(kCheckflaginv, kTextChars);
  out->resetflag = keys.Text(kResetflag, kTextChars);
  out->key = keys.Text(kKey, kTextChars);
  out->keyparam = keys.Text(kKeyparam, kTextChars);
  out->stopfile = keys.Text(kStopfile, kTextChars);
  out->type = keys.Int(kType, -1);
  out->numoftokens = keys.Int(kNumoftokens, 0);
  out->pairs.clear();
  // Pairs not written are empty, and empty pairs add nothing a first one does
  // not: only the pairs up to the highest one written are read.
  const int64_t written = keys.HighestPair(out->numoftokens);
  const int64_t pairs = out->numoftokens < 1 ? 0 : std::max<int64_t>(1, written);
  out->pairs.reserve(static_cast<size_t>(pairs));
  keys.ForEachPairText(pairs, kPairTextChars, [out](int64_t n, std::string_view token, std::string_view expression) {
    SndSectionPair& pair = out->pairs.emplace_back();
    pair.n = static_cast<uint32_t>(n);
    pair.token = token;
    pair.expression = expression;
  });
  // From the tenth on, numbers and the byte order of their keys part.
  if (pairs >= 10) {
    std::sort(out->pairs.begin(), out->pairs.end(),
              [](const SndSectionPair& a, const SndSectionPair& b) { return PairKeyBefore(a.n, b.n); });
  }
  report.CheckNumber(kType, out->type);
  report.CheckNumber(kNumoftokens, out->numoftokens);
  if (out->file.empty() || out->type == -1 || out->pairs.empty()) {
    const char* why = out->file.empty()   ? "it has no \"file\" (the wave it plays)"
                      : out->type == -1   ? "it has no \"type\" (0 token variables, 1 aircraft variables)"
                                          : "\"numoftokens\" is missing or below 1, so it has no token pair";
    report.Add(FindingKind::kSectionUnusable, std::string_view(),
               std::string("section skipped: ") + why + "; it never plays");
    return false;
  }
  for (SndSectionPair& pair : out->pairs) pair.condition = ParseCondition(pair.expression);
  out->playflag = keys.Bool(kPlayflag);
  out->play = keys.Int(kPlay, 0);
  out->external = keys.Bool(kExternal);
  out->logic = keys.Bool(kLogic);
  out->volume = keys.Int(kVolume, 0);
  out->loop = keys.Bool(kLoop);
  if (!report.On()) return true;

  for (SectionKey key : {kPlayflag, kExternal, kLogic, kLoop}) report.CheckBool(key);
  report.CheckNumber(kPlay, out->play);
  report.CheckNumber(kVolume, out->volume);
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
  if (!out->logic) {
    for (const SndSectionPair& pair : out->pairs) {
      if (pair.token.empty() || pair.condition.op != OpNone) continue;
      const std::string exprKey = SndPairKey(pair.n, true);
      report.Add(FindingKind::kNeverPlays, keys.Line(exprKey) != 0 ? exprKey : SndPairKey(pair.n),
                 exprKey + "=" + std::string(pair.expression) +
                     " has no &eq, &gt or &lt (lower case) before its number: the condition never holds, so the "
                     "sound never plays");
    }
  }
  if (!out->key.empty() && !out->keyparam.empty() && ParseCondition(out->keyparam).op == OpNone) {
    report.Add(FindingKind::kNeverPlays, "keyparam",
               report.Written("keyparam") + " has no &eq, &gt or &lt (lower case): the key never arms, so the "
                                            "sound never plays");
  }
  report.CheckList(kNameofflag, out->nameofflag);
  report.CheckList(kCheckflag, out->checkflag);
  report.CheckList(kCheckflaginv, out->checkflaginv);
  report.CheckList(kResetflag, out->resetflag);
  report.CheckList(kStopfile, out->stopfile);
  return true;
}

}  // namespace

bool ReadSoundSection(const SndDefinitionFile& file, std::string_view section, SndSectionText* out,
                      FindingsSink* findings) {
  return ReadSection(file, file.Lines().FindSection(section), section, out, findings);
}

bool ReadSoundSection(const SndDefinitionFile& file, const ini::Index::Section& section, SndSectionText* out,
                      FindingsSink* findings) {
  // A repeated name reads the first section of the name, as the lookups by name do.
  const ini::Index::Section* first = section.repeated ? file.Lines().FindSection(section.name) : &section;
  return ReadSection(file, first, section.name, out, findings);
}
