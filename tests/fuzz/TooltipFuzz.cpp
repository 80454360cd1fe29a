// libFuzzer target for the tool-tip text: any bytes are a vehicle record as
// a traffic source may leave it (an identifier without terminator, NaN,
// infinite or huge numbers). The text must stay within its 80 characters and
// terminator, be empty exactly when the identifier is, and start with it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "trafficscope/TooltipText.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trafficscope::VehicleRecord vehicle;
  std::memset(&vehicle, 0, sizeof(vehicle));
  std::memcpy(&vehicle, data, size < sizeof(vehicle) ? size : sizeof(vehicle));
  char text[trafficscope::kTooltipChars + 1];
  std::memset(text, 0x55, sizeof(text));
  trafficscope::FormatTooltip(vehicle, text);
  Require(text[trafficscope::kTooltipChars] == '\0');
  const size_t idLength = strnlen(vehicle.atcId, trafficscope::kAtcIdChars);
  if (idLength == 0) {
    for (char c : text) Require(c == '\0');
    return 0;
  }
  Require(std::strncmp(text, "ID: ", 4) == 0);
  Require(std::strncmp(text + 4, vehicle.atcId, idLength < 76 ? idLength : 76) == 0);
  return 0;
}
