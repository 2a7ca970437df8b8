# The walk boots the whole game through the autoplay session, on the headless
# host, over the generated art, fonts and translations; its pictures go to
# the build folder.
target_link_libraries(${area_target} PRIVATE veltrax_autoplay)
set(area_pch veltrax_host_test_pch)
if(TARGET assets)
  add_dependencies(${area_target} assets)
endif()
veltrax_program_paths(${area_target}
  VELTRAX_TRANSLATION_PICTURES ${CMAKE_BINARY_DIR}/test-pictures/translations)
