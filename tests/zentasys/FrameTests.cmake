zenta_add_gtest(zentasys_frame_tests SOURCES FrameTest.cpp FakeHost.cpp LIBS zentasys_core)
