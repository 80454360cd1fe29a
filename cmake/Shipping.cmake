# What only the files we hand to users carry: a version resource that
# Explorer's Details page and installers read, programs linked without
# symbols, and the 32-bit module DLLs' own start files. The modules' other
# link options are in cmake/Flavour.cmake.
#
# The version is the one number of a release: the three gauge files and the
# checker carry it together.
set(ZENTA_VERSION_MAJOR 1)
set(ZENTA_VERSION_MINOR 0)
set(ZENTA_VERSION_PATCH 0)
set(ZENTA_VERSION ${ZENTA_VERSION_MAJOR}.${ZENTA_VERSION_MINOR}.${ZENTA_VERSION_PATCH})
set(ZENTA_PRODUCT_NAME "Zenta gauge modules")

# The 32-bit module DLLs start with start files of their own: the compiler's
# dllcrt2.o, then platform/win32/FrameRegistration.cpp in place of its
# crtbegin.o (which hands the DLL's unwind tables to a shared libgcc when
# another add-on has loaded one), and its crtend.o last as ever.
if(ZENTA_WIN32_SHIP)
  add_library(zenta_frame_registration OBJECT ${PROJECT_SOURCE_DIR}/platform/win32/FrameRegistration.cpp)
  # No tables of its own: its object marks where the DLL's tables begin.
  target_compile_options(zenta_frame_registration PRIVATE -fno-exceptions -fno-asynchronous-unwind-tables
                                                          -fno-unwind-tables)
  set(ZENTA_START_FILES_SPECS ${CMAKE_BINARY_DIR}/zenta-start-files.specs)
  file(GENERATE OUTPUT ${ZENTA_START_FILES_SPECS} CONTENT
"*startfile:
%{shared|mdll:dllcrt2%O%s} %{!shared:%{!mdll:%{!municode:crt2%O%s}}} %{!shared:%{!mdll:%{municode:crt2u%O%s}}} %{pg:gcrt2%O%s} $<TARGET_OBJECTS:zenta_frame_registration>

")
endif()

# zenta_ship_module(<target> FILE <name users see> DESCRIPTION <text>)
# What a gauge module DLL carries beyond its code: the version resource and,
# in the 32-bit shipping flavour, the start files above and statics without
# locks.
function(zenta_ship_module target)
  cmake_parse_arguments(S "" "FILE;DESCRIPTION" "" ${ARGN})
  zenta_version_resource(${target} FILE ${S_FILE} DESCRIPTION "${S_DESCRIPTION}")
  if(ZENTA_WIN32_SHIP)
    # Every entry of a module runs on the host's panel thread, so its
    # function-local statics need no lock; the C++ runtime's lock for them is
    # a semaphore it never closes, one more left behind at every unload.
    target_compile_options(${target}_objects PRIVATE -fno-threadsafe-statics)
    target_link_options(${target} PRIVATE -specs=${ZENTA_START_FILES_SPECS})
    add_dependencies(${target} zenta_frame_registration)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_OBJECTS:zenta_frame_registration>)
  endif()
endfunction()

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
