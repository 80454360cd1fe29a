# Test programs of the Windows flavours run under wine, in a wine prefix inside
# the build tree (created on first use by scripts/wine-run.sh): the 32-bit
# flavour (the shipping DLLs) under wine32 in a win32 prefix, the 64-bit one
# under wine64.
#
# zenta_wine_test(<target>) adds one ctest case per test program; the program
# runs with --gtest_brief=1, so its failures are what the log shows. A setup
# fixture creates the prefix before any program starts, so parallel ctest runs
# never race to create it. Where wine cannot run this flavour's programs (no
# launcher, or a machine that does not execute 32-bit code), the runner exits
# with 77 and every such test is reported as skipped.

set(ZENTA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix of this build's tests")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(ZENTA_WINEARCH win32)
  find_program(ZENTA_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
else()
  set(ZENTA_WINEARCH win64)
  find_program(ZENTA_WINE NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
endif()
if(NOT ZENTA_WINE)
  set(ZENTA_WINE /usr/lib/wine/missing-wine)
  message(WARNING "no wine launcher for ${ZENTA_WINEARCH}: the Windows test programs will be reported as skipped")
endif()
set(ZENTA_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)

# Runs a host program under wine with this build's prefix; for tests that
# need more than one program (e.g. a registry seed followed by a test).
set(ZENTA_WINE_COMMAND env ZENTA_WINE=${ZENTA_WINE} ZENTA_WINEARCH=${ZENTA_WINEARCH} sh ${ZENTA_WINE_RUN}
    ${ZENTA_WINE_PREFIX})

set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENTA_WINE_COMMAND})
add_test(NAME wine_prefix_setup COMMAND ${ZENTA_WINE_COMMAND})
set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP zenta_wine_prefix TIMEOUT 300 SKIP_RETURN_CODE 77)

function(zenta_wine_test name)
  add_test(NAME ${name} COMMAND ${ZENTA_WINE_COMMAND} $<TARGET_FILE:${name}> --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED zenta_wine_prefix TIMEOUT 300 SKIP_RETURN_CODE 77)
endfunction()
