// The sound definition file, read from disk once and indexed once, then read
// key by key with the profile rules of IniText.h: sections in file order (a
// repeated name listed as often as it stands), section and key names without
// regard to ASCII case, only the first section of a name searched, values
// trimmed and unquoted. The file is indexed once (sections, and the keys of
// each), so a lookup costs no scan of the text and loading stays near linear
// in the file's size whatever its sections hold.
#pragma once

#include <cstdint>
#include <map>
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

  size_t Size() const { return m_text.size(); }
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
  struct Key {
    std::string lowered;
    std::string_view value;  // trimmed and unquoted
  };
  // Lower-cased section name to the keys of the first section of that name,
  // sorted by lowered name, the first line of a name before later ones.
  std::unordered_map<std::string, std::vector<Key>> m_sections;
};

// One section of the definition file as written, cut to the limits: 263
// characters for the texts, 255 for a pair's texts and the section name.
struct SndSectionText {
  std::string name;
  std::string file, nameofflag, checkflag, checkflaginv, resetflag, key, keyparam, stopfile;
  int32_t type = -1;
  int32_t numoftokens = 0;
  std::map<std::string, std::string> tokens;       // "token<n>" to the variable name
  std::map<std::string, std::string> expressions;  // "token<n>" to the condition text of "expr<n>"
  bool playflag = false, external = false, logic = false, loop = false;
  int32_t play = 0;
  int32_t volume = 0;
};

// Reads section `section`; false, with only the keys read so far, when it
// defines no sound (no "file", no "type" or no token pair). Pairs beyond
// the file's size in lines cannot exist and are not looked for.
bool ReadSoundSection(const SndDefinitionFile& file, std::string_view section, SndSectionText* out);
