// Many keys set in an INI text in one pass over it, with the edit rules of
// ini::SetValue (IniText.h) applied as if each key were set in turn: an
// existing key line rewritten as name=value (the file's spelling of the name,
// the line's own ending), a missing key inserted after its section's last key
// line in the order the keys were set, a missing section appended at the end
// (after a blank line when the last line is not blank); lines added end as the
// text's first line does (CRLF for a text without one). A key set twice keeps
// the spelling it was first set with and the last value. Every other byte is
// kept. (In a text that mixes lone CR endings with LF ones, a CR and the LF
// after it read as one ending, so keys set one by one can join an empty line
// into the ending of one they added; the batch may place such a join apart
// from where they would, with the same keys and values.)
//
// Only the header lines of the sections not edited are read (IniSection.h),
// so the pass costs little more than the copy of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zentasys/frame/IniText.h"

namespace ini {

class KeyEdits {
 public:
  // Collects `key=value` for the first section called `section`: kChanged
  // when taken, kRefused (nothing collected) for what SetValue refuses.
  EditResult Set(std::string_view section, std::string_view key, std::string_view value);
  bool Empty() const { return m_sections.empty(); }
  // `text` with every collected edit in `*out`: kChanged, or kUnchanged
  // (`*out` untouched) when every key already holds its line. The collected
  // edits stay; Clear drops them.
  EditResult Apply(std::string_view text, std::string* out) const;
  void Clear() { m_sections.clear(); }

 private:
  struct Key {
    std::string name;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Key> keys;  // in the order first set
  };
  std::vector<Section> m_sections;  // in the order first set
};

}  // namespace ini
