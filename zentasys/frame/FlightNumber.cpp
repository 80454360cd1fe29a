/*
 * Turns a double into decimal text and stores it under a key of the module's flight section,
 * turning away a null flight or a non-finite value first.
 */
#include "zentasys/frame/FlightNumber.h"

#include <cmath>

#include "platform/Log.h"
#include "zentasys/frame/FixedText.h"
#include "zentasys/frame/FlightStateSection.h"
#include "zentasys/frame/ProfileFile.h"

bool WriteFlightNumber(CProfileFile* flight, const char* key, double value) {
  if (flight == nullptr) return false;
  if (!std::isfinite(value)) {
    platform::Log("%s not saved into %s: its value is %s, which no flight can hold; the key stays as the file had it",
                  key, flight->path, std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf");
    return false;
  }
  // "%f" of the largest double is 316 characters.
  char text[400];
  // WriteProfileString runs after a successful format, so a cut number never reaches the file.
  return FormatFixed(value, text, sizeof(text)) && WriteProfileString(flight, kFlightStateSection, key, text);
}
