# The page bridge through real windows; needs a display. `bench_bridge_run`
# runs it on a private one.
add_executable(bridge_bench ${CMAKE_CURRENT_LIST_DIR}/bridge_bench.cpp)
target_link_libraries(bridge_bench PRIVATE zepra_framework_gtk zepra_warnings)
target_compile_definitions(bridge_bench PRIVATE
  ZEPRA_BENCH_PAGE="${CMAKE_CURRENT_LIST_DIR}/bench.html")
add_custom_target(bench_bridge_run
  COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/run-under-xvfb $<TARGET_FILE:bridge_bench>
  DEPENDS bridge_bench
  USES_TERMINAL)
