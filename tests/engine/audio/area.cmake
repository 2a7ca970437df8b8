# The audio tests encode their tone files with libvorbisenc at run time.
target_link_libraries(${area_target} PRIVATE PkgConfig::VORBISENC)
