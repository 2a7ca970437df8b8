# The game program: the game in the desktop window host.
add_executable(veltrax_app ${CMAKE_CURRENT_SOURCE_DIR}/winrt/main.cpp)
veltrax_defaults(veltrax_app)
set_target_properties(veltrax_app PROPERTIES OUTPUT_NAME veltrax)
target_link_libraries(veltrax_app PRIVATE veltrax_host)
