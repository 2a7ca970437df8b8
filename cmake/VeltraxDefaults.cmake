# Compiler cache: a fresh clone on the same machine (CI's, a second work
# tree) reuses earlier compilations. Paths are made relative to the source
# folder and the build folder is left out of the hash, so clones in other
# folders hit the same entries. The cache itself lives in the user's cache
# folder, never in the clone. VELTRAX_NO_CCACHE=1 builds without it.
# Depend mode: a result is found by its headers' full text, never by the
# preprocessed text alone. A precompiled header records the size and
# checksum of every header it holds; one cached before a comment-only edit
# preprocesses the same, and its stale record made `#pragma once` miss, so
# the header came in twice. The namespace leaves out what was cached before.
find_program(VELTRAX_CCACHE ccache)
if(VELTRAX_CCACHE AND NOT "$ENV{VELTRAX_NO_CCACHE}" STREQUAL "1")
  set(veltrax_launcher ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    CCACHE_DEPEND=1 CCACHE_NAMESPACE=veltrax-depend
    ${VELTRAX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${veltrax_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${veltrax_launcher})
endif()

# LLVM's linker links a test program in about 40 % of the CPU time GNU ld
# takes, and a build links some eighty programs. VELTRAX_NO_LLD=1 keeps ld.
find_program(VELTRAX_LLD ld.lld)
if(VELTRAX_LLD AND NOT "$ENV{VELTRAX_NO_LLD}" STREQUAL "1")
  add_link_options(-fuse-ld=lld)
endif()

# Compile settings shared by every target of our own. Warnings are errors
# except in builds with another compiler made for one job (the fuzz preset).
option(VELTRAX_WERROR "Treat warnings as errors" ON)
function(veltrax_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VELTRAX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports out-of-bounds copies inside std::string that cannot
  # happen (its known false positives once string code is inlined, which
  # precompiled headers make more likely); the sanitizer builds check
  # bounds for real.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()

# The headless environment of benchmark smoke runs (test binaries set the
# same defaults themselves in the shared test main).
set(VELTRAX_TEST_ENV
  "LIBGL_ALWAYS_SOFTWARE=1"
  "GALLIUM_DRIVER=llvmpipe"
  "LP_NUM_THREADS=0"
  "EGL_PLATFORM=surfaceless"
  "SDL_VIDEODRIVER=dummy"
  "SDL_AUDIODRIVER=dummy"
  "ALSOFT_DRIVERS=null"
  "VELTRAX_RESOURCES=${VELTRAX_RESOURCE_DIR}"
  "VELTRAX_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}/tests"
)

# veltrax_add_gtest(<name> SOURCES ... LIBS ...)
# One GoogleTest binary; each test case becomes its own ctest entry and runs
# in its own process with a fresh, empty data and config folder and the
# headless environment (tests/support/fresh_home_main.cpp).
function(veltrax_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  veltrax_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} veltrax_test_main GTest::gtest GTest::gmock)
  veltrax_unity(${name})
  # The environment comes from the shared test main (gtest_discover_tests
  # cannot carry a list-valued ENVIRONMENT property through to the tests).
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# veltrax_add_benchmark(<name> SOURCES ... LIBS ...)
# Benchmarks build with everything else; ctest runs each once, briefly, as a
# smoke test. Nothing timed is asserted.
function(veltrax_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  veltrax_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0.001)
  set_tests_properties(${name}.smoke PROPERTIES ENVIRONMENT "${VELTRAX_TEST_ENV}" TIMEOUT 600)
endfunction()

# Precompiled headers: almost every game and test file includes the engine's
# umbrella header and through it most of the standard library, which made
# parsing the same 100k lines the bulk of a cold build. VELTRAX_PCH=OFF
# builds without them (to check that every file includes what it uses).
option(VELTRAX_PCH "Precompile the widely included headers" ON)

set(VELTRAX_STD_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map>
  <memory> <optional> <set> <string> <string_view> <unordered_map>
  <utility> <vector>)

# veltrax_precompile(<target> <header>...): the target precompiles the
# standard headers above plus the given ones.
function(veltrax_precompile target)
  if(VELTRAX_PCH)
    target_precompile_headers(${target} PRIVATE ${VELTRAX_STD_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# veltrax_shared_test_pch(<name> LIBS ... HEADERS ...): an object library
# whose only job is one precompiled header that many test binaries reuse
# (veltrax_reuse_pch), so each binary does not build its own.
function(veltrax_shared_test_pch name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  if(NOT VELTRAX_PCH)
    return()
  endif()
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/tests/support/pch_anchor.cpp)
  veltrax_defaults(${name})
  # Compiled as the test programs are (-fPIE, not a library's -fPIC), or
  # the compiler refuses the header for them.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${name} PRIVATE -fPIE)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE ${VELTRAX_STD_PCH_HEADERS}
    <gtest/gtest.h> <gmock/gmock.h> ${ARG_HEADERS})
endfunction()

function(veltrax_reuse_pch target pch_target)
  if(VELTRAX_PCH AND TARGET ${pch_target})
    target_precompile_headers(${target} REUSE_FROM ${pch_target})
  endif()
endfunction()

# Unity builds: a target's sources are compiled eight to a translation unit,
# so the precompiled header is loaded, and the game's own headers parsed and
# their templates instantiated, once per eight files instead of once per
# file. Files whose file-local names collide with a neighbour's are listed in
# cmake/UnitySkips.cmake and compile on their own, as do files with options
# of their own. VELTRAX_UNITY=OFF compiles file by file: quicker after a
# one-file edit, and it checks that each file includes what it uses and that
# its local names stay local.
#
# The batch files are written here rather than by CMake's UNITY_BUILD: ours
# include their sources by paths relative to the build folder, so the batch
# files of two clones are identical and the compiler cache serves a second
# clone straight from the first one's entries.
option(VELTRAX_UNITY "Compile sources in batches of eight" ON)
set(VELTRAX_UNITY_BATCH 8)
include(${CMAKE_CURRENT_LIST_DIR}/UnitySkips.cmake)

# veltrax_unity(<target>): batches the target's sources once its folder's
# CMakeLists.txt is done (so per-file options set after the target count).
function(veltrax_unity target)
  if(VELTRAX_UNITY)
    # (a deferred call reads its arguments when it runs: pass the name now)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL veltrax_unity_batch [[${target}]])")
  endif()
endfunction()

function(veltrax_unity_batch target)
  get_target_property(sources ${target} SOURCES)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(batched)
  set(batch)
  set(batch_index 0)
  foreach(source ${sources} "<end>")
    if(NOT source STREQUAL "<end>")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE absolute)
      cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
      set(own_settings)
      foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_PRECOMPILE_HEADERS)
        get_source_file_property(value ${source} ${property})
        if(value)
          set(own_settings TRUE)
        endif()
      endforeach()
      if(NOT absolute MATCHES "\\.cpp$" OR own_settings OR relative IN_LIST VELTRAX_UNITY_SKIPS)
        continue()
      endif()
      list(APPEND batch ${absolute})
      list(LENGTH batch size)
      if(size LESS VELTRAX_UNITY_BATCH)
        continue()
      endif()
    endif()
    list(LENGTH batch size)
    if(size GREATER 1)
      set(text "// Written by the build: one translation unit for these sources.\n")
      foreach(member ${batch})
        cmake_path(RELATIVE_PATH member BASE_DIRECTORY ${batch_dir} OUTPUT_VARIABLE included)
        string(APPEND text "#include \"${included}\"\n")
      endforeach()
      set(batch_file ${batch_dir}/${target}_${batch_index}.cpp)
      file(CONFIGURE OUTPUT ${batch_file} CONTENT "${text}" @ONLY)
      target_sources(${target} PRIVATE ${batch_file})
      list(APPEND batched ${batch})
      math(EXPR batch_index "${batch_index} + 1")
    endif()
    set(batch)
  endforeach()
  if(batched)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endfunction()

# veltrax_program_paths(<target> NAME path [NAME path ...]): defines each NAME
# as its path relative to the programs' folder, which
# test_paths::besideProgram() (tests/support/program_folder.h) resolves
# at run time. An absolute path in the compile line differs between clones
# and keeps the compiler cache from serving the file to a second clone.
function(veltrax_program_paths target)
  set(arguments ${ARGN})
  while(arguments)
    list(POP_FRONT arguments name path)
    target_compile_definitions(${target} PRIVATE
      ${name}="$<PATH:RELATIVE_PATH,${path},${CMAKE_RUNTIME_OUTPUT_DIRECTORY}>")
  endwhile()
endfunction()
