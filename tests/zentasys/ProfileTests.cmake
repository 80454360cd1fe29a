# Profile files: the INI text rules and CProfileFile on the real file system.
zenta_add_gtest(zentasys_profile_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProfileFileTest.cpp ${CMAKE_CURRENT_LIST_DIR}/IniTextTest.cpp
  LIBS zentasys_core)
