# The window host and the headless host are the host library's.
target_link_libraries(${area_target} PRIVATE veltrax_host)
set(area_pch veltrax_host_test_pch)
