# What only the files we hand to users carry: a version resource that
# Explorer's Details page and installers read, and programs linked without
# symbols. The modules' own link options are in cmake/Flavour.cmake.
#
# The version is the one number of a release: the three gauge files and the
# checker carry it together.
set(ZENTA_VERSION_MAJOR 1)
set(ZENTA_VERSION_MINOR 0)
set(ZENTA_VERSION_PATCH 0)
set(ZENTA_VERSION ${ZENTA_VERSION_MAJOR}.${ZENTA_VERSION_MINOR}.${ZENTA_VERSION_PATCH})
set(ZENTA_PRODUCT_NAME "Zenta gauge modules")

# zenta_version_resource(<target> FILE <name users see> DESCRIPTION <text>)
# Gives a Windows target a VERSIONINFO resource (US English, UTF-16 strings).
# No-op elsewhere.
function(zenta_version_resource target)
  cmake_parse_arguments(V "" "FILE;DESCRIPTION" "" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(ZENTA_RC_FILETYPE VFT_APP)
  else()
    set(ZENTA_RC_FILETYPE VFT_DLL)
  endif()
  set(ZENTA_RC_FILE ${V_FILE})
  set(ZENTA_RC_DESCRIPTION ${V_DESCRIPTION})
  set(ZENTA_RC_INTERNAL ${target})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# zenta_ship_program(<target> DESCRIPTION <text>)
# A program that goes into dist/: its version resource, and in the shipping
# flavour's release builds no symbols (its debug twin is the build tree).
function(zenta_ship_program target)
  cmake_parse_arguments(P "" "DESCRIPTION" "" ${ARGN})
  zenta_version_resource(${target} FILE ${target}.exe DESCRIPTION "${P_DESCRIPTION}")
  if(ZENTA_WIN32_SHIP)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
  endif()
endfunction()
