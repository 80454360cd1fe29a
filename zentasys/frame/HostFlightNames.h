// File names under which the host saves two special flights: the flight its
// user interface generates and its automatic exit save ("previous flight").
#pragma once

#include <cstdint>
#include <string>

// The string `id` of the host library at `libraryPath`, followed by "." and
// "flt"; `fallback` (which already ends in "flt") when the library or the
// string cannot be had.
std::string LoadHostString(const char* libraryPath, uint32_t id, const char* fallback);

struct HostFlightNames {
  std::string uiFlightName;
  std::string previousFlightName;
};

HostFlightNames LoadHostFlightNames(const char* rootFolder);
