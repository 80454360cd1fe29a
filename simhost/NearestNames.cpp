/*
 * Scores each candidate by its edit distance to the wanted name, both in lower case, drops those
 * over a limit that grows with the name's length, and returns the closest in their original
 * spelling.
 */
#include "simhost/NearestNames.h"

#include <algorithm>
#include <utility>

#include "simhost/TextCase.h"

namespace simhost {

namespace {

// Edits (insert, delete, replace) from a to b.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // One row of the edit table is reused: diagonal holds the previous row's value at j - 1, saved
    // through above before it is overwritten.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string QuotedList(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "\"" : ", \"") + n + "\"";
  return text;
}

std::vector<std::string> NearestNames(const std::string& name, const std::vector<std::string>& candidates,
                                      size_t count) {
  const std::string wanted = LowerAscii(name);
  // A few edits, more for long names: "bat sw 1" finds "bat sw1", not every switch.
  const size_t limit = std::max<size_t>(2, wanted.size() / 3);
  std::vector<std::pair<size_t, std::string>> near;
  for (const std::string& candidate : candidates) {
    // A wanted name of 12 letters allows 12 / 3 = 4 edits; one of 5 still allows 2.
    const size_t d = EditDistance(wanted, LowerAscii(candidate));
    if (d <= limit) near.emplace_back(d, candidate);
  }
  // Stable, so candidates at the same distance keep the caller's order.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> names;
  for (size_t i = 0; i < near.size() && i < count; ++i) names.push_back(near[i].second);
  return names;
}

}  // namespace simhost
