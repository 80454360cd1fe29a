// The tool-tip text of a vehicle, as the panel shows it under the mouse:
// "ID: <id> ALT: <diff>ft GS: <kt>kt TRK: <deg>° DST: <nm>nm", the degree
// sign being byte 0xB0 (Windows-1252), the altitude difference rounded to the
// nearest hundred feet (half up: -1250 gives -1200, +1250 gives 1300).
#pragma once

#include "trafficscope/VehicleRecord.h"

namespace trafficscope {

constexpr int kTooltipChars = 80;

// Clears all 81 bytes of `text`, then formats the vehicle into it unless its
// identifier is empty. A text longer than 80 characters is cut at 80.
void FormatTooltip(const VehicleRecord& vehicle, char (&text)[kTooltipChars + 1]);

// floor(feet / 100 + 0.5), kept within the int range (0 for NaN).
int HundredsOfFeet(double feet);

}  // namespace trafficscope
