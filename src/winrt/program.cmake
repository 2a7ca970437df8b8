# The game program and what the window host needs beyond the engine.
find_package(X11 REQUIRED)
# Frames of the software renderer reach the X server through shared memory.
pkg_check_modules(XCB_SHM REQUIRED IMPORTED_TARGET xcb xcb-shm)
target_link_libraries(veltrax_game PUBLIC PkgConfig::SDL2 PkgConfig::EGL X11::X11 PkgConfig::XCB_SHM)

add_executable(veltrax_app ${CMAKE_CURRENT_SOURCE_DIR}/winrt/main.cpp)
veltrax_defaults(veltrax_app)
set_target_properties(veltrax_app PROPERTIES OUTPUT_NAME veltrax)
target_link_libraries(veltrax_app PRIVATE veltrax_game)
