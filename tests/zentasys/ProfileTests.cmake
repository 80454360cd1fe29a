# Profile files: the INI text rules, and CProfileFile on the real file system
# (POSIX; under wine the reader is compared with Windows' own in tests/windows).
set(profile_tests ${CMAKE_CURRENT_LIST_DIR}/IniTextTest.cpp ${CMAKE_CURRENT_LIST_DIR}/IniReviewTest.cpp
                  ${CMAKE_CURRENT_LIST_DIR}/IniEditsTest.cpp)
if(NOT WIN32)
  list(APPEND profile_tests ${CMAKE_CURRENT_LIST_DIR}/ProfileFileTest.cpp)
endif()
zenta_add_gtest(zentasys_profile_tests SOURCES ${profile_tests} LIBS zentasys_core)

if(NOT WIN32)
  # Faults injected into this program's own write(2) and rename(2).
  zenta_add_gtest(zentasys_flight_stress_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FlightFileStressTest.cpp ${CMAKE_CURRENT_LIST_DIR}/HostedZentasys.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/FileFaults.cpp
    LIBS zentasys_core zenta_test_support ${CMAKE_DL_LIBS})
endif()

if(NOT WIN32)
  # Benchmarks, not tests: the flight save and restore against the least work
  # a save can do (docs/benchmarks.md); run them by hand.
  add_executable(flight_save_bench ${CMAKE_CURRENT_LIST_DIR}/FlightSaveBench.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/HostedZentasys.cpp)
  zenta_bench_options(flight_save_bench)
  target_link_libraries(flight_save_bench PRIVATE zentasys_core zenta_test_support GTest::gtest)
  add_executable(flight_save_floor ${CMAKE_CURRENT_LIST_DIR}/FlightSaveFloor.cpp)
  zenta_bench_options(flight_save_floor)
endif()
