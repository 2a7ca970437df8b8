# The server-time request is tested against the loopback HTTP server.
target_link_libraries(${area_target} PRIVATE httplib_headers)
