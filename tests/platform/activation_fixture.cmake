# The component library the activation tests load with dlopen, as the game
# loads the ad library.
add_library(platform_activation_fixture SHARED
  ${CMAKE_CURRENT_LIST_DIR}/activation_fixture/fixture_component.cpp)
veltrax_defaults(platform_activation_fixture)
target_link_libraries(platform_activation_fixture PRIVATE veltrax_platform)
add_dependencies(platform_tests platform_activation_fixture)
target_include_directories(platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/activation_fixture)
veltrax_program_paths(platform_tests
  PLATFORM_ACTIVATION_FIXTURE $<TARGET_FILE:platform_activation_fixture>
  PLATFORM_LIBRARY_WITHOUT_ENTRY $<TARGET_FILE:veltrax_platform>)
