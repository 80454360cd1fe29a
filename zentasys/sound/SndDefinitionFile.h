// The sound definition file, read from disk once (a Unicode file converted
// to the ANSI code page) and read with the profile rules of IniText.h:
// sections in file order (a repeated name listed as often
// as it stands), section and key names without regard to ASCII case, only the
// first section of a name searched, values trimmed and unquoted. One pass
// over the text lists the sections and keeps, per section, the keys the sound
// reader reads (SndSectionKeys); the lookups of any key by name use an index
// of every line, made when first asked for. No lookup scans the text, so
// loading stays near linear in the file's size whatever its sections hold.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileStore.h"
#include "zentasys/frame/Findings.h"
#include "zentasys/frame/IniText.h"
#include "zentasys/sound/SndCondition.h"
#include "zentasys/sound/SndSectionKeys.h"

class SndDefinitionFile {
 public:
  // Takes the file's bytes (tests, fuzzing: the text as it stands), a
  // Unicode file converted as the profile functions convert it
  // (ini::ToAnsiText); `path` names it in findings.
  explicit SndDefinitionFile(std::string text, std::string path = std::string());
  // Reads the file at `hostPath`; an unreadable or missing file is empty, and
  // `*status` (when given) tells which.
  static SndDefinitionFile Read(const char* hostPath, platform::FileReadStatus* status = nullptr);
  // The index points into the text: not copied or moved.
  SndDefinitionFile(const SndDefinitionFile&) = delete;
  SndDefinitionFile& operator=(const SndDefinitionFile&) = delete;

  size_t Size() const { return m_text->size(); }
  // The text every view of the file and of its sections points into: whoever
  // keeps such views beyond the file's life keeps this.
  const std::shared_ptr<const std::string>& SharedText() const { return m_text; }
  const std::string& Path() const { return m_path; }
  // How the bytes were taken, and the characters the ANSI code page lacks.
  ini::TextEncoding Encoding() const { return m_encoding; }
  const std::vector<ini::LostCharacters>& LostCharacters() const { return m_lost; }
  // Section names in file order, empty names left out.
  const std::vector<std::string_view>& SectionNames() const { return m_names; }
  // The sections in file order, repeated names included (Section::repeated).
  const std::vector<ini::Index::Section>& Sections() const { return m_sections.Sections(); }
  // The first section called `name`, or null.
  const ini::Index::Section* FindSection(std::string_view name) const { return m_sections.FindSection(name); }
  // The keys the sound reader reads of `section`, one of Sections().
  SndSectionKeys::Section KeysOf(const ini::Index::Section& section) const;
  // The lines the rules read otherwise than they look, and the keys the
  // reader reads written twice in a section, as the file's one pass found
  // them (a key nothing reads may stand twice: neither line is read).
  // The size of the longest value of a key the reader reads.
  size_t LongestValue() const { return m_keys.LongestValue(); }
  // Reports those (ReviewIniText), with the characters the code page lacks.
  void Review(FindingsSink* findings) const;
  // Every key line of the file: made on first use (the lookups by name
  // below, which findings make), not by reading the sections.
  const ini::Index& Lines() const;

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
  // The line of `key` in the first section called `section`, else that
  // section's line, else 0.
  uint32_t Line(std::string_view section, std::string_view key = std::string_view()) const;

 private:
  std::shared_ptr<const std::string> m_text;  // never null
  std::string m_path;
  ini::TextEncoding m_encoding = ini::TextEncoding::kAnsi;
  std::vector<ini::LostCharacters> m_lost;
  SndSectionKeys m_keys;
  ini::Index m_sections;  // the sections only; their keys are in m_keys
  std::vector<std::string_view> m_names;
  mutable std::unique_ptr<ini::Index> m_lines;
};

// One token/expression pair of a section: "token<n>" and "expr<n>".
struct SndSectionPair {
  uint32_t n = 0;
  std::string_view token;       // the variable's name
  std::string_view expression;  // the condition text
  SndCondition condition;       // `expression`, parsed (only for a usable section)
};

// One section of the definition file as written, cut to the limits: 263
// characters for the texts, 255 for a pair's texts and the section name. The
// texts are views of the file's text (SndDefinitionFile::SharedText).
struct SndSectionText {
  std::string_view name;
  std::string_view file, nameofflag, checkflag, checkflaginv, resetflag, key, keyparam, stopfile;
  int32_t type = -1;
  int32_t numoftokens = 0;
  // Pairs 1 to n in the byte order of "token<n>" (token1, token10, token11,
  // ..., token2): the order the pairs are visited in. Kept from section to
  // section, so a reader of many sections allocates for the first only.
  std::vector<SndSectionPair> pairs;
  bool playflag = false, external = false, logic = false, loop = false;
  int32_t play = 0;
  int32_t volume = 0;
};

// "token<n>" (or, with `expression`, "expr<n>"): a pair's key as written in findings.
std::string SndPairKey(uint32_t n, bool expression = false);

// Reads section `section`; false, with only the keys read so far, when it
// defines no sound (no "file", no "type" or no token pair). The pairs are
// token1/expr1 up to "numoftokens", but no further than the highest
// tokenN/exprN the section writes: with none written, one empty pair. Above
// pair 64 only the pairs written are listed, with one empty pair for those
// not written (an empty pair names no variable: one does what many do).
//
// With `findings`, reports what of the section cannot be used as written:
// why it is skipped, values that do not parse, settings that keep it from
// ever playing, volumes out of range, blanks around list items, fewer pairs
// than "numoftokens" says. Nothing is built for the checks of a section
// that has nothing to report.
bool ReadSoundSection(const SndDefinitionFile& file, std::string_view section, SndSectionText* out,
                      FindingsSink* findings = nullptr);
// The same for `section`, one of file.Lines().Sections(), without looking its name up.
bool ReadSoundSection(const SndDefinitionFile& file, const ini::Index::Section& section, SndSectionText* out,
                      FindingsSink* findings = nullptr);
