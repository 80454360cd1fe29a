#include "zentasys/sound/SndDefinitionFile.h"

#include <utility>

#include "platform/FileStore.h"
#include "zentasys/frame/IniText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

SndDefinitionFile::SndDefinitionFile(std::string text) : m_text(std::move(text)) { Index(); }

SndDefinitionFile SndDefinitionFile::Read(const char* hostPath) {
  std::string text;
  if (hostPath == nullptr || platform::ReadWholeFile(hostPath, &text) != platform::FileReadStatus::kRead) {
    text.clear();
  }
  return SndDefinitionFile(std::move(text));
}

void SndDefinitionFile::Index() {
  // Header lines as IniText.h reads them: first non-blank byte '[', a ']'
  // somewhere on the line; the name runs to the last ']'.
  struct Header {
    size_t lineStart;
    std::string_view name;
  };
  std::vector<Header> headers;
  const std::string_view text(m_text);
  size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line = text.substr(at, end - at);
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first < line.size() && line[first] == '[') {
      const size_t close = line.rfind(']');
      if (close != std::string_view::npos && close > first) {
        headers.push_back({at, ini::TrimBlanks(line.substr(first + 1, close - first - 1))});
      }
    }
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    at = end + 1;
  }
  for (size_t i = 0; i < headers.size(); ++i) {
    if (headers[i].name.empty()) continue;
    m_names.push_back(headers[i].name);
    const size_t stop = i + 1 < headers.size() ? headers[i + 1].lineStart : text.size();
    m_sections.emplace(Lowered(headers[i].name), text.substr(headers[i].lineStart, stop - headers[i].lineStart));
  }
}

bool SndDefinitionFile::Find(std::string_view section, std::string_view key, std::string_view* value) const {
  const auto found = m_sections.find(Lowered(ini::TrimBlanks(section)));
  if (found == m_sections.end()) return false;
  return ini::FindValue(found->second, section, key, value);
}

std::string SndDefinitionFile::Text(std::string_view section, std::string_view key, size_t maxChars) const {
  std::string_view value;
  if (!Find(section, key, &value)) return std::string();
  return std::string(value.substr(0, maxChars));
}

int32_t SndDefinitionFile::Int(std::string_view section, std::string_view key, int32_t defaultValue) const {
  std::string_view value;
  if (!Find(section, key, &value) || value.empty()) return defaultValue;
  return ini::ParseLeadingInt(value);
}

bool SndDefinitionFile::Bool(std::string_view section, std::string_view key) const {
  std::string_view value;
  if (!Find(section, key, &value)) return false;
  return ini::EqualsIgnoringAsciiCase(value, "true");
}
