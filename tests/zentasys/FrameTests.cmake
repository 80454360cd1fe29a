zenta_add_gtest(zentasys_frame_tests SOURCES FrameTest.cpp LIBS zentasys_core zenta_test_support)
if(NOT WIN32)
  # simhost's operating-system table stands in for Windows here.
  zenta_add_gtest(zentasys_os_tests SOURCES OsServicesTest.cpp LIBS zentasys_core zenta_test_support)
  # Guarded broadcasts and the module log, over simhost's host tables.
  zenta_add_gtest(zentasys_log_tests SOURCES FrameLogTest.cpp HostedZentasys.cpp LIBS zentasys_core zenta_test_support)
endif()
if(NOT WIN32)
  # Saved flights through the module's real entry points, over simhost's host tables.
  zenta_add_gtest(zentasys_saved_flight_tests SOURCES SavedFlightTest.cpp HostedZentasys.cpp LIBS zentasys_core zenta_test_support)
endif()
if(NOT WIN32)
  # The exit save with navcomplex loaded beside zentasys, as two shared objects.
  zenta_add_gtest(zentasys_exit_save_modules_tests SOURCES ExitSaveWithNavcomplexTest.cpp
    LIBS simhost_core
    LOCATIONS kZentasysModule $<TARGET_FILE:zentasys> kNavcomplexModule $<TARGET_FILE:navcomplex>)
  add_dependencies(zentasys_exit_save_modules_tests zentasys navcomplex)
endif()
