# Cross build of the shipping DLLs for the 32-bit simulator: i686-w64-mingw32
# with the Win32 thread model (no libwinpthread); cmake/Flavour.cmake links the
# runtimes statically. The modules start no threads and take no locks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZENTA_MINGW_TRIPLE i686-w64-mingw32)
set(ZENTA_MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
