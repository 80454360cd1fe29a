// libFuzzer target for the INI text rules: any bytes are a profile file.
// Besides not crashing, every input must keep the writer's promises: the key
// written reads back, no section appears or goes except the one added, and
// writing the same value twice changes nothing the second time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zentasys/frame/IniText.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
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
  return 0;
}
