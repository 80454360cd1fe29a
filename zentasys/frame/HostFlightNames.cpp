/*
 * Picks the two names by asking the host's own libraries under the root folder for them, falling
 * back to fixed English names when a path does not fit or a string cannot be had.
 */
#include "zentasys/frame/HostFlightNames.h"

#include "platform/HostStrings.h"
#include "zentasys/frame/FlightPaths.h"

namespace {
constexpr size_t kHostStringChars = 160;
constexpr uint32_t kUiFlightStringId = 30000;
constexpr uint32_t kPreviousFlightStringId = 8706;
const char kUiFlightFallback[] = "ui generated flight.flt";
const char kPreviousFlightFallback[] = "previous flight.flt";
const char kUiLibrary[] = "Modules\\fsui.dll";
const char kLanguageLibrary[] = "language.dll";
}  // namespace

std::string LoadHostString(const char* libraryPath, uint32_t id, const char* fallback) {
  char text[kHostStringChars];
  if (!platform::LoadLibraryString(libraryPath, id, text, sizeof(text))) return fallback;
  // Only the loaded text gets the extension: "abc" becomes "abc.flt", while a fallback is returned
  // as it stands.
  return std::string(text) + "." + kFlightExtension;
}

HostFlightNames LoadHostFlightNames(const char* rootFolder) {
  HostFlightNames names{kUiFlightFallback, kPreviousFlightFallback};
  // Without a simulator folder there is no host library to ask.
  if (rootFolder == nullptr || rootFolder[0] == '\0') return names;
  char library[kPathChars];
  // JoinPath adds no separator, so `rootFolder` must end in a backslash; with the terminator
  // counted, one over 243 characters leaves no room for this library's 16.
  names.uiFlightName = JoinPath(rootFolder, kUiLibrary, library)
                           ? LoadHostString(library, kUiFlightStringId, kUiFlightFallback)
                           : kUiFlightFallback;
  names.previousFlightName = JoinPath(rootFolder, kLanguageLibrary, library)
                                 ? LoadHostString(library, kPreviousFlightStringId, kPreviousFlightFallback)
                                 : kPreviousFlightFallback;
  return names;
}
