// The sound definition file, read from disk once and indexed once, then read
// key by key with the profile rules of IniText.h: sections in file order (a
// repeated name listed as often as it stands), section and key names without
// regard to ASCII case, only the first section of a name searched, values
// trimmed and unquoted. A key lookup scans only its own section, so loading
// a file of many sections stays linear in its size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class SndDefinitionFile {
 public:
  // Takes the text as it stands (tests, fuzzing).
  explicit SndDefinitionFile(std::string text);
  // Reads the file at `hostPath`; an unreadable or missing file is empty.
  static SndDefinitionFile Read(const char* hostPath);
  // The index points into the text: not copied or moved.
  SndDefinitionFile(const SndDefinitionFile&) = delete;
  SndDefinitionFile& operator=(const SndDefinitionFile&) = delete;

  // Section names in file order, empty names left out.
  const std::vector<std::string_view>& SectionNames() const { return m_names; }

  // The value of `key` in the first section called `section`; false when
  // either is missing.
  bool Find(std::string_view section, std::string_view key, std::string_view* value) const;
  // Text value cut to `maxChars`, "" when missing.
  std::string Text(std::string_view section, std::string_view key, size_t maxChars) const;
  // As ReadProfileInt: the default when missing or empty, else the leading
  // decimal integer (0 without digits), saturated.
  int32_t Int(std::string_view section, std::string_view key, int32_t defaultValue) const;
  // As ReadProfileBool: "true"/"false" in any case, otherwise false.
  bool Bool(std::string_view section, std::string_view key) const;

 private:
  void Index();

  std::string m_text;
  std::vector<std::string_view> m_names;
  // Lower-cased name to the text of the first section of that name, from
  // its header line to the next header line.
  std::unordered_map<std::string, std::string_view> m_sections;
};
