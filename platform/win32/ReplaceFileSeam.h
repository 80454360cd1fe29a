// The Windows file store calls ReplaceFileA through this pointer, so that a
// test can make it fail the ways a disk, a network share or a virus scanner
// makes it fail. Not part of the platform interface.
#pragma once

#include <windows.h>

namespace platform {
namespace win32 {

using ReplaceFileFunction = BOOL(WINAPI*)(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags,
                                          LPVOID exclude, LPVOID reserved);

// Null restores the system's ReplaceFileA.
void SetReplaceFileFunction(ReplaceFileFunction function);

}  // namespace win32
}  // namespace platform
