# The attachments draw with the generated art and shaders, and the cape's
# hook is tested on the Jeep in the vehicles' test world.
if(TARGET assets)
  add_dependencies(${area_target} assets)
endif()
target_include_directories(${area_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../vehicles)
