# Shared part of the two mingw-w64 toolchain files; expects ZENTA_MINGW_TRIPLE
# and ZENTA_MINGW_THREADS (win32 or posix), the compiler's thread model.
#
# The thread model is named, not left to the system's alternatives: the
# "-win32" compilers need no libwinpthread at all, the "-posix" ones give the
# C++ threading library that GoogleTest needs (linked statically all the same).
foreach(tool gcc g++)
  find_program(ZENTA_MINGW_${tool}
    NAMES ${ZENTA_MINGW_TRIPLE}-${tool}-${ZENTA_MINGW_THREADS}
    REQUIRED)
endforeach()
set(CMAKE_C_COMPILER ${ZENTA_MINGW_gcc})
set(CMAKE_CXX_COMPILER ${ZENTA_MINGW_g++})
find_program(CMAKE_RC_COMPILER NAMES ${ZENTA_MINGW_TRIPLE}-windres REQUIRED)
find_program(ZENTA_MINGW_OBJDUMP NAMES ${ZENTA_MINGW_TRIPLE}-objdump objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ZENTA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
