#include "zentasys/sound/SndDefinitionFile.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/FileStore.h"
#include "zentasys/frame/IniText.h"

namespace {

constexpr size_t kTextChars = 263;
constexpr size_t kPairTextChars = 255;
constexpr size_t kSectionNameChars = 255;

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
  // Lines as IniText.h reads them: a header's first non-blank byte is '[' and
  // the line holds a ']' (the name runs to the last one); a '[' line without
  // ']' and a comment line are nothing; any other line holding '=' is a key.
  const std::string_view text(m_text);
  std::vector<Key>* keys = nullptr;  // of the section being read, null when it is not searched
  size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line = text.substr(at, end - at);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    at = end + 1;

    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size() || line[first] == ';') continue;
    if (line[first] == '[') {
      const size_t close = line.rfind(']');
      if (close == std::string_view::npos || close <= first) continue;
      const std::string_view name = ini::TrimBlanks(line.substr(first + 1, close - first - 1));
      keys = nullptr;
      if (name.empty()) continue;
      m_names.push_back(name);
      const auto placed = m_sections.try_emplace(Lowered(name));
      if (placed.second) keys = &placed.first->second;
      continue;
    }
    const size_t equals = line.find('=');
    if (keys == nullptr || equals == std::string_view::npos) continue;
    const std::string_view key = ini::TrimBlanks(line.substr(0, equals));
    if (key.empty()) continue;
    std::string_view value = ini::TrimBlanks(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    keys->push_back(Key{Lowered(key), value});
  }
  for (auto& section : m_sections) {
    std::stable_sort(section.second.begin(), section.second.end(),
                     [](const Key& a, const Key& b) { return a.lowered < b.lowered; });
  }
}

bool SndDefinitionFile::Find(std::string_view section, std::string_view key, std::string_view* value) const {
  const auto found = m_sections.find(Lowered(ini::TrimBlanks(section)));
  if (found == m_sections.end()) return false;
  const std::string lowered = Lowered(ini::TrimBlanks(key));
  if (lowered.empty()) return false;
  const std::vector<Key>& keys = found->second;
  const auto first = std::lower_bound(keys.begin(), keys.end(), lowered,
                                      [](const Key& k, const std::string& name) { return k.lowered < name; });
  if (first == keys.end() || first->lowered != lowered) return false;
  *value = first->value;
  return true;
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

bool ReadSoundSection(const SndDefinitionFile& file, std::string_view section, SndSectionText* out) {
  out->name = std::string(section.substr(0, kSectionNameChars));
  out->file = file.Text(section, "file", kTextChars);
  out->nameofflag = file.Text(section, "nameofflag", kTextChars);
  out->checkflag = file.Text(section, "checkflag", kTextChars);
  out->checkflaginv = file.Text(section, "checkflaginv", kTextChars);
  out->resetflag = file.Text(section, "resetflag", kTextChars);
  out->key = file.Text(section, "key", kTextChars);
  out->keyparam = file.Text(section, "keyparam", kTextChars);
  out->stopfile = file.Text(section, "stopfile", kTextChars);
  out->type = file.Int(section, "type", -1);
  out->numoftokens = file.Int(section, "numoftokens", 0);
  out->tokens.clear();
  out->expressions.clear();
  // Every pair present takes a line of the file; beyond its size in bytes
  // every pair would be empty, and empty pairs add nothing a first one does not.
  const int64_t pairs = std::min<int64_t>(out->numoftokens, static_cast<int64_t>(file.Size()) + 1);
  for (int64_t n = 1; n <= pairs; ++n) {
    char tokenKey[24];
    char exprKey[24];
    std::snprintf(tokenKey, sizeof(tokenKey), "token%lld", static_cast<long long>(n));
    std::snprintf(exprKey, sizeof(exprKey), "expr%lld", static_cast<long long>(n));
    out->tokens[tokenKey] = file.Text(section, tokenKey, kPairTextChars);
    out->expressions[tokenKey] = file.Text(section, exprKey, kPairTextChars);
  }
  if (out->file.empty() || out->type == -1 || out->tokens.empty()) return false;
  out->playflag = file.Bool(section, "playflag");
  out->play = file.Int(section, "play", 0);
  out->external = file.Bool(section, "external");
  out->logic = file.Bool(section, "logic");
  out->volume = file.Int(section, "volume", 0);
  out->loop = file.Bool(section, "loop");
  return true;
}
