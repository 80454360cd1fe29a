/*
 * Asks the host for the current flight's path and takes paths apart or joins them in buffers of
 * kPathChars. The functions that fill a buffer leave it empty when the result does not fit, so a
 * cut path is never passed on. Folders keep their trailing backslash, which is what lets JoinPath
 * put two parts together without adding one.
 */
#include "zentasys/frame/FlightPaths.h"

#include <cstdio>
#include <cstring>

#include "host/HostTables.h"
#include "zentasys/frame/HostServices.h"

const char kFlightExtension[] = "flt";

namespace {
bool Formatted(int written, char (&out)[kPathChars]) {
  // snprintf returns the length it wanted without the terminator, so a result of exactly
  // kPathChars is already cut.
  if (written < 0 || static_cast<size_t>(written) >= kPathChars) {
    out[0] = '\0';
    return false;
  }
  return true;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The path get_current_flight leaves at byte 4 of `block` and its length
// (within the block); null when the host has no such service.
const char* AskCurrentFlight(unsigned char* block, size_t* length) {
  const host::FlightTable* flight = HostFlight();
  if (block == nullptr || flight == nullptr || flight->get_current_flight == nullptr) return nullptr;
  // Cleared first, so a host that writes nothing yields length 0 instead of the path from an
  // earlier call.
  std::memset(block, 0, host::kFlightBlockBytes);
  flight->get_current_flight(block);
  const char* path = reinterpret_cast<const char*>(block + host::kFlightPathOffset);
  *length = strnlen(path, host::kFlightBlockBytes - host::kFlightPathOffset);
  return path;
}
}  // namespace

bool ReadCurrentFlight(unsigned char* block, char (&out)[kPathChars]) {
  out[0] = '\0';
  size_t length = 0;
  const char* path = AskCurrentFlight(block, &length);
  if (path == nullptr || length == 0 || length >= kPathChars) return false;
  std::memcpy(out, path, length);
  out[length] = '\0';
  return true;
}

bool ReadCurrentFlightFolder(unsigned char* block, char (&out)[kPathChars]) {
  out[0] = '\0';
  size_t length = 0;
  const char* path = AskCurrentFlight(block, &length);
  if (path == nullptr || length == 0) return false;
  size_t folderLength = 0;
  for (size_t i = 0; i < length; ++i) {
    // Keeps the position after the last backslash: "Flights\Old\trip" gives 12, the length of
    // "Flights\Old\". Without a backslash the folder is empty and the call still succeeds.
    if (path[i] == '\\') folderLength = i + 1;
  }
  if (folderLength >= kPathChars) return false;
  std::memcpy(out, path, folderLength);
  out[folderLength] = '\0';
  return true;
}

bool AppendFlightExtension(const char* pathNoExt, char (&out)[kPathChars]) {
  return Formatted(std::snprintf(out, kPathChars, "%s.%s", pathNoExt, kFlightExtension), out);
}

void FolderOf(const char* path, char (&out)[kPathChars]) {
  out[0] = '\0';
  const char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) return;
  const size_t length = static_cast<size_t>(slash - path) + 1;
  if (length >= kPathChars) return;
  std::memcpy(out, path, length);
  out[length] = '\0';
}

bool JoinPath(const char* a, const char* b, char (&out)[kPathChars]) {
  return Formatted(std::snprintf(out, kPathChars, "%s%s", a, b), out);
}

const char* FileNamePart(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  return slash != nullptr ? slash + 1 : path;
}

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (LowerAscii(*a) != LowerAscii(*b)) return false;
  }
  // Equal only if both strings ended together; "trip" against "trips" compares the terminator with
  // 's'.
  return *a == *b;
}
