# Profile files: the INI text rules, and CProfileFile on the real file system
# (POSIX; under wine the reader is compared with Windows' own in tests/windows).
set(profile_tests ${CMAKE_CURRENT_LIST_DIR}/IniTextTest.cpp)
if(NOT WIN32)
  list(APPEND profile_tests ${CMAKE_CURRENT_LIST_DIR}/ProfileFileTest.cpp)
endif()
zenta_add_gtest(zentasys_profile_tests SOURCES ${profile_tests} LIBS zentasys_core)
