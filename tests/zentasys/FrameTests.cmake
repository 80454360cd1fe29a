zenta_add_gtest(zentasys_frame_tests SOURCES FrameTest.cpp FakeHost.cpp LIBS zentasys_core)
if(NOT WIN32)
  # simhost's operating-system table stands in for Windows here.
  zenta_add_gtest(zentasys_os_tests SOURCES OsServicesTest.cpp FakeHost.cpp LIBS zentasys_core simhost_core)
  # Guarded broadcasts and the module log, over simhost's host tables.
  zenta_add_gtest(zentasys_log_tests SOURCES FrameLogTest.cpp LIBS zentasys_core simhost_core)
endif()
