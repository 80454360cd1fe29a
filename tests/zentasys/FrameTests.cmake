zenta_add_gtest(zentasys_frame_tests SOURCES FrameTest.cpp LIBS zentasys_core zenta_test_support)
if(NOT WIN32)
  # simhost's operating-system table stands in for Windows here.
  zenta_add_gtest(zentasys_os_tests SOURCES OsServicesTest.cpp LIBS zentasys_core zenta_test_support)
endif()
