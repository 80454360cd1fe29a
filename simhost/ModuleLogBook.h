// The modules' log as this host keeps it: every line in memory (up to
// kMaxKept) with the module that wrote it and the host clock, and, once a
// file is named, each line written to it as "<module>: <line>" as it comes.
// The POSIX host fills it from its operating-system table's writeLog; the
// Windows host from the DLLs' own debug-output calls, taken inside this
// process (HostOsWin32.cpp). Both feed the summary's findings and the report.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace simhost {

class ModuleLogBook {
 public:
  struct Record {
    std::string module;  // the module's file name without folder and extension ("zentasys")
    std::string line;
    double hostSec = 0.0;  // the host clock when it was written
  };
  static constexpr size_t kMaxKept = 100000;

  // Every line so far, oldest first (the first kMaxKept only; the file gets them all).
  const std::vector<Record>& Records() const { return m_records; }
  void Clear() { m_records.clear(); }
  // Writes the lines so far, then each later one as it comes, to the file at
  // `localPath` (replaced). False when it cannot be opened; the lines are
  // still kept in memory.
  bool SetFile(const std::string& localPath);
  const std::string& File() const { return m_path; }
  void Write(const std::string& module, const char* line, uint64_t hostMs);

 private:
  std::vector<Record> m_records;
  std::string m_path;
  std::ofstream m_file;
};

}  // namespace simhost
