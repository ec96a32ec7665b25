# The program's whole memory after start (UI and web processes) beside a bare
# WebKitGTK window, on a private display: `bench_memory_run`.
add_custom_target(bench_memory_run
  COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/run-under-xvfb
          ${CMAKE_CURRENT_LIST_DIR}/measure-memory $<TARGET_FILE:zepra-control-center>
  DEPENDS zepra-control-center
  USES_TERMINAL)
