// Helpers shared by the Windows back-end tests.
#pragma once

#include <cstdint>
#include <string>

namespace wintest {

// Folder of the running test program, ending in a backslash.
std::string ProgramFolder();

// Sets the simulator's registry value "EXE Path" (the simulator folder
// zentasys reads) to `folder`; false when it cannot. ClearSimulatorExePath
// removes the value.
bool SetSimulatorExePath(const std::string& folder);
void ClearSimulatorExePath();

// Dispatches this thread's messages for `durationMs`, or until `done()` holds.
template <typename Done>
void PumpMessagesFor(uint32_t durationMs, Done done);
void PumpMessagesFor(uint32_t durationMs);

// A fresh, empty folder below the temporary folder, removed with its files
// when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }  // no trailing backslash
  // Creates (or truncates) a file in the folder; false when it cannot.
  bool createFile(const char* name) const;
  bool renameFile(const char* from, const char* to) const;

 private:
  std::string m_path;
};

namespace detail {
bool PumpOnce(uint32_t waitMs);
uint32_t NowMs();
}  // namespace detail

template <typename Done>
void PumpMessagesFor(uint32_t durationMs, Done done) {
  const uint32_t start = detail::NowMs();
  while (!done() && detail::NowMs() - start < durationMs) detail::PumpOnce(5);
}

}  // namespace wintest
