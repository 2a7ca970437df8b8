# The SDL bridge's tests feed it events made the way SDL makes them.
target_link_libraries(${area_target} PRIVATE engine_sdl_host)
