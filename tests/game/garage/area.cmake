# The data rules are the pack tool's; the shipped-data tests read its output.
target_link_libraries(${area_target} PRIVATE garage_data_rules)
if(TARGET garage_data)
  add_dependencies(${area_target} garage_data)
endif()
