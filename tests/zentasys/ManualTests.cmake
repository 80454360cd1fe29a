# The manual against the code: every key, parameter, property and named
# variable the code knows is in docs/manual.md's tables and the other way
# round; the generated name tables match what zenta-check prints.
if(NOT WIN32 AND TARGET zenta-check)
  zenta_add_gtest(manual_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ManualTest.cpp LIBS zentasys_core zenta_test_support
                  LOCATIONS kZentaCheck $<TARGET_FILE:zenta-check>)
  add_dependencies(manual_tests zenta-check)
endif()
