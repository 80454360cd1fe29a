// The keys the sound reader reads, gathered per section in the pass that
// indexes the definition file (ini::Index::SectionsOnly): for each section the
// first line of each key of kSoundSectionKeys and of each pair key
// "token<n>"/"expr<n>", names in any letter case. Every other key line is
// passed over, so reading a section later costs no search of its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zentasys/frame/IniText.h"

// The keys a section of the definition file is read by, in any letter case
// (any other key of a section is ignored), and the prefixes of its pair keys
// "token<n>" and "expr<n>".
inline constexpr std::string_view kSoundSectionKeys[] = {
    "file",     "type", "numoftokens", "play",     "volume",     "logic",     "loop",         "external",
    "playflag", "key",  "keyparam",    "stopfile", "nameofflag", "checkflag", "checkflaginv", "resetflag"};
inline constexpr size_t kSoundSectionKeyCount = sizeof(kSoundSectionKeys) / sizeof(kSoundSectionKeys[0]);
inline constexpr std::string_view kSoundPairPrefixes[2] = {"token", "expr"};

class SndSectionKeys {
 public:
  // Places in kSoundSectionKeys.
  enum Place : uint8_t {
    kFile, kType, kNumoftokens, kPlay, kVolume, kLogic, kLoop, kExternal, kPlayflag, kKey,
    kKeyparam, kStopfile, kNameofflag, kCheckflag, kCheckflaginv, kResetflag, kPlaces
  };

  // A key line kept: its value (trimmed and unquoted, a view of the file's
  // text) and its line number.
  struct Kept {
    std::string_view value;
    uint32_t line = 0;
  };

 private:
  // Pairs 1 to kDirectPairs have slots of their own; higher ones (rare) are
  // listed by number.
  static constexpr int64_t kDirectPairs = 8;
  // A reference to a kept line: 0 when none, else 1 + its place in m_kept.
  using Ref = uint32_t;
  struct Slots {
    Ref known[kPlaces];
    Ref pairs[kDirectPairs][2];  // [n - 1][0 token, 1 expr]
    uint32_t firstExtra;
    uint32_t extraCount;
  };
  struct ExtraPair {
    int64_t n;
    bool token;
    Ref kept;
    std::string_view name;
  };

 public:
  // Indexes `text` (its sections only) and keeps each section's keys, in
  // one pass; the views point into `text`.
  ini::Index Gather(std::string_view text);

  // The keys of one section.
  class Section {
   public:
    const Kept* Known(Place place) const {
      return m_slots != nullptr && m_slots->known[place] != 0 ? &m_kept[m_slots->known[place] - 1] : nullptr;
    }
    // "token<n>" (`token`) or "expr<n>"; null when the section does not write it.
    const Kept* Pair(int64_t n, bool token) const {
      if (m_slots == nullptr || n < 1) return nullptr;
      if (n > kDirectPairs) return ListedPair(n, token);
      const Ref ref = m_slots->pairs[n - 1][token ? 0 : 1];
      return ref != 0 ? &m_kept[ref - 1] : nullptr;
    }
    // The highest n, at most `limit`, of the section's pair keys; 0 for none.
    int64_t HighestPair(int64_t limit) const;
    // `use(n)` for each n from 1 to `limit` that a pair key ("token<n>" or
    // "expr<n>") of the section has, in increasing order.
    template <typename Use>
    void ForEachWrittenPair(int64_t limit, Use use) const {
      if (m_slots == nullptr) return;
      for (int64_t n = 1; n <= limit && n <= kDirectPairs; ++n) {
        if (m_slots->pairs[n - 1][0] != 0 || m_slots->pairs[n - 1][1] != 0) use(n);
      }
      if (limit <= kDirectPairs) return;
      int64_t last = 0;
      const ExtraPair* const begin = m_keys->m_extra.data() + m_slots->firstExtra;
      for (const ExtraPair* at = begin; at != begin + m_slots->extraCount && at->n <= limit; ++at) {
        if (at->n != last) use(at->n);
        last = at->n;
      }
    }
    // A key of kSoundSectionKeys or a pair key by its name in any letter
    // case ("file", "token3"); null for any other name.
    const Kept* ByName(std::string_view name) const;

   private:
    friend class SndSectionKeys;
    const Kept* ListedPair(int64_t n, bool token) const;
    const SndSectionKeys* m_keys = nullptr;
    const Slots* m_slots = nullptr;
    const Kept* m_kept = nullptr;
  };
  // The keys the reader reads written again in a section (the first line of
  // a name is the one read), in no particular order.
  const std::vector<ini::RepeatedKey>& Repeats() const { return m_repeats; }
  // The size of the longest value kept.
  size_t LongestValue() const { return m_longest; }

  Section Of(uint32_t section) const {
    Section keys;
    if (section < m_slots.size()) {
      keys.m_keys = this;
      keys.m_slots = &m_slots[section];
      keys.m_kept = m_kept.data();
    }
    return keys;
  }

 private:
  static bool Before(const ExtraPair& a, const ExtraPair& b) { return a.n != b.n ? a.n < b.n : a.token && !b.token; }
  const Kept* At(Ref ref) const { return ref != 0 ? &m_kept[ref - 1] : nullptr; }
  void Take(uint32_t section, const ini::Index::Key& key);
  Ref Keep(const ini::Index::Key& key);
  void Finish(size_t sections);
  [[gnu::noinline]] void NoteRepeat(uint32_t section, const ini::Index::Key& key, Ref first);

  std::vector<Slots> m_slots;  // by section; a section without key lines may have none
  std::vector<Kept> m_kept;
  std::vector<ExtraPair> m_extra;  // each section's together, by number once finished
  std::vector<ini::RepeatedKey> m_repeats;
  size_t m_longest = 0;
  uint32_t m_section = UINT32_MAX;  // the section Take last saw
  Ref m_keptCount = 0;               // m_kept's size, kept apart to spare a division per line
};
