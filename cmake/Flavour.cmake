# Which of the three build flavours this tree is:
#   native       Linux, 64-bit: modules as .so, simhost, every behaviour test
#   windows-x86  the shipping 32-bit DLLs; checked statically (layout asserts, objdump)
#   windows-x64  the same code as 64-bit Windows programs, tested under wine64
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ZENTA_FLAVOUR windows-x86)
    set(ZENTA_WIN32_SHIP ON)
    # Code for every P6-class processor (Pentium Pro, II, III, Celeron,
    # Athlon, Duron, VIA C3 Nehemiah): floating point on the x87 unit, no SSE
    # or SSE2, CMOV allowed (as in the static runtimes, built for the same
    # -march). The K6 family and the first VIA C3 cores have no CMOV and stay
    # out. The x87 unit's precision and rounding are whatever the host process
    # left (a Direct3D 9 device sets single precision): every host entry sets
    # its own control word around the module's work and gives the host's back
    # (host/HostEntry.h).
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-march=pentiumpro> $<$<COMPILE_LANGUAGE:C,CXX>:-mfpmath=387>)
    # Windows XP's API and no later one, so that nothing newer is used by
    # mistake (scripts/check-dll.sh checks the imports against XP's exports).
    add_compile_definitions(_WIN32_WINNT=0x0501)
  else()
    set(ZENTA_FLAVOUR windows-x64)
    set(ZENTA_WIN32_SHIP OFF)
    add_compile_definitions(_WIN32_WINNT=0x0601)
  endif()
  # Shipping DLLs carry their runtimes; a user needs nothing but the DLL.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # M_PI and friends, as the POSIX headers give them.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _USE_MATH_DEFINES)
  # Bitmap and string resources go through windres.
  enable_language(RC)
else()
  set(ZENTA_FLAVOUR native)
  set(ZENTA_WIN32_SHIP OFF)
  # lld links the native trees' many test programs about three times faster
  # than the default linker (scripts/setup.sh installs it; without it the
  # default one links).
  find_program(ZENTA_LLD ld.lld)
  if(ZENTA_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
message(STATUS "Zenta build flavour: ${ZENTA_FLAVOUR}")

if(ZENTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# zenta_add_module(<name> SOURCES <files...> DEF <file.def> RC <file.rc>)
# A gauge module: its code compiled once into <name>_objects, offered to the
# tests and tools as the archive <name>_core, and linked into the module itself,
# a shared library exporting Linkage and ImportTable only. The gauge kit is
# linked statically into both, so each module file carries all it needs.
# On Windows the .def file names the exports (undecorated, as DATA) and the
# .rc file carries the gauge bitmaps; DllMain comes from the platform layer so
# the module keeps its own instance handle.
function(zenta_add_module name)
  cmake_parse_arguments(M "" "DEF;RC" "SOURCES" ${ARGN})
  add_library(${name}_objects OBJECT ${M_SOURCES})
  target_link_libraries(${name}_objects PUBLIC zenta_gaugekit zenta_host zenta_platform PRIVATE zenta_warnings)
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})

  add_library(${name}_core STATIC $<TARGET_OBJECTS:${name}_objects>)
  target_link_libraries(${name}_core PUBLIC zenta_gaugekit zenta_host zenta_platform)
  target_include_directories(${name}_core PUBLIC ${PROJECT_SOURCE_DIR})

  add_library(${name} MODULE $<TARGET_OBJECTS:${name}_objects>)
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_link_libraries(${name} PRIVATE zenta_gaugekit zenta_host zenta_platform)
  if(WIN32)
    target_sources(${name} PRIVATE ${M_DEF} ${M_RC})
    target_link_libraries(${name} PRIVATE zenta_platform_dllmain)
    target_link_options(${name} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
    if(ZENTA_WIN32_SHIP)
      # The shipping DLL carries no symbols; its debug twin is the build tree.
      target_link_options(${name} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
    endif()
  else()
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# The host's name tables are put in order by the compiler (host/NameOrder.h);
# clang's default limit on constant-evaluation steps is too low for them.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fconstexpr-steps=67108864>)
endif()
