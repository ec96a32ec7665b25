# The status page in the real status window, on the built-in configuration.
# Leaves a screenshot of the window in test-artifacts/widget.png.
add_executable(widget_e2e
  ${CMAKE_CURRENT_LIST_DIR}/widget_e2e.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_page_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../x11_windows.cpp)
target_link_libraries(widget_e2e PRIVATE zepra_e2e_support zepra_shell PkgConfig::GIO PkgConfig::X11
                      GTest::gtest GTest::gtest_main zepra_warnings)
target_include_directories(widget_e2e PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_definitions(widget_e2e PRIVATE
  ZEPRA_E2E_WIDGET_DIR="${CMAKE_CURRENT_LIST_DIR}"
  ZEPRA_E2E_ARTIFACTS="${CMAKE_BINARY_DIR}/test-artifacts")
add_test(NAME e2e_widget COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:widget_e2e>)
# The engine's helper processes outlive the program by a moment; without a
# shader cache they write nothing into the runner's throwaway home meanwhile,
# so its removal cannot race them.
set_tests_properties(e2e_widget PROPERTIES TIMEOUT 60 ENVIRONMENT MESA_SHADER_CACHE_DISABLE=true)
