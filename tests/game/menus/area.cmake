# The menu tests read the generated art, fonts and translations.
if(TARGET assets)
  add_dependencies(${area_target} assets)
endif()
# The shop's pictures go to the build folder for a look by eye.
veltrax_program_paths(${area_target} VELTRAX_SHOP_PICTURES ${CMAKE_BINARY_DIR}/test-pictures/shop)
