#include "zentasys/sound/SndSectionKeys.h"

#include <algorithm>
#include <cstring>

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
static_assert(SndSectionKeys::kPlaces == kSectionKeyCount, "one place per key");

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
  if (name.size() - 1 >= kLongestKey) return kSectionKeyCount;  // empty or longer than any key
  // Any byte picks a cell; IsLetterKey then tells a letter of either case
  // from every other byte.
  const size_t place = kKeysByLengthAndLetter.at[name.size()][name[0] & 31];
  return place != kSectionKeyCount && IsLetterKey(name.data(), kSoundSectionKeys[place]) ? place : kSectionKeyCount;
}

}  // namespace

ini::Index SndSectionKeys::Gather(std::string_view text) {
  // Guesses from the text's size (a key line of a typical file takes some 12
  // to 16 bytes, a section some 200) spare most growth by copies.
  m_slots.reserve(text.size() / 128 + 1);
  m_kept.reserve(text.size() / 12 + 1);
  ini::Index index = ini::Index::SectionsOnly(text, [this](uint32_t section, const ini::Index::Key& key) {
    Take(section, key);
  });
  Finish(index.Sections().size());
  return index;
}

[[gnu::always_inline]] inline SndSectionKeys::Ref SndSectionKeys::Keep(const ini::Index::Key& key) {
  m_kept.push_back(Kept{key.value, key.line});
  if (key.value.size() > m_longest) m_longest = key.value.size();
  return ++m_keptCount;
}

[[gnu::always_inline]] inline void SndSectionKeys::Take(uint32_t section, const ini::Index::Key& key) {
  if (section != m_section) {
    // A new section: its slots (the lines of one section come together).
    while (section >= m_slots.size()) m_slots.emplace_back();
    m_section = section;
  }
  Slots& slots = m_slots[section];
  const size_t known = SectionKeyIndex(key.name);
  if (known != kSectionKeyCount) {
    if (slots.known[known] == 0) {
      slots.known[known] = Keep(key);
    } else {
      NoteRepeat(section, key, slots.known[known]);
    }
    return;
  }
  int64_t n = 0;
  bool token = false;
  if (!PairName(key.name, &n, &token)) return;
  if (n <= kDirectPairs) {
    Ref& slot = slots.pairs[n - 1][token ? 0 : 1];
    if (slot == 0) {
      slot = Keep(key);
    } else {
      NoteRepeat(section, key, slot);
    }
    return;
  }
  if (slots.extraCount == 0) slots.firstExtra = static_cast<uint32_t>(m_extra.size());
  m_extra.push_back(ExtraPair{n, token, Keep(key), key.name});
  ++slots.extraCount;
}

void SndSectionKeys::NoteRepeat(uint32_t section, const ini::Index::Key& key, Ref first) {
  m_repeats.push_back(ini::RepeatedKey{section, key.name, key.value, key.line, m_kept[first - 1].line});
}

void SndSectionKeys::Finish(size_t sections) {
  m_slots.resize(sections);
  // By number, token before expr, file order among equals: the first line of
  // a name comes first.
  for (size_t at = 0; at < m_slots.size(); ++at) {
    const Slots& slots = m_slots[at];
    if (slots.extraCount < 2) continue;
    const auto begin = m_extra.begin() + slots.firstExtra;
    std::stable_sort(begin, begin + slots.extraCount, Before);
    for (auto pair = begin + 1, first = begin; pair != begin + slots.extraCount; ++pair) {
      if (pair->n != first->n || pair->token != first->token) {
        first = pair;
        continue;
      }
      const Kept& kept = m_kept[pair->kept - 1];
      m_repeats.push_back(
          ini::RepeatedKey{static_cast<uint32_t>(at), pair->name, kept.value, kept.line, m_kept[first->kept - 1].line});
    }
  }
}

const SndSectionKeys::Kept* SndSectionKeys::Section::ListedPair(int64_t n, bool token) const {
  const auto begin = m_keys->m_extra.begin() + m_slots->firstExtra;
  const auto end = begin + m_slots->extraCount;
  const ExtraPair wanted{n, token, 0, std::string_view()};
  const auto at = std::lower_bound(begin, end, wanted, Before);
  return at != end && at->n == n && at->token == token ? m_keys->At(at->kept) : nullptr;
}

int64_t SndSectionKeys::Section::HighestPair(int64_t limit) const {
  if (m_slots == nullptr || limit < 1) return 0;
  const Slots& slots = *m_slots;
  int64_t highest = 0;
  if (limit > kDirectPairs) {
    const auto begin = m_keys->m_extra.begin() + slots.firstExtra;
    for (auto at = begin; at != begin + slots.extraCount && at->n <= limit; ++at) highest = at->n;
    if (highest != 0) return highest;
  }
  for (int64_t n = std::min(limit, kDirectPairs); n >= 1; --n) {
    if (slots.pairs[n - 1][0] != 0 || slots.pairs[n - 1][1] != 0) return n;
  }
  return 0;
}

const SndSectionKeys::Kept* SndSectionKeys::Section::ByName(std::string_view name) const {
  const size_t known = SectionKeyIndex(name);
  if (known != kSectionKeyCount) return Known(static_cast<Place>(known));
  int64_t n = 0;
  bool token = false;
  return PairName(name, &n, &token) ? Pair(n, token) : nullptr;
}
