# What a page's call costs the program beside its size, through the core's
# page road on the headless backend.
add_executable(bench_page_input ${CMAKE_CURRENT_LIST_DIR}/page_input_bench.cpp)
target_link_libraries(bench_page_input PRIVATE zepra_framework_headless zepra_warnings)
