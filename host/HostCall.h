// Calling conventions and export markers of the host seam.
//
// The 32-bit simulator calls every module entry, gauge callback, gauge routine,
// event hook and panel service with stdcall; the key-event handler is the one
// cdecl exception. On every other target the platform default applies, so one
// declaration serves the shipping DLLs, the 64-bit Windows tests and Linux.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define HOST_STDCALL __stdcall
#define HOST_CDECL __cdecl
#define HOST_THISCALL __thiscall
#define HOST_IS_WIN32_X86 1
#else
#define HOST_STDCALL
#define HOST_CDECL
#define HOST_THISCALL
#define HOST_IS_WIN32_X86 0
#endif

// Marks a definition the host finds by name (Linkage, ImportTable); use it
// inside an extern "C" block. On Windows a module's .def file exports them:
// a program that links a module's objects (the checker) then exports nothing.
#if defined(_WIN32)
#define HOST_EXPORT
#else
#define HOST_EXPORT __attribute__((visibility("default")))
#endif
