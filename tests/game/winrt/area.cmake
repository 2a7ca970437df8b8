# The store tests read the packaged listing from the source tree, and the
# tile tests run the task host over the ad library's module.
target_compile_definitions(${area_target} PRIVATE
  VELTRAX_STORE_LISTING="${CMAKE_SOURCE_DIR}/Resources/store/listing.json")
if(TARGET veltrax-taskhost)
  add_dependencies(${area_target} veltrax-taskhost adwick)
  target_compile_definitions(${area_target} PRIVATE VELTRAX_TASKHOST="$<TARGET_FILE:veltrax-taskhost>")
endif()
