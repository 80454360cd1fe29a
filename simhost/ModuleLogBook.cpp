#include "simhost/ModuleLogBook.h"

namespace simhost {

bool ModuleLogBook::SetFile(const std::string& localPath) {
  m_file.close();
  m_file.clear();
  m_path.clear();
  m_file.open(localPath, std::ios::binary | std::ios::trunc);
  if (!m_file) return false;
  m_path = localPath;
  for (const Record& record : m_records) m_file << record.module << ": " << record.line << '\n';
  m_file.flush();
  return true;
}

void ModuleLogBook::Write(const std::string& module, const char* line, uint64_t hostMs) {
  const std::string text = line != nullptr ? line : "";
  if (m_records.size() < kMaxKept) m_records.push_back(Record{module, text, static_cast<double>(hostMs) / 1000.0});
  if (m_file.is_open()) {
    // Flushed line by line: a run that dies still leaves what led up to it.
    m_file << module << ": " << text << '\n';
    m_file.flush();
  }
}

}  // namespace simhost
