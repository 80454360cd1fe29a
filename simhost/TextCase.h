// ASCII case for names the host and the panel match without regard to case.
#pragma once

#include <cctype>
#include <string>

namespace simhost {

inline std::string LowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace simhost
