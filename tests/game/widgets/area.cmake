# These tests read the generated art, fonts, sounds and shaders.
if(TARGET assets)
  add_dependencies(${area_target} assets)
endif()
