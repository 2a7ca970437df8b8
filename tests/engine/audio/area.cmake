# The audio tests encode their tone files with libvorbisenc at run time.
target_link_libraries(${area_target} PRIVATE PkgConfig::VORBISENC)
# One test asks OpenAL how the engine's context was made.
target_link_libraries(${area_target} PRIVATE PkgConfig::OPENAL)
