// ASCII case for names the host and the panel match without regard to case.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace simhost {

inline std::string LowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Orders names as their lower-case forms would be ordered, without making
// them: a map keyed by it finds a name in any letter case, from a C string
// too, and builds no string to look it up.
struct LessIgnoringAsciiCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
      const int x = std::tolower(static_cast<unsigned char>(a[i]));
      const int y = std::tolower(static_cast<unsigned char>(b[i]));
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

}  // namespace simhost
