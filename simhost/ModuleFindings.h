// The modules' findings as their log gives them: one "error: " or
// "warning: " line each, and, where a module listed only the first of many,
// one line counting the rest ("error: N more findings not listed (M of them
// errors); ..."). Counted here as findings, not lines, for the summary and
// the report alike.
#pragma once

#include <cstddef>
#include <string>

namespace simhost {

struct FindingCounts {
  size_t warnings = 0;
  size_t errors = 0;
};

// What one log line adds to the counts: a finding, the findings a count
// line stands for, or nothing.
void CountFindingLine(const std::string& line, FindingCounts* counts);
// A count line of findings not listed (it is not a finding itself).
bool IsUnlistedCountLine(const std::string& line, size_t* findings = nullptr, size_t* errors = nullptr);

}  // namespace simhost
