// libFuzzer target for the sound definition file: any bytes are a file.
// Besides not crashing or overflowing, every input must read as the profile
// rules read it: each key of the first sections (those the loader reads, and
// a few more) gives what ini::FindValue gives on the text as the profile
// functions take it (a Unicode file converted), its review names lines the
// text holds, and a section that defines a
// sound has its file, type and at least one pair. Conditions and name lists
// of every section are parsed as the loader parses them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zentasys/frame/IniText.h"
#include "zentasys/sound/SndCondition.h"
#include "zentasys/sound/SndDefinitionFile.h"
#include "zentasys/sound/SndEntry.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

size_t Commas(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += c == ',' ? 1 : 0;
  return count;
}

// Keeps the findings' lines.
class Lines final : public FindingsSink {
 public:
  void Report(Finding finding) override { last = finding.line > last ? finding.line : last; }
  uint32_t last = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const SndDefinitionFile file(text);
  ini::ToAnsiText(&text);
  Lines said;
  file.Review(&said);
  size_t lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
  Require(said.last <= lines);

  size_t looked = 0;
  for (std::string_view section : file.SectionNames()) {
    if (++looked <= 8) {
      for (const char* key : {"file", "type", "numoftokens", "token1", "expr1", "token10", "loop", "key", " x ", "="}) {
        std::string_view mine;
        std::string_view rules;
        const bool found = file.Find(section, key, &mine);
        Require(found == ini::FindValue(text, section, key, &rules));
        if (found) Require(mine == rules);
      }
    }
    SndSectionText read;
    if (!ReadSoundSection(file, section, &read)) continue;
    Require(!read.file.empty() && read.type != -1 && !read.pairs.empty());
    Require(read.file.size() <= 263 && read.name.size() <= 255);
    for (size_t i = 0; i < read.pairs.size(); ++i) {
      const SndSectionPair& pair = read.pairs[i];
      Require(pair.token.size() <= 255 && pair.expression.size() <= 255);
      Require(i == 0 || SndPairKey(read.pairs[i - 1].n) < SndPairKey(pair.n));
      // As the lookups by name find them.
      Require(pair.token == file.Text(section, SndPairKey(pair.n), 255));
      Require(pair.expression == file.Text(section, SndPairKey(pair.n, true), 255));
      const SndCondition parsed = ParseCondition(pair.expression);
      Require(parsed.op == pair.condition.op && !std::isnan(parsed.number));
      Require(parsed.op != OpNone || parsed.number == 0.0);
    }
    for (const std::string_view* list : {&read.checkflag, &read.checkflaginv, &read.nameofflag, &read.resetflag,
                                         &read.stopfile}) {
      if (list->empty()) continue;
      const auto names = SplitList(*list);
      Require(names.size() == Commas(*list) + 1);
      for (const std::string& name : names) Require(name.size() <= 255);
    }
    ParseCondition(read.keyparam).Holds(4294967295.0);
  }
  return 0;
}
