// zenta-check.exe writing to a Russian console: the files' text is in code
// page 1251, the console's in 866. Run through in-cp1251.sh (GetACP() 1251)
// in the prefix of with-window-prefix.sh (a console needs wine's display
// driver, even the null one). The findings must read as their Cyrillic
// characters in the console's own buffer.
#include <windows.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "windows/WinTestSupport.h"

namespace {

// "Сирена.wav" in code page 1251.
const std::string kSirenCp1251 = "\xD1\xE8\xF0\xE5\xED\xE0.wav";

std::wstring ConsoleText(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console, &info)) return L"";
  std::wstring text;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    if (!ReadConsoleOutputCharacterW(console, line.data(), info.dwSize.X, COORD{0, row}, &read)) break;
    line.resize(read);
    text += line;  // rows joined: a long line wraps at the buffer's width
  }
  return text;
}

TEST(ConsoleOutputUnderWine, FindingsReadAsTheirCyrillicTextInACodePage866Console) {
  ASSERT_EQ(GetACP(), 1251u) << "run through in-cp1251.sh";
  wintest::TempFolder aircraft;
  ASSERT_FALSE(aircraft.path().empty());
  ASSERT_TRUE(CreateDirectoryA((aircraft.path() + "\\Config").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((aircraft.path() + "\\Sound").c_str(), nullptr));
  std::ofstream(aircraft.path() + "\\Config\\config.ini", std::ios::binary)
      << "[Sound]\r\nEnable=True\r\nSoundConfig=sounds.ini\r\n";
  std::ofstream(aircraft.path() + "\\Config\\sounds.ini", std::ios::binary)
      << "[Siren]\r\nfile=" << kSirenCp1251 << "\r\ntype=0\r\nnumoftokens=1\r\ntoken1=PANEL_LIGHTS\r\nexpr1=&gt 0\r\n";
  // A folder with a wave, though not the one named (an empty folder is said once, for the folder).
  std::ofstream(aircraft.path() + "\\Sound\\other.wav", std::ios::binary) << "RIFF";

  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  ASSERT_TRUE(SetConsoleOutputCP(866));  // a Russian console's code page
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(console, INVALID_HANDLE_VALUE);
  DWORD mode = 0;
  ASSERT_TRUE(GetConsoleMode(console, &mode)) << "no console here";

  char check[MAX_PATH];
  ASSERT_NE(GetFullPathNameA((wintest::ProgramFolder() + "..\\..\\tools\\zenta-check.exe").c_str(), MAX_PATH, check,
                             nullptr),
            0u);
  std::string command = "\"" + std::string(check) + "\" \"" + aircraft.path() + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = console;
  startup.hStdError = console;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
      << command;
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  const std::wstring shown = ConsoleText(console);
  CloseHandle(console);
  FreeConsole();
  EXPECT_EQ(status, 2u);  // an error: the wave is missing
  EXPECT_NE(shown.find(L"[Siren] file names Сирена.wav, which is not a wave of the sound folder"), std::wstring::npos)
      << "the console shows: " << testing::PrintToString(shown);
}

}  // namespace
