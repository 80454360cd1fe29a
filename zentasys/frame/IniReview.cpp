/*
 * Turns what reading an INI text lost, skipped or cut into findings an author can act on, without
 * changing how anything is read. ReviewIniText draws on four sources in turn: the lost characters,
 * the index's odd lines, the repeated keys and, when the text holds a NUL, a second walk over its
 * lines. Each source writes through LineFindings into a local Collected, which is sorted by line
 * before the caller's sink sees anything. The index and the repeats hold views, so the text they
 * were made from must still be alive. DescribeNumberReadInPart stands apart: it judges one value
 * and fills a note, and reporting that note is left to its caller.
 */
#include "zentasys/frame/IniReview.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/TextCodePage.h"
#include "zentasys/frame/IniLines.h"

namespace {

using ini::detail::Line;
using ini::detail::LineKind;
using ini::detail::LineReader;

// Fills in the path shared by the findings of one review and passes them to a sink. It keeps a
// reference and a pointer, so both the path and the sink must outlive it.
class LineFindings {
 public:
  LineFindings(const std::string& path, FindingsSink* findings) : m_path(path), m_findings(findings) {}

  void Add(FindingKind kind, uint32_t line, std::string_view section, std::string_view key, std::string_view value,
           std::string message, std::string suggestion = std::string()) const {
    // Copying the strings or reporting may throw; caught here, that costs this one finding and the
    // review goes on. The message is built before the call, so a failure there reaches
    // ReviewIniText's own catch instead.
    try {
      Finding finding;
      finding.kind = kind;
      finding.file = m_path;
      finding.line = line;
      finding.section = std::string(section);
      finding.key = std::string(key);
      finding.value = std::string(value);
      finding.message = std::move(message);
      finding.suggestion = std::move(suggestion);
      m_findings->Report(std::move(finding));
    } catch (...) {
    }
  }

 private:
  const std::string& m_path;
  FindingsSink* m_findings;
};

// Keeps the findings of one review, to be handed on in file order.
class Collected final : public FindingsSink {
 public:
  void Report(Finding finding) override { findings.push_back(std::move(finding)); }
  std::vector<Finding> findings;
};

}  // namespace

void ReviewIniText(std::string_view text, const ini::Index& index, const std::vector<ini::RepeatedKey>& repeats,
                   const std::vector<ini::LostCharacters>& lost, const std::string& path, FindingsSink* findings) {
  if (findings == nullptr) return;
  // Most files read as they look: nothing to say, nothing built.
  const bool nul = !text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr;
  // The NUL test stands beside the three lists because none of them records a cut value; without
  // it such a text would leave here unreviewed.
  if (lost.empty() && index.OddLines().empty() && repeats.empty() && !nul) return;
  try {
    Collected said;
    const LineFindings out(path, &said);
    for (const ini::LostCharacters& at : lost) {
      out.Add(FindingKind::kCharacterLost, at.line, std::string_view(), std::string_view(), std::string_view(),
              std::to_string(at.count) + (at.count == 1 ? " character" : " characters") + " of this line " +
                  (at.count == 1 ? "has" : "have") + " no byte in the ANSI code page (" +
                  platform::AnsiCodePageName() + ") and " + (at.count == 1 ? "is" : "are") + " read as '?'");
    }
    const std::vector<ini::Index::Section>& sections = index.Sections();
    // A section number outside the list means "under no section" and gives an empty name, which
    // the cases below test for.
    const auto nameOf = [&sections](uint32_t section) {
      return section < sections.size() ? sections[section].name : std::string_view();
    };
    // Keys under no section after a header that is said to leave them there
    // are covered by that header's finding.
    uint32_t coveredUntil = 0;  // the line of the next section header after such a header
    // The binary search relies on the sections standing in ascending line order. With no later
    // header it gives UINT32_MAX, so the cover reaches to the end of the text.
    const auto nextHeaderAfter = [&sections](uint32_t line) {
      const auto next = std::upper_bound(sections.begin(), sections.end(), line,
                                         [](uint32_t at, const ini::Index::Section& s) { return at < s.line; });
      return next != sections.end() ? next->line : UINT32_MAX;
    };
    for (const ini::Index::OddLine& odd : index.OddLines()) {
      const std::string_view section = nameOf(odd.section);
      const std::string shown(odd.text);
      switch (odd.kind) {
        case ini::Index::OddLine::Kind::kEmptyHeader:
          out.Add(FindingKind::kLineNotRead, odd.line, std::string_view(), std::string_view(), std::string_view(),
                  "an empty section header: the keys below it belong to no section and are never read");
          coveredUntil = nextHeaderAfter(odd.line);
          break;
        case ini::Index::OddLine::Kind::kUnclosedHeader:
          out.Add(FindingKind::kLineNotRead, odd.line, section, std::string_view(), std::string_view(),
                  "\"" + shown + "\" has no closing ']': it is no section header, so the keys below it " +
                      (section.empty() ? std::string("belong to no section and are never read")
                                       : "stay in [" + std::string(section) + "]"),
                  shown + "]");
          // Inside a named section the keys below are still read as that section's, so there is
          // nothing to cover.
          if (section.empty()) coveredUntil = nextHeaderAfter(odd.line);
          break;
        case ini::Index::OddLine::Kind::kNoEquals: {
          // "play 1": a name and a value without the '=' between them.
          std::string suggestion;
          // The index hands over the text trimmed, so a blank found here has something on both
          // sides: "play   1" suggests "play=1". A single word gets no suggestion.
          const size_t blank = odd.text.find_first_of(" \t");
          if (blank != std::string_view::npos) {
            suggestion = std::string(odd.text.substr(0, blank)) + "=" +
                         std::string(ini::TrimBlanks(odd.text.substr(blank)));
          }
          out.Add(FindingKind::kLineNotRead, odd.line, section, std::string_view(), std::string_view(),
                  "\"" + shown + "\" has no '=': it is no key line and is never read", std::move(suggestion));
          break;
        }
        case ini::Index::OddLine::Kind::kOutsideSection:
          // This works only because the odd lines come in file order: the header that sets
          // coveredUntil has been handled before the keys under it.
          if (odd.line < coveredUntil) break;
          out.Add(FindingKind::kKeyOutsideSection, odd.line, std::string_view(), odd.text, odd.value,
                  "key " + shown + " stands " +
                      (sections.empty() || sections.front().line > odd.line ? "above every section header"
                                                                             : "below an unusable header") +
                      ": it belongs to no section and is never read");
          break;
      }
    }
    for (const ini::RepeatedKey& repeat : repeats) {
      if (repeat.section >= sections.size() || sections[repeat.section].repeated) continue;
      out.Add(FindingKind::kDuplicateKey, repeat.line, sections[repeat.section].name, repeat.name, repeat.value,
              "key " + std::string(repeat.name) + " is written a second time in this section (first on line " +
                  std::to_string(repeat.firstLine) + "): this one is never read");
    }
    if (nul) {
      // The lines are numbered from 1 by counting every one, whatever its kind, to agree with the
      // other findings. Keys with no section name above them are passed over, as they are never
      // read anyway.
      LineReader reader(text);
      Line line;
      uint32_t number = 0;
      std::string_view section;
      while (reader.Next(&line)) {
        ++number;
        if (line.kind == LineKind::kSection) section = line.name;
        if (line.kind != LineKind::kKey || section.empty()) continue;
        const size_t at = line.value.find('\0');
        if (at == std::string_view::npos) continue;
        // The value still has its quotes here, so a quoted one is shown with its opening quote and
        // no closing one.
        const std::string kept(line.value.substr(0, at));
        out.Add(FindingKind::kValueCut, number, section, line.name, kept,
                "the value of " + std::string(line.name) + " holds a NUL byte after \"" + kept +
                    "\": the module reads it only up to there");
      }
    }
    // The findings were gathered source by source. Stability keeps that order within a line: lost
    // characters, odd line, repeated key, NUL.
    std::stable_sort(said.findings.begin(), said.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    // The caller's sink is first touched here, so a failure while collecting reports nothing
    // rather than a part.
    for (Finding& finding : said.findings) findings->Report(std::move(finding));
  } catch (...) {
  }
}

bool DescribeNumberReadInPart(std::string_view key, std::string_view value, bool whole, NumberNote* note) {
  // The length counts leading blanks and the sign too, so it is also the offset in `value` where
  // the unread rest begins.
  const size_t length = ini::LeadingNumberLength(value, whole);
  if (length == 0) return false;
  const std::string_view rest = value.substr(length);
  bool outOfRange = false;
  double number = 0.0;
  if (whole) {
    number = ini::ParseLeadingInt(value);
    // The digits' own value, capped just above the range, tells a saturated number.
    long long magnitude = 0;
    bool negative = false;
    for (char c : value.substr(0, length)) {
      if (c == '-') negative = true;
      if (c >= '0' && c <= '9' && magnitude <= INT32_MAX) magnitude = magnitude * 10 + (c - '0');
    }
    outOfRange = negative ? magnitude > -static_cast<long long>(INT32_MIN) : magnitude > INT32_MAX;
  } else {
    number = ini::ParseLeadingDouble(value);
    // A decimal too large for a double is read as the largest one of its sign, which is how
    // "1e400" is recognised.
    outOfRange = number == DBL_MAX || number == -DBL_MAX;
  }
  // Most values read whole: nothing is built for them.
  if (rest.empty() && !outOfRange) return false;
  char used[64];
  if (whole || outOfRange) {
    std::snprintf(used, sizeof used, whole ? "%.0f" : "%g", number);
  } else {
    // The shortest text that reads back as the same double.
    std::snprintf(used, sizeof used, "%.17g", number);
    // Six digits are tried first, so 0.1 is shown as "0.1" and not as "0.10000000000000001".
    // Seventeen digits always read back exactly, so the text made above serves when nothing
    // shorter does.
    for (int digits = 6; digits < 17; ++digits) {
      char shorter[64];
      std::snprintf(shorter, sizeof shorter, "%.*g", digits, number);
      if (ini::ParseLeadingDouble(shorter) == number) {
        std::snprintf(used, sizeof used, "%s", shorter);
        break;
      }
    }
  }
  const std::string written = std::string(key) + "=" + std::string(value);
  NumberNote made;
  if (outOfRange) {
    made.message = written + " is beyond the range of " + (whole ? "a whole number" : "a number") + "; " + used +
                   " is used";
  } else {
    made.message = written + " is read as " + used + ": \"" + std::string(rest) + "\" is not part of the number";
    // `rest` cannot be empty here: a value in range with nothing left over has already returned.
    if (whole && (rest[0] == '.' || rest[0] == ',' || rest[0] == 'e' || rest[0] == 'E')) {
      made.message += " (a whole number is read here)";
    } else if (!whole && rest[0] == ',' && rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9') {
      made.message += "; the decimal separator is a point";
      std::string fixed(value);
      // `length` is the comma's own position: "22,5" has length 2 and becomes "22.5". The digit
      // required after the comma keeps "22," from getting such a suggestion.
      fixed[length] = '.';
      made.suggestion = std::string(key) + "=" + fixed;
    }
  }
  *note = std::move(made);
  return true;
}
