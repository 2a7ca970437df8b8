# The data rules are the pack tool's; the shipped-data tests read its output.
target_link_libraries(${area_target} PRIVATE garage_data_rules)
if(TARGET garage_data)
  add_dependencies(${area_target} garage_data)
endif()
# The chest and dim tests draw with the generated art and fonts.
if(TARGET assets)
  add_dependencies(${area_target} assets)
endif()
