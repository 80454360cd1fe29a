#include "zentasys/frame/IniReview.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <utility>

#include "platform/TextCodePage.h"
#include "zentasys/frame/IniLines.h"

namespace {

using ini::detail::Line;
using ini::detail::LineKind;
using ini::detail::LineReader;


char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = Lower(c);
  return out;
}

class LineFindings {
 public:
  LineFindings(const std::string& path, FindingsSink* findings) : m_path(path), m_findings(findings) {}

  void Add(FindingKind kind, uint32_t line, std::string_view section, std::string_view key, std::string_view value,
           std::string message, std::string suggestion = std::string()) const {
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

// The keys of one section as written, to find those written twice.
struct WrittenKey {
  std::string folded;
  std::string_view name;
  std::string_view value;
  uint32_t line;
};

void ReportRepeatedKeys(std::vector<WrittenKey>* keys, std::string_view section, const LineFindings& out) {
  if (keys->size() < 2) {
    keys->clear();
    return;
  }
  std::stable_sort(keys->begin(), keys->end(),
                   [](const WrittenKey& a, const WrittenKey& b) { return a.folded < b.folded; });
  for (size_t i = 1; i < keys->size(); ++i) {
    const WrittenKey& key = (*keys)[i];
    size_t first = i - 1;
    while (first > 0 && (*keys)[first - 1].folded == key.folded) --first;
    if ((*keys)[first].folded != key.folded) continue;
    out.Add(FindingKind::kDuplicateKey, key.line, section, key.name, key.value,
            "key " + std::string(key.name) + " is written a second time in this section (first on line " +
                std::to_string((*keys)[first].line) + "): this one is never read");
  }
  keys->clear();
}

}  // namespace

void ReviewIniText(std::string_view text, const std::vector<ini::LostCharacters>& lost, const std::string& path,
                   FindingsSink* findings) {
  if (findings == nullptr) return;
  const LineFindings out(path, findings);
  for (const ini::LostCharacters& at : lost) {
    out.Add(FindingKind::kCharacterLost, at.line, std::string_view(), std::string_view(), std::string_view(),
            std::to_string(at.count) + (at.count == 1 ? " character" : " characters") + " of this line " +
                (at.count == 1 ? "has" : "have") + " no byte in the ANSI code page (" + platform::AnsiCodePageName() + ") and " +
                (at.count == 1 ? "is" : "are") + " read as '?'");
  }
  try {
    std::unordered_set<std::string> sectionsSeen;
    std::vector<WrittenKey> keys;
    std::string_view section;    // the section the key lines below belong to
    bool inSection = false;      // under a header with a name
    bool checkRepeats = false;   // the first section of its name: its keys are read
    bool headerGone = false;     // an unusable header stands above, already said
    bool anyHeader = false;
    LineReader reader(text);
    Line line;
    uint32_t number = 0;
    while (reader.Next(&line)) {
      ++number;
      if (line.kind == LineKind::kSection) {
        if (checkRepeats) ReportRepeatedKeys(&keys, section, out);
        keys.clear();
        anyHeader = true;
        if (line.name.empty()) {
          out.Add(FindingKind::kLineNotRead, number, std::string_view(), std::string_view(), std::string_view(),
                  "an empty section header: the keys below it belong to no section and are never read");
          inSection = false;
          checkRepeats = false;
          headerGone = true;
          continue;
        }
        section = line.name;
        inSection = true;
        headerGone = false;
        checkRepeats = sectionsSeen.insert(Folded(line.name)).second;
        continue;
      }
      if (line.kind == LineKind::kKey) {
        if (!inSection) {
          if (!headerGone) {
            out.Add(FindingKind::kKeyOutsideSection, number, std::string_view(), line.name, line.value,
                    "key " + std::string(line.name) + " stands " + (anyHeader ? "below an unusable header" : "above every section header") +
                        ": it belongs to no section and is never read");
          }
          continue;
        }
        const size_t nul = line.value.find('\0');
        if (nul != std::string_view::npos) {
          const std::string kept(line.value.substr(0, nul));
          out.Add(FindingKind::kValueCut, number, section, line.name, kept,
                  "the value of " + std::string(line.name) + " holds a NUL byte after \"" + kept +
                      "\": the module reads it only up to there");
        }
        if (checkRepeats && !line.name.empty()) keys.push_back(WrittenKey{Folded(line.name), line.name, line.value, number});
        continue;
      }
      if (line.kind != LineKind::kNothing) continue;
      const std::string_view content = ini::TrimBlanks(text.substr(line.begin, line.contentEnd - line.begin));
      if (content.empty()) continue;
      const std::string shown(content);
      if (content.front() == '[') {
        out.Add(FindingKind::kLineNotRead, number, inSection ? section : std::string_view(), std::string_view(),
                std::string_view(),
                "\"" + shown + "\" has no closing ']': it is no section header, so the keys below it " +
                    (inSection ? "stay in [" + std::string(section) + "]" : std::string("belong to no section and are never read")),
                shown + "]");
        if (!inSection) headerGone = true;
        continue;
      }
      // "play 1": a name and a value without the '=' between them.
      std::string suggestion;
      const size_t blank = content.find_first_of(" \t");
      if (blank != std::string_view::npos) {
        suggestion = std::string(content.substr(0, blank)) + "=" + std::string(ini::TrimBlanks(content.substr(blank)));
      }
      out.Add(FindingKind::kLineNotRead, number, inSection ? section : std::string_view(), std::string_view(),
              std::string_view(), "\"" + shown + "\" has no '=': it is no key line and is never read",
              std::move(suggestion));
    }
    if (checkRepeats) ReportRepeatedKeys(&keys, section, out);
  } catch (...) {
  }
}

bool DescribeNumberReadInPart(std::string_view key, std::string_view value, bool whole, NumberNote* note) {
  const size_t length = ini::LeadingNumberLength(value, whole);
  if (length == 0) return false;
  const std::string written = std::string(key) + "=" + std::string(value);
  const std::string_view rest = value.substr(length);
  char used[64];
  bool outOfRange = false;
  if (whole) {
    const int32_t number = ini::ParseLeadingInt(value);
    std::snprintf(used, sizeof used, "%d", static_cast<int>(number));
    // The digits' own value, capped just above the range, tells a saturated number.
    long long magnitude = 0;
    bool negative = false;
    for (char c : value.substr(0, length)) {
      if (c == '-') negative = true;
      if (c >= '0' && c <= '9' && magnitude <= INT32_MAX) magnitude = magnitude * 10 + (c - '0');
    }
    outOfRange = negative ? magnitude > -static_cast<long long>(INT32_MIN) : magnitude > INT32_MAX;
  } else {
    const double number = ini::ParseLeadingDouble(value);
    outOfRange = number == DBL_MAX || number == -DBL_MAX;
    std::snprintf(used, sizeof used, "%.17g", number);
    // The shortest text that reads back as the same double (the largest one as %g gives it).
    for (int digits = 6; digits < 17 && !outOfRange; ++digits) {
      char shorter[64];
      std::snprintf(shorter, sizeof shorter, "%.*g", digits, number);
      if (ini::ParseLeadingDouble(shorter) == number) {
        std::snprintf(used, sizeof used, "%s", shorter);
        break;
      }
    }
    if (outOfRange) std::snprintf(used, sizeof used, "%g", number);
  }
  if (rest.empty() && !outOfRange) return false;
  NumberNote made;
  if (outOfRange) {
    made.message = written + " is beyond the range of " + (whole ? "a whole number" : "a number") + "; " + used +
                   " is used";
  } else {
    made.message = written + " is read as " + used + ": \"" + std::string(rest) + "\" is not part of the number";
    if (whole && (rest[0] == '.' || rest[0] == ',' || rest[0] == 'e' || rest[0] == 'E')) {
      made.message += " (a whole number is read here)";
    } else if (!whole && rest[0] == ',' && rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9') {
      made.message += "; the decimal separator is a point";
      std::string fixed(value);
      fixed[length] = '.';
      made.suggestion = std::string(key) + "=" + fixed;
    }
  }
  *note = std::move(made);
  return true;
}
