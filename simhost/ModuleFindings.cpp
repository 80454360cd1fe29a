/*
 * Adds what a log line stands for to totals the caller keeps across lines.
 */
#include "simhost/ModuleFindings.h"

#include <cstdio>

namespace simhost {

bool IsUnlistedCountLine(const std::string& line, size_t* findings, size_t* errors) {
  unsigned long n = 0, e = 0;
  int end = 0;
  // sscanf's result leaves out %n, so end stays 0 unless the text through "errors)" matched; e > n
  // would make the caller's unsigned subtraction wrap.
  if (std::sscanf(line.c_str(), "error: %lu more findings not listed (%lu of them errors)%n", &n, &e, &end) != 2 ||
      end == 0 || e > n) {
    return false;
  }
  if (findings != nullptr) *findings = n;
  if (errors != nullptr) *errors = e;
  return true;
}

void CountFindingLine(const std::string& line, FindingCounts* counts) {
  size_t more = 0, moreErrors = 0;
  // Tested first, since a count line also starts with "error: "; 5 more with 2 errors adds 2
  // errors and 3 warnings.
  if (IsUnlistedCountLine(line, &more, &moreErrors)) {
    counts->errors += moreErrors;
    counts->warnings += more - moreErrors;
  } else if (line.rfind("error: ", 0) == 0) {
    ++counts->errors;
  } else if (line.rfind("warning: ", 0) == 0) {
    ++counts->warnings;
  }
}

}  // namespace simhost
