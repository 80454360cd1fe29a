// The Windows log back-end, read the way a debug-output viewer reads it: the
// DBWIN_BUFFER shared memory and its two events, which OutputDebugStringA
// fills when no debugger is attached.
#include "platform/Log.h"

#include <windows.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

class DebugOutputMonitor {
 public:
  DebugOutputMonitor() {
    m_bufferReady = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY");
    m_dataReady = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY");
    m_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferBytes, "DBWIN_BUFFER");
    if (m_mapping != nullptr) m_view = MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, kBufferBytes);
  }
  ~DebugOutputMonitor() {
    if (m_view != nullptr) UnmapViewOfFile(m_view);
    for (HANDLE h : {m_mapping, m_dataReady, m_bufferReady}) {
      if (h != nullptr) CloseHandle(h);
    }
  }
  bool Ready() const { return m_view != nullptr && m_bufferReady != nullptr && m_dataReady != nullptr; }

  // What `emit` puts out (its first debug string); "(nothing)" when none.
  std::string Capture(const std::function<void()>& emit) {
    SetEvent(m_bufferReady);
    emit();
    if (WaitForSingleObject(m_dataReady, 2000) != WAIT_OBJECT_0) return "(nothing)";
    // The buffer holds the writer's process id, then the text.
    return std::string(static_cast<const char*>(m_view) + sizeof(DWORD));
  }

 private:
  static constexpr DWORD kBufferBytes = 4096;
  HANDLE m_bufferReady = nullptr;
  HANDLE m_dataReady = nullptr;
  HANDLE m_mapping = nullptr;
  void* m_view = nullptr;
};

TEST(LogTest, EachLineIsOneDebugStringPrefixedWithTheModuleName) {
  DebugOutputMonitor monitor;
  ASSERT_TRUE(monitor.Ready());
  // The module here is the test program itself.
  const std::string prefix = "windows_platform_tests: ";
  struct Case {
    std::string text;
    std::string delivered;  // without the prefix and the closing line break
  };
  const Case cases[] = {
      {"configuration read from C:\\Sim\\config.ini", "configuration read from C:\\Sim\\config.ini"},
      {"two\r\nlines\n", "two  lines "},  // a line break inside would split the event
      {std::string(700, 'x'), std::string(platform::kLogLineChars - 1, 'x')},  // cut, not dropped
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(monitor.Capture([&] { platform::LogLine(c.text.c_str()); }), prefix + c.delivered + "\n") << c.text;
  }
  EXPECT_EQ(monitor.Capture([] { platform::LogLine(nullptr); }), prefix + "\n");
  EXPECT_EQ(monitor.Capture([] { platform::Log("%s failed in %s (%d)", "CSystemX", "Update", 7); }),
            prefix + "CSystemX failed in Update (7)\n");
}

}  // namespace
