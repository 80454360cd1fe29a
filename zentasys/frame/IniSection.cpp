#include "zentasys/frame/IniSection.h"

#include <cstring>

#include "zentasys/frame/IniLines.h"
#include "zentasys/frame/IniText.h"

namespace ini {

bool NextSectionHeader(std::string_view text, size_t from, SectionHeader* header) {
  const char* data = text.data();
  const size_t size = text.size();
  size_t pos = from;
  while (pos < size) {
    const void* found = std::memchr(data + pos, '[', size - pos);
    if (found == nullptr) return false;
    const size_t bracket = static_cast<size_t>(static_cast<const char*>(found) - data);
    // Only blanks may stand between the line's start and the '['. Each run of
    // blanks is walked back over once: the byte before the next '[' searched
    // for is past it.
    size_t begin = bracket;
    while (begin > from && detail::IsBlank(data[begin - 1])) --begin;
    const bool lineStart = begin == from || data[begin - 1] == '\n' || data[begin - 1] == '\r' ||
                           (begin == detail::kUtf8Mark.size() && text.substr(0, begin) == detail::kUtf8Mark);
    if (!lineStart) {
      pos = bracket + 1;
      continue;
    }
    // The byte-order mark belongs to the first line.
    if (begin == detail::kUtf8Mark.size() && text.substr(0, begin) == detail::kUtf8Mark) begin = 0;
    size_t contentEnd = bracket + 1;
    size_t close = 0;  // the line's last ']', 0 for none
    for (; contentEnd < size && data[contentEnd] != '\n' && data[contentEnd] != '\r'; ++contentEnd) {
      if (data[contentEnd] == ']') close = contentEnd;
    }
    if (close == 0) {
      pos = contentEnd;  // a '[' line without ']' is no header; the rest of it starts none
      continue;
    }
    size_t bodyBegin = contentEnd;
    if (bodyBegin < size) bodyBegin += (data[bodyBegin] == '\r' && bodyBegin + 1 < size && data[bodyBegin + 1] == '\n') ? 2 : 1;
    header->begin = begin;
    header->contentEnd = contentEnd;
    header->bodyBegin = bodyBegin;
    header->name = TrimBlanks(text.substr(bracket + 1, close - bracket - 1));
    return true;
  }
  return false;
}

bool FindSection(std::string_view text, std::string_view name, SectionHeader* header, size_t* end) {
  name = TrimBlanks(name);
  if (name.empty()) return false;
  SectionHeader at;
  size_t from = 0;
  while (NextSectionHeader(text, from, &at)) {
    from = at.bodyBegin;
    if (!EqualsIgnoringAsciiCase(at.name, name)) continue;
    *header = at;
    SectionHeader next;
    *end = NextSectionHeader(text, at.bodyBegin, &next) ? next.begin : text.size();
    return true;
  }
  return false;
}

uint32_t CountLinesBefore(std::string_view text, size_t at) {
  uint32_t lines = 0;
  const char* data = text.data();
  for (size_t i = 0; i < at && i < text.size(); ++i) {
    if (data[i] == '\n') {
      ++lines;
    } else if (data[i] == '\r' && (i + 1 >= text.size() || data[i + 1] != '\n')) {
      ++lines;
    }
  }
  return lines;
}

}  // namespace ini
