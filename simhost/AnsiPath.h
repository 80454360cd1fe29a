// A path as the rest of this host and the modules take it: ANSI text. On
// Windows, std::filesystem's narrow strings are UTF-8, while the command
// line, the C runtime's file functions and the modules' paths are in the ANSI
// code page (1251 on a Russian Windows); a path leaves std::filesystem
// through here. (Narrow strings go in through the C runtime's multibyte
// conversion, which main() sets to the ANSI code page.) Elsewhere the bytes
// as they stand.
#pragma once

#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace simhost {

inline std::string AnsiPath(const std::filesystem::path& path) {
#if defined(_WIN32)
  const std::wstring& wide = path.native();
  if (wide.empty()) return std::string();
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0,
                                        nullptr, nullptr);
  if (bytes <= 0) return path.string();
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), text.data(), bytes, nullptr, nullptr);
  return text;
#else
  return path.string();
#endif
}

}  // namespace simhost
