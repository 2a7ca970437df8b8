# Compiler cache: a fresh clone on the same machine (CI's, a second work
# tree) reuses earlier compilations. Paths are made relative to the source
# folder and the build folder is left out of the hash, so clones in other
# folders hit the same entries. The cache itself lives in the user's cache
# folder, never in the clone. VELTRAX_NO_CCACHE=1 builds without it.
find_program(VELTRAX_CCACHE ccache)
if(VELTRAX_CCACHE AND NOT "$ENV{VELTRAX_NO_CCACHE}" STREQUAL "1")
  set(veltrax_launcher ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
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
