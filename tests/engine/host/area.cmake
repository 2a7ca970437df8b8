# The window host's tests drive the engine's SDL window host.
target_link_libraries(${area_target} PRIVATE engine_sdl_host)
