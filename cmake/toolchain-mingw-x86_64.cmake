# Cross build of the same code as 64-bit Windows programs, run under wine64.
# The POSIX thread model, because GoogleTest needs std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ZENTA_MINGW_TRIPLE x86_64-w64-mingw32)
set(ZENTA_MINGW_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
