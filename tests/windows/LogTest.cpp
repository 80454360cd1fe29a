// The Windows log back-end, read the way a debugger reads it: this program
// starts itself again as a debuggee that writes the lines below and nothing
// else, and collects every debug string that process puts out, one debug
// event per OutputDebugStringA call. A debugger sees only its own debuggee's
// strings, and a debuggee's strings go to its debugger alone, so no other
// program running at the same time (under the same wine server, say) can
// show up here or be held up by this test.
#include "platform/Log.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The switch that makes this program the writer instead of running its tests.
constexpr char kWriterSwitch[] = "--write-log-cases";

struct Case {
  const char* text;          // as handed to LogLine
  std::string delivered;     // without the prefix and the closing line break
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"configuration read from C:\\Sim\\config.ini", "configuration read from C:\\Sim\\config.ini"},
      {"two\r\nlines\n", "two  lines "},  // a line break inside would split the event
      {nullptr, ""},
      {"", ""},
  };
  return cases;
}
const std::string kLongText(700, 'x');

// The debuggee's side: every case, one log call each, in order.
void WriteCases() {
  for (const Case& c : Cases()) platform::LogLine(c.text);
  platform::LogLine(kLongText.c_str());  // cut, not dropped
  platform::Log("%s failed in %s (%d)", "CSystemX", "Update", 7);
}

// Runs before any test when started as the writer, and ends the process.
[[maybe_unused]] const bool g_isWriter = [] {
  if (std::strstr(GetCommandLineA(), kWriterSwitch) == nullptr) return false;
  WriteCases();
  ExitProcess(0);
}();

struct Debuggee {
  std::vector<std::string> strings;  // every debug string, in order
  DWORD exitCode = STILL_ACTIVE;
  std::string failure;  // why the run was not seen to its end; "" when it was
};

// Starts this program with `arguments` as a debuggee and collects its debug
// strings until it exits, for at most `limitMs`; a debuggee still running
// then is ended.
Debuggee RunUnderDebugger(const std::string& arguments, DWORD limitMs) {
  Debuggee run;
  char program[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, program, sizeof(program));
  if (length == 0 || length >= sizeof(program)) {
    run.failure = "this program's own file name cannot be had";
    return run;
  }
  std::string commandLine = "\"" + std::string(program) + "\" " + arguments;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr,
                      &startup, &process)) {
    run.failure = "CreateProcess under the debugger failed, error " + std::to_string(GetLastError());
    return run;
  }
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    DEBUG_EVENT event;
    if (spent >= limitMs || !WaitForDebugEvent(&event, limitMs - spent)) {
      run.failure = "the debuggee did not exit within " + std::to_string(limitMs) + " ms";
      DebugActiveProcessStop(process.dwProcessId);
      TerminateProcess(process.hProcess, 1);
      break;
    }
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile != nullptr) CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile != nullptr) CloseHandle(event.u.LoadDll.hFile);
        break;
      case OUTPUT_DEBUG_STRING_EVENT: {
        const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
        std::string text(info.nDebugStringLength, '\0');
        SIZE_T read = 0;
        if (info.fUnicode || !ReadProcessMemory(process.hProcess, info.lpDebugStringData, &text[0], text.size(),
                                                &read)) {
          text = "(unreadable debug string)";
        } else {
          text.resize(strnlen(text.c_str(), read));  // the length counts the closing zero
        }
        run.strings.push_back(text);
        break;
      }
      case EXCEPTION_DEBUG_EVENT:
        // The loader's breakpoint is the debugger's to pass over; anything
        // else is the debuggee's own.
        if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
          status = DBG_EXCEPTION_NOT_HANDLED;
        }
        break;
      default:
        break;
    }
    const bool exited = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT &&
                        event.dwProcessId == process.dwProcessId;
    if (exited) run.exitCode = event.u.ExitProcess.dwExitCode;
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    if (exited) break;
  }
  WaitForSingleObject(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

TEST(LogTest, EachLineIsOneDebugStringPrefixedWithTheModuleName) {
  const Debuggee writer = RunUnderDebugger(kWriterSwitch, 60000);
  ASSERT_EQ(writer.failure, "");
  EXPECT_EQ(writer.exitCode, 0u);
  // The module here is the test program itself.
  const std::string prefix = "windows_platform_tests: ";
  std::vector<std::string> expected;
  for (const Case& c : Cases()) expected.push_back(prefix + c.delivered + "\n");
  expected.push_back(prefix + std::string(platform::kLogLineChars - 1, 'x') + "\n");
  expected.push_back(prefix + "CSystemX failed in Update (7)\n");
  EXPECT_EQ(writer.strings, expected);
}

}  // namespace
