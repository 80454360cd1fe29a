# Test programs of the windows-x64 flavour run under wine64, in a wine prefix
# inside the build tree (created on first use by scripts/wine-run.sh).
#
# zenta_wine_test(<target>) adds one ctest case per test program; the program
# runs with --gtest_brief=1, so its failures are what the log shows. A setup
# fixture creates the prefix before any program starts, so parallel ctest runs
# never race to create it.
#
# The 32-bit flavour cannot execute here; its test programs are built but not run.

set(ZENTA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix of this build's tests")
find_program(ZENTA_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
set(ZENTA_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)

if(CMAKE_SIZEOF_VOID_P EQUAL 8 AND NOT ZENTA_WINE64)
  message(WARNING "wine64 not found: the Windows test programs will be built but not run")
endif()

# Runs a host program under wine with this build's prefix; for tests that
# need more than one program (e.g. a registry seed followed by a test).
set(ZENTA_WINE_COMMAND env ZENTA_WINE64=${ZENTA_WINE64} sh ${ZENTA_WINE_RUN} ${ZENTA_WINE_PREFIX})

if(CMAKE_SIZEOF_VOID_P EQUAL 8 AND ZENTA_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENTA_WINE_COMMAND})
  add_test(NAME wine_prefix_setup COMMAND ${ZENTA_WINE_COMMAND})
  set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP zenta_wine_prefix TIMEOUT 300)
endif()

function(zenta_wine_test name)
  if(NOT (CMAKE_SIZEOF_VOID_P EQUAL 8 AND ZENTA_WINE64))
    return()
  endif()
  add_test(NAME ${name} COMMAND ${ZENTA_WINE_COMMAND} $<TARGET_FILE:${name}> --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED zenta_wine_prefix TIMEOUT 300)
endfunction()
