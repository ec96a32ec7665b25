# Transfer throughput beside the curl tool on a throwaway nginx (bench/transfer/setup
# installs it), and the memory of a long download.
add_library(bench_transfer_tools STATIC
  ${CMAKE_CURRENT_LIST_DIR}/bench_tools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nginx_server.cpp
  # Lets the HTTP client trust the throwaway certificate, as in the tests.
  ${PROJECT_SOURCE_DIR}/tests/common/http_test_hooks.cpp)
target_include_directories(bench_transfer_tools PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_transfer_tools PUBLIC zepra_support PRIVATE zepra_warnings)

# On the headless backend.
add_executable(bench_transfer ${CMAKE_CURRENT_LIST_DIR}/transfer_bench.cpp)
target_link_libraries(bench_transfer PRIVATE
  bench_transfer_tools zepra_services zepra_framework_headless zepra_warnings)

# Through the bridge into a real page in a real window; needs a display.
# `bench_transfer_window_run` runs it on a private one.
add_executable(bench_transfer_window
  ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(bench_transfer_window PRIVATE
  bench_transfer_tools zepra_services zepra_framework_gtk zepra_warnings)
target_compile_definitions(bench_transfer_window PRIVATE
  ZEPRA_TRANSFER_PAGE="${CMAKE_CURRENT_LIST_DIR}/transfer_page.html"
  ZEPRA_BARE_WINDOW="${CMAKE_CURRENT_LIST_DIR}/bare_window.py")
add_custom_target(bench_transfer_window_run
  COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/run-under-xvfb $<TARGET_FILE:bench_transfer_window>
  DEPENDS bench_transfer_window
  USES_TERMINAL)

# Both side by side: the headless figures, then the window figures on a private display.
add_custom_target(bench_transfer_run
  COMMAND $<TARGET_FILE:bench_transfer>
  COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/run-under-xvfb $<TARGET_FILE:bench_transfer_window>
  DEPENDS bench_transfer bench_transfer_window
  USES_TERMINAL)
