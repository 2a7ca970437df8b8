# Debian's cpp-httplib header only declares the library; its code lives in
# libcpp-httplib.so. Link that wherever the header is used (the platform
# library's HTTP client and the tests' loopback server).
find_library(CPP_HTTPLIB_LIBRARY NAMES cpp-httplib REQUIRED)
get_target_property(_httplib_links httplib_headers INTERFACE_LINK_LIBRARIES)
if(NOT _httplib_links MATCHES "cpp-httplib")
  target_link_libraries(httplib_headers INTERFACE ${CPP_HTTPLIB_LIBRARY})
endif()
