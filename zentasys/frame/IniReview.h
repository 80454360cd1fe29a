// What of an INI text the profile rules read otherwise than it looks, told
// as findings: the readers of config.ini and of the sound definitions take
// the text by the rules of IniText.h unchanged; this only says, line by
// line, where an author's text is lost or read in part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zentasys/frame/Findings.h"
#include "zentasys/frame/IniText.h"

// Reports, with their lines, in file order:
//  - characters ToAnsiText read as '?' (`lost`);
//  - the index's odd lines: a '[' line without ']' and an empty header "[]"
//    (read as nothing: the keys below stay in the section above, or belong
//    to none), a line that is neither blank, comment, header nor key (no
//    '='), key lines under no section (never read);
//  - `repeats`, keys written again in a section (only the first is read;
//    sections of a repeated name are left to the duplicate-section finding):
//    Index::RepeatedKeys(), or the keys a reader reads, as it found them;
//  - a value holding a NUL byte (the module reads it up to there).
// `index` is the one made of `text`. Nothing is built for a text that reads
// as it looks.
void ReviewIniText(std::string_view text, const ini::Index& index, const std::vector<ini::RepeatedKey>& repeats,
                   const std::vector<ini::LostCharacters>& lost, const std::string& path, FindingsSink* findings);

// What the module makes of a number value read in part, for a finding of
// kind kNumberReadInPart: the leading integer (`whole`) or decimal number of
// "22,5", "-6dB", "1e26" as an integer; a decimal beyond the double range
// ("1e400") or an integer beyond the int32 range. False, `*note` untouched,
// when the value reads whole or does not start with a number (the
// value-not-parsed finding says that).
struct NumberNote {
  std::string message;     // "BankLimit=22,5 is read as 22: ..."
  std::string suggestion;  // "BankLimit=22.5" for a decimal comma, else empty
};
bool DescribeNumberReadInPart(std::string_view key, std::string_view value, bool whole, NumberNote* note);
