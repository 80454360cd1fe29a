// `simhost run --aircraft DIR`: the aircraft folder copied into the run's
// simulator folder (DIR/sim/Ralvi/Zenta), where the modules look for it.
#pragma once

#include <string>

namespace simhost {

// Replaces the folder `to` whole with a copy of the folder `from`: what an
// earlier copy held is gone, so that a file deleted from the aircraft since
// is missing here too. Folders are walked through the platform's folder
// listing and files copied byte for byte, so that names in any code page
// arrive as they stand; links are followed (what they lead to is copied).
// Both paths are in the host's form, ANSI text on Windows. A `from` that is
// `to`, lies inside it or holds it is refused, as its copy would remove or
// swallow the aircraft itself. False, with the reason (naming the file or
// folder) in `error`, when anything cannot be removed, made or copied.
bool ReplaceAircraftCopy(const std::string& from, const std::string& to, std::string* error);

}  // namespace simhost
