# The menu tests read the generated art, fonts and translations.
if(TARGET assets)
  add_dependencies(${area_target} assets)
endif()
