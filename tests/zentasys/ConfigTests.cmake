# Configuration sections, host name dictionaries, and the save/load, drag
# chute and nose-leg systems, against the stand-in host's core.
zenta_add_gtest(zentasys_config_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/APIConfigCommonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FixedTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSystemSaveLoadTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSystemDragChuteTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSystemFrontLegTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSystemsTest.cpp
  LIBS zentasys_core zenta_test_support)
