// One section of an INI text found without reading the lines of the others:
// a section header is a line whose first non-blank byte is '[' and that holds
// a ']' (IniText.h's rules), so only the '[' bytes of the text are looked at,
// and only the header lines are read whole. For a reader or a writer of one
// section of a flight file of many megabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ini {

struct SectionHeader {
  size_t begin = 0;       // first byte of the header's line
  size_t contentEnd = 0;  // first byte of its ending (the text's size when it has none)
  size_t bodyBegin = 0;   // first byte after its ending: the section's first line
  std::string_view name;  // trimmed; may be empty ("[]" ends a section and starts none)
};

// The first header line at or after `from`, which must be the first byte of
// a line (0 for the start of the text). False when there is none.
bool NextSectionHeader(std::string_view text, size_t from, SectionHeader* header);

// The first section called `name` (trimmed, compared without regard to ASCII
// case): its header, and in `*end` the first byte of the next header line (or
// the text's size). False when the text has no such section or `name` is empty.
bool FindSection(std::string_view text, std::string_view name, SectionHeader* header, size_t* end);

// How many lines of the text end before `at` (a line's first byte): the
// number (1-based) of the line at `at` is one more.
uint32_t CountLinesBefore(std::string_view text, size_t at);

}  // namespace ini
