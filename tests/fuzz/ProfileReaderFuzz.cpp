// libFuzzer target for the INI text rules: any bytes are a profile file.
// Besides not crashing, every input must keep the writer's promises: the key
// written reads back, no section appears or goes except the one added, and
// writing the same value twice changes nothing the second time; a batch of
// writes gives what the same writes one by one give (in a text with a lone CR
// ending, the same keys and values); and a section found by
// its header alone holds the keys the full reader gives it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zentasys/frame/IniEdits.h"
#include "zentasys/frame/IniSection.h"
#include "zentasys/frame/IniText.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool HoldsLoneCr(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string_view> names = ini::SectionNames(text);
  size_t looked = 0;
  for (std::string_view section : names) {
    if (++looked > 8) break;
    for (const char* key : {"Title", "x", "AP_BankH", "Enable"}) {
      std::string_view value;
      if (ini::FindValue(text, section, key, &value)) {
        Require(value.data() >= text.data() && value.data() + value.size() <= text.data() + text.size());
        (void)ini::ParseLeadingDouble(value);
        (void)ini::ParseLeadingInt(value);
      }
    }
  }
  (void)ini::ParseLeadingDouble(text);
  (void)ini::ParseLeadingInt(text);

  const ini::Index full(text);
  looked = 0;
  for (std::string_view name : names) {
    if (++looked > 8) break;
    const ini::Index::Section* expected = full.FindSection(name);
    ini::SectionHeader header;
    size_t end = 0;
    Require(ini::FindSection(text, name, &header, &end) == (expected != nullptr));
    if (expected == nullptr) continue;
    const ini::Index one(text.substr(header.begin, end - header.begin));
    Require(one.Sections().size() == 1 && one.Sections()[0].keyCount == expected->keyCount);
    for (uint32_t k = 0; k < expected->keyCount; ++k) {
      Require(one.Keys()[k].name == full.Keys()[expected->firstKey + k].name);
      Require(one.Keys()[k].value == full.Keys()[expected->firstKey + k].value);
    }
  }

  // Write into the file's first section when it has one, else into a new one.
  const std::string section = names.empty() ? std::string("Ralvi Zenta") : std::string(ini::TrimBlanks(names[0]));
  const bool sectionExisted = !names.empty();
  std::string changed;
  const ini::EditResult result = ini::SetValue(text, section, "AP_BankH", "0.500000", &changed);
  if (result == ini::EditResult::kRefused) {
    // Only a name that cannot be written back may be refused.
    Require(section.find_first_of("\r\n") != std::string::npos);
    return 0;
  }
  const std::string& written = result == ini::EditResult::kChanged ? changed : std::string(text);
  std::string_view readBack;
  Require(ini::FindValue(written, section, "AP_BankH", &readBack));
  Require(readBack == "0.500000");

  std::vector<std::string_view> namesAfter = ini::SectionNames(written);
  if (!sectionExisted) {
    Require(!namesAfter.empty() && namesAfter.back() == section);
    namesAfter.pop_back();
  }
  Require(namesAfter.size() == names.size());
  for (size_t i = 0; i < names.size(); ++i) Require(namesAfter[i] == names[i]);

  std::string again;
  Require(ini::SetValue(written, section, "AP_BankH", "0.500000", &again) == ini::EditResult::kUnchanged);

  // Keys existing and missing, in the file's sections and a new one, one set
  // twice: batched as one by one.
  const std::string second = names.size() > 1 ? std::string(ini::TrimBlanks(names[1])) : std::string("Other");
  const std::pair<const std::string*, const char*> writes[] = {
      {&section, "x"}, {&second, "Title"}, {&section, "AP_BankH"}, {&second, "added"}, {&section, "X"}};
  const std::string fresh = "Ralvi Zenta added";
  ini::KeyEdits edits;
  std::string oneByOne(text);
  int n = 0;
  for (const auto& w : writes) {
    const std::string value = std::to_string(++n);
    const ini::EditResult single = ini::SetValueInPlace(&oneByOne, *w.first, w.second, value);
    Require((edits.Set(*w.first, w.second, value) == ini::EditResult::kRefused) == (single == ini::EditResult::kRefused));
  }
  Require(ini::SetValueInPlace(&oneByOne, fresh, "k", "v") != ini::EditResult::kRefused);
  Require(edits.Set(fresh, "k", "v") != ini::EditResult::kRefused);
  std::string batched;
  if (edits.Apply(text, &batched) != ini::EditResult::kChanged) batched = std::string(text);
  if (!HoldsLoneCr(text)) {
    Require(batched == oneByOne);
    return 0;
  }
  // Where a lone CR meets an LF, one key at a time may join the two into one
  // ending where the batch does not: the keys and values read the same.
  const ini::Index a(batched);
  const ini::Index b(oneByOne);
  Require(a.Sections().size() == b.Sections().size() && a.Keys().size() == b.Keys().size());
  for (size_t i = 0; i < a.Sections().size(); ++i) {
    Require(a.Sections()[i].name == b.Sections()[i].name && a.Sections()[i].keyCount == b.Sections()[i].keyCount);
  }
  for (size_t i = 0; i < a.Keys().size(); ++i) {
    Require(a.Keys()[i].name == b.Keys()[i].name && a.Keys()[i].value == b.Keys()[i].value);
  }
  return 0;
}
