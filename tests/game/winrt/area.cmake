# The store tests read the packaged listing from the source tree, and the
# tile tests run the task host over the ad library's module.
veltrax_program_paths(${area_target}
  VELTRAX_STORE_LISTING ${CMAKE_SOURCE_DIR}/Resources/store/listing.json)
if(TARGET veltrax-taskhost)
  add_dependencies(${area_target} veltrax-taskhost adwick)
  veltrax_program_paths(${area_target} VELTRAX_TASKHOST $<TARGET_FILE:veltrax-taskhost>)
endif()

# The purchase crash tests kill a whole game start, so it runs in a process
# of its own.
add_executable(store_purchase_child ${CMAKE_CURRENT_LIST_DIR}/child/store_purchase_child.cpp)
target_link_libraries(store_purchase_child PRIVATE ${game_test_libs})
add_dependencies(${area_target} store_purchase_child)
veltrax_program_paths(${area_target}
  VELTRAX_STORE_PURCHASE_CHILD $<TARGET_FILE:store_purchase_child>)
