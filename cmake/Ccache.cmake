# Compiler cache. When ccache is installed (scripts/setup.sh installs it) and
# no launcher was given, every compiler of every flavour, the mingw-w64 cross
# compilers too, runs through it. Paths are made relative to this source tree
# and the working directory is left out of the hash, so clones in different
# folders share their hits (the debug information then names the folder of
# whichever clone compiled an object first). The test programs' precompiled
# header needs the sloppiness ccache documents for precompiled headers. The
# inode cache keeps each file's hash by its inode and times: the precompiled
# header (about 86 MB) is then hashed once per build tree, not once for each
# test source that includes it (a second or more apiece on these machines).
# ZENTA_CCACHE=OFF turns it off.
option(ZENTA_CCACHE "Compile through ccache when it is installed" ON)
if(ZENTA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT CMAKE_C_COMPILER_LAUNCHER)
  find_program(ZENTA_CCACHE_PROGRAM ccache)
  find_program(ZENTA_ENV_PROGRAM env)
  if(ZENTA_CCACHE_PROGRAM AND ZENTA_ENV_PROGRAM)
    set(ZENTA_COMPILER_LAUNCHER
        ${ZENTA_ENV_PROGRAM} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${ZENTA_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ZENTA_COMPILER_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZENTA_COMPILER_LAUNCHER})
    message(STATUS "Compiling through ${ZENTA_CCACHE_PROGRAM}")
  endif()
endif()
