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

# Compile settings shared by every target of our own. Warnings are errors
# except in builds with another compiler made for one job (the fuzz preset).
option(VELTRAX_WERROR "Treat warnings as errors" ON)
function(veltrax_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VELTRAX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The headless environment of benchmark smoke runs (test binaries set the
# same defaults themselves in the shared test main).
set(VELTRAX_TEST_ENV
  "LIBGL_ALWAYS_SOFTWARE=1"
  "GALLIUM_DRIVER=llvmpipe"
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
