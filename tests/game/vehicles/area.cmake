# The garage car is built from the packed part library the pack tool makes.
if(TARGET garage_data)
  add_dependencies(${area_target} garage_data)
endif()
