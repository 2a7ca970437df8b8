# The walk boots the whole game through the autoplay session, over the
# generated art, fonts and translations; its pictures go to the build folder.
target_link_libraries(${area_target} PRIVATE veltrax_autoplay)
if(TARGET assets)
  add_dependencies(${area_target} assets)
endif()
veltrax_program_paths(${area_target}
  VELTRAX_TRANSLATION_PICTURES ${CMAKE_BINARY_DIR}/test-pictures/translations)
