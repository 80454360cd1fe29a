// Conversion of ANSI text to UTF-16, for services that take wide paths.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Converts NUL-ended `text` from the system's ANSI code page into `out`
// (UTF-16 code units, NUL-ended). On POSIX the ANSI code page is taken to be
// Windows-1252, the code page of the simulator's western editions; its five
// unassigned bytes map to the C1 control of the same value, as Windows maps
// them. False, with `out` empty, when `text` is null, cannot be converted or
// does not fit `capacity` units with its terminator.
bool AnsiToWide(const char* text, wchar_t* out, size_t capacity);

// As above, of at most `maxBytes` bytes of `text` (fewer at its NUL): a
// field cut at its limit converts too. One byte never makes more than one
// UTF-16 unit, so `capacity` of maxBytes + 1 always holds the result. Neither
// allocates (the traffic screens convert their labels every frame).
bool AnsiToWide(const char* text, size_t maxBytes, wchar_t* out, size_t capacity);

// Appends the ANSI bytes of one character (a Unicode code point) to `out`:
// what the Windows profile functions give for it when they read a Unicode
// file. False, with '?' appended (the code page's default character, as
// Windows substitutes it), when the code page has no character for it. On
// POSIX the code page is Windows-1252 (see AnsiToWide); Windows takes the
// system's own (CP_ACP) with its best-fit mappings.
bool CodePointToAnsi(char32_t codePoint, std::string* out);

// The ANSI code page's name for messages: "Windows-1252" on POSIX hosts,
// "Windows-<number>" of the system's code page on Windows.
std::string AnsiCodePageName();

// The characters (Unicode code points) of ANSI text, for output that must be
// UTF-8 whatever the code page; empty when it cannot be converted.
std::u32string AnsiToCodePoints(const std::string& text);

// The UTF-8 bytes of one code point (U+FFFD for one that is none).
std::string Utf8Of(char32_t codePoint);
// As Utf8Of, appended to `out` (no string of its own per character).
void AppendUtf8(char32_t codePoint, std::string* out);

}  // namespace platform
