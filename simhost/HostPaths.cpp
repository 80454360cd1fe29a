/*
 * Swaps the two separators one for one on a copy, so length is kept; on Windows ToLocalPath
 * returns its input unchanged.
 */
#include "simhost/HostPaths.h"

#include <algorithm>

namespace simhost {

std::string ToHostPath(const std::string& localPath) {
  std::string path = localPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string ToLocalPath(const std::string& hostPath) {
#if defined(_WIN32)
  return hostPath;
#else
  std::string path = hostPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
#endif
}

}  // namespace simhost
