/*
 * Edits INI text held in memory while copying the parts it does not touch byte for byte.
 * KeyEdits::Set checks and collects the wanted values by section; KeyEdits::Apply then walks the
 * text's section headers once, rewrites matching key lines, adds absent keys after the section's
 * last key line and appends absent sections at the end. SetValue and SetValueInPlace run the same
 * two steps for a single key. Names match without regard to ASCII case, and the caller's string is
 * replaced only when something changed.
 */
#include "zentasys/frame/IniEdits.h"

#include "zentasys/frame/IniLines.h"
#include "zentasys/frame/IniSection.h"

namespace ini {
namespace {

using detail::kUtf8Mark;

// The ending that added lines use, taken from the first break in the text: "a\r\nb\n" gives CR LF,
// a text without a break gives CR LF too. A CR counts as a lone ending when no LF follows it.
std::string_view FirstLineEnding(std::string_view text) {
  const size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\r\n";
  if (text[at] == '\n') return "\n";
  return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A key line of a section, positions in the whole text.
struct KeyLine {
  size_t begin = 0;
  // The content stops before the line break and `end` lies after it, so the two are equal on a
  // last line without an ending.
  size_t contentEnd = 0;
  size_t end = 0;
  std::string_view name;
};

// Calls `onKey(line)` for each key line of the section whose lines are
// text[bodyBegin, end).
template <typename OnKey>
void ForEachKeyLine(std::string_view text, size_t bodyBegin, size_t end, OnKey&& onKey) {
  const std::string_view body = text.substr(bodyBegin, end - bodyBegin);
  detail::LineReader reader(body);
  detail::Line line;
  bool first = true;
  while (reader.Next(&line)) {
    // The reader counts from the start of the body; adding bodyBegin makes its positions valid in
    // the whole text, which Apply copies from.
    KeyLine key{bodyBegin + line.begin, bodyBegin + line.contentEnd, bodyBegin + line.end, line.name};
    if (first && bodyBegin != 0 && body.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
      // Three bytes like a byte-order mark are text here, not a mark: the
      // line is a key line when it holds '=', its name starting with them.
      first = false;
      const std::string_view content = text.substr(key.begin, key.contentEnd - key.begin);
      const size_t equals = content.find('=');
      if (equals == std::string_view::npos) continue;
      key.name = TrimBlanks(content.substr(0, equals));
      onKey(key);
      continue;
    }
    first = false;
    if (line.kind == detail::LineKind::kKey) onKey(key);
  }
}

// The last line of `text` (not empty): where its content begins and ends,
// and whether it has a line ending.
void LastLine(std::string_view text, size_t* contentBegin, size_t* contentEnd, bool* ended) {
  size_t end = text.size();
  *ended = true;
  if (text[end - 1] == '\n') {
    end -= (end >= 2 && text[end - 2] == '\r') ? 2 : 1;
  } else if (text[end - 1] == '\r') {
    end -= 1;
  } else {
    *ended = false;
  }
  size_t begin = end;
  while (begin > 0 && text[begin - 1] != '\n' && text[begin - 1] != '\r') --begin;
  // A byte-order mark is not content: a text of nothing but the mark gives contentBegin ==
  // contentEnd, which Apply takes as a blank line.
  if (begin == 0 && text.substr(0, kUtf8Mark.size()) == kUtf8Mark) begin = kUtf8Mark.size();
  *contentBegin = begin;
  *contentEnd = end;
}

void AppendKey(std::string* out, std::string_view name, std::string_view value, std::string_view eol) {
  out->append(name).append("=").append(value).append(eol);
}

}  // namespace

// Checks everything before storing, so a refused call leaves the collected edits as they were. A
// key starting with ';' or '[' or holding '=' would not read back as the same key, and a line
// break would split the line. Section and key lose their outer blanks; the value is kept as given.
EditResult KeyEdits::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (section.empty() || key.empty()) return EditResult::kRefused;
  if (key.front() == ';' || key.front() == '[' || key.find('=') != std::string_view::npos) {
    return EditResult::kRefused;
  }
  if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) return EditResult::kRefused;
  Section* place = nullptr;
  for (Section& s : m_sections) {
    if (EqualsIgnoringAsciiCase(s.name, section)) {
      place = &s;
      break;
    }
  }
  if (place == nullptr) {
    m_sections.push_back(Section{std::string(section), {}});
    place = &m_sections.back();
  }
  for (Key& k : place->keys) {
    if (EqualsIgnoringAsciiCase(k.name, key)) {
      // A repeated key keeps its first spelling and place and takes the latest value, so names
      // stay unique within a section, which Apply relies on.
      k.value.assign(value);
      return EditResult::kChanged;
    }
  }
  place->keys.push_back(Key{std::string(key), std::string(value)});
  return EditResult::kChanged;
}

// Builds the new text by copying stretches up to each edit. For "[A]\nx=1\ny=2\n" with x=5 and
// z=3, it copies "[A]\n", writes "x=5", moves `copied` to 7, copies "\ny=2\n" and adds "z=3\n".
EditResult KeyEdits::Apply(std::string_view text, std::string* out) const {
  if (out == nullptr) return EditResult::kRefused;
  const std::string_view eol = FirstLineEnding(text);
  size_t added = 0;
  for (const Section& s : m_sections) {
    // Room for two brackets, the header's ending, and up to two endings before it, at two bytes
    // each.
    added += s.name.size() + 8;
    for (const Key& k : s.keys) added += k.name.size() + k.value.size() + 4;
  }
  std::string result;
  result.reserve(text.size() + added);
  size_t copied = 0;  // text[0, copied) is in result
  bool changed = false;
  // Which sections the text has; the rest are appended.
  std::vector<bool> found(m_sections.size(), false);
  std::vector<bool> done;

  SectionHeader header;
  bool have = NextSectionHeader(text, 0, &header);
  while (have) {
    SectionHeader next;
    const bool haveNext = NextSectionHeader(text, header.bodyBegin, &next);
    // The next header bounds this section even when its name is empty and no edit can match it.
    const size_t end = haveNext ? next.begin : text.size();
    size_t which = m_sections.size();
    if (!header.name.empty()) {
      for (size_t i = 0; i < m_sections.size(); ++i) {
        if (EqualsIgnoringAsciiCase(m_sections[i].name, header.name)) {
          which = i;
          break;
        }
      }
    }
    // Only the first section of a name is edited.
    if (which < m_sections.size() && !found[which]) {
      found[which] = true;
      const Section& section = m_sections[which];
      done.assign(section.keys.size(), false);
      // Without key lines, new keys go directly under the header.
      size_t lastKeyEnd = header.bodyBegin;
      bool lastKeyEnded = header.bodyBegin != header.contentEnd;
      ForEachKeyLine(text, header.bodyBegin, end, [&](const KeyLine& line) {
        lastKeyEnd = line.end;
        lastKeyEnded = line.end != line.contentEnd;
        for (size_t k = 0; k < section.keys.size(); ++k) {
          // A key already done is passed over, so a second line of the same name stays as it is.
          if (done[k] || !EqualsIgnoringAsciiCase(section.keys[k].name, line.name)) continue;
          done[k] = true;
          const Key& key = section.keys[k];
          const std::string_view current = text.substr(line.begin, line.contentEnd - line.begin);
          // An identical line is left alone but counts as done. The comparison is by bytes: with x
          // set to 1, "x = 1" is five characters, not three, and becomes "x=1".
          if (current.size() == line.name.size() + 1 + key.value.size() &&
              current.substr(0, line.name.size()) == line.name && current[line.name.size()] == '=' &&
              current.substr(line.name.size() + 1) == key.value) {
            break;
          }
          result.append(text.substr(copied, line.begin - copied));
          result.append(line.name).append("=").append(key.value);
          // Stopping before the line break lets the next copy carry over the line's own ending,
          // whatever `eol` is.
          copied = line.contentEnd;
          changed = true;
          break;
        }
      });
      bool first = true;
      for (size_t k = 0; k < section.keys.size(); ++k) {
        if (done[k]) continue;
        if (first) {
          // Blank lines and comments after the last key line stay behind the added keys.
          result.append(text.substr(copied, lastKeyEnd - copied));
          copied = lastKeyEnd;
          if (!lastKeyEnded) result.append(eol);  // the text's last line had no ending
          first = false;
        }
        AppendKey(&result, section.keys[k].name, section.keys[k].value, eol);
        changed = true;
        // A lone CR before the LF the text goes on with joins it into one
        // ending (an empty line of a text of mixed endings): the next key
        // goes after that LF, as when the keys are set one by one.
        if (eol == "\r" && copied < text.size() && text[copied] == '\n') {
          result.push_back('\n');
          ++copied;
        }
      }
    }
    header = next;
    have = haveNext;
  }
  result.append(text.substr(copied));

  for (size_t i = 0; i < m_sections.size(); ++i) {
    if (found[i]) continue;
    const Section& section = m_sections[i];
    if (!result.empty()) {
      size_t contentBegin = 0;
      size_t contentEnd = 0;
      bool ended = false;
      // Looks at the result, not the source text, so sections appended one after another are also
      // parted by a blank line. A text ending in "x=1" without a break gets one ending to close
      // that line and a second for the blank line.
      LastLine(result, &contentBegin, &contentEnd, &ended);
      if (!ended) result.append(eol);
      const bool blank = contentBegin >= contentEnd ||
                         TrimBlanks(std::string_view(result).substr(contentBegin, contentEnd - contentBegin)).empty();
      if (!blank) result.append(eol);
    }
    result.append("[").append(section.name).append("]").append(eol);
    for (const Key& key : section.keys) AppendKey(&result, key.name, key.value, eol);
    changed = true;
  }
  // Leaves `*out` untouched, so a caller must not read it as the text on kUnchanged.
  if (!changed) return EditResult::kUnchanged;
  *out = std::move(result);
  return EditResult::kChanged;
}

EditResult SetValue(std::string_view text, std::string_view section, std::string_view key,
                    std::string_view value, std::string* out) {
  if (out == nullptr) return EditResult::kRefused;
  KeyEdits edits;
  const EditResult taken = edits.Set(section, key, value);
  if (taken != EditResult::kChanged) return taken;
  return edits.Apply(text, out);
}

// The new text is built in a separate string and moved in on kChanged; on any other result `*text`
// keeps its content.
EditResult SetValueInPlace(std::string* text, std::string_view section, std::string_view key,
                           std::string_view value) {
  if (text == nullptr) return EditResult::kRefused;
  KeyEdits edits;
  const EditResult taken = edits.Set(section, key, value);
  if (taken != EditResult::kChanged) return taken;
  std::string changed;
  const EditResult result = edits.Apply(*text, &changed);
  if (result == EditResult::kChanged) *text = std::move(changed);
  return result;
}

}  // namespace ini
