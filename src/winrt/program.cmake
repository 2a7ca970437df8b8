# The game program and what the window host needs beyond the engine.
find_package(X11 REQUIRED)
target_link_libraries(veltrax_game PUBLIC PkgConfig::SDL2 PkgConfig::EGL X11::X11)

add_executable(veltrax_app ${CMAKE_CURRENT_SOURCE_DIR}/winrt/main.cpp)
veltrax_defaults(veltrax_app)
set_target_properties(veltrax_app PROPERTIES OUTPUT_NAME veltrax)
target_link_libraries(veltrax_app PRIVATE veltrax_game)
