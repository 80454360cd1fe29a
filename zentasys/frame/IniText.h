// INI text as the Windows profile functions read it, and the smallest edit
// that sets one key. Pure functions over a byte buffer: no file system, no
// locale, no allocation except where a result is built.
//
// How a buffer is read:
//  - lines end with CRLF, LF or a lone CR; the last line may have no ending;
//    a UTF-8 byte-order mark at the very start is skipped;
//  - blanks are spaces and tabs; names and values are trimmed of them;
//  - a line whose first non-blank byte is ';' is a comment;
//  - a line whose first non-blank byte is '[' and that holds a ']' starts a
//    section; its name runs to the last ']' of the line ("[C]]" is "C]"),
//    text after it is ignored; a '[' line without ']' is nothing;
//  - any other line holding '=' is a key line: name before the first '=',
//    value after it; other lines are nothing;
//  - section and key names are compared without regard to ASCII case (bytes
//    of 0x80 and above compare exactly);
//  - only the first section of a name is looked at; a later section of the
//    same name is listed by SectionNames but never searched (the Windows
//    profile functions behave so); within it the first key of a name wins;
//  - key lines before the first section belong to no section; empty names
//    are never found;
//  - a value wholly enclosed in a matching pair of '"' or '\'' loses that pair.
//
// Every other byte (Windows-1252 text, NUL, control bytes) is taken as it
// stands and never ends a line or a value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

std::string_view TrimBlanks(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The value of `key` in the first section called `section` (both trimmed
// before matching): true and `*value` pointing into `text` (trimmed and
// unquoted, not cut to any length), or false when the section or key is
// missing or a name is empty.
bool FindValue(std::string_view text, std::string_view section, std::string_view key,
               std::string_view* value);

// Names of the sections in file order, duplicates included, empty names left
// out. The views point into `text`.
std::vector<std::string_view> SectionNames(std::string_view text);

enum class EditResult {
  kChanged,    // `*out` holds the new text
  kUnchanged,  // the key already holds exactly this line; `*out` untouched
  kRefused,    // a name or the value cannot be written; `*out` untouched
};

// The text with `key=value` in the first section called `section`:
//  - an existing key line is rewritten as name=value, keeping the file's
//    spelling of the name and the line's own ending;
//  - a missing key is inserted after the section's last key line (after its
//    header when it has none), so trailing blank lines and comments stay below;
//  - a missing section is appended at the end, after a blank line when the
//    file's last line is not blank.
// Lines added use the file's first line ending (CRLF for a file without one);
// a last line without ending gets one when something is added after it.
// Every other byte is kept. Refused: an empty section or key name (after
// trimming), a key starting with ';' or '[' or holding '=', and any name or
// value holding CR or LF, since the text written could not be read back as
// the same key.
EditResult SetValue(std::string_view text, std::string_view section, std::string_view key,
                    std::string_view value, std::string* out);

// The leading decimal floating-point number of `text` after optional blanks:
// [sign] digits [. digits] [e|E [sign] digits]. 0 when nothing converts
// ("12abc" is 12, "abc" is 0, "inf", "nan" and hexadecimal are not numbers).
// Magnitudes beyond the double range give the largest finite double of the
// sign; independent of the C locale.
double ParseLeadingDouble(std::string_view text);

// The leading decimal integer of `text` after optional blanks, with an
// optional sign. 0 when there are no digits; values beyond the int32 range
// saturate at its limits.
int32_t ParseLeadingInt(std::string_view text);

}  // namespace ini
