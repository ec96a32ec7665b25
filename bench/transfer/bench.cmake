# Transfer throughput beside the curl tool, and memory of a long download. Needs the
# loopback HTTPS server of the tests.
if(TARGET zepra_test_common)
  add_executable(bench_transfer
    ${CMAKE_CURRENT_LIST_DIR}/transfer_bench.cpp)
  target_include_directories(bench_transfer PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(bench_transfer PRIVATE zepra_test_common zepra_warnings)
endif()
