# "native_notify" through the real command path and the real libnotify
# facility, against a recording notification server (python3-dbusmock) on the
# run's private session bus. Shares the page probe of the status-page run.
add_executable(notify_e2e
  ${CMAKE_CURRENT_LIST_DIR}/notify_e2e.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../widget/page_probe.cpp)
target_link_libraries(notify_e2e PRIVATE zepra_e2e_support zepra_shell PkgConfig::GIO
                      GTest::gtest GTest::gtest_main zepra_warnings)
target_include_directories(notify_e2e PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${CMAKE_CURRENT_LIST_DIR}/../widget)
target_compile_definitions(notify_e2e PRIVATE ZEPRA_E2E_NOTIFY_DIR="${CMAKE_CURRENT_LIST_DIR}")
add_test(NAME e2e_notify COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:notify_e2e>)
# See the status-page run for the shader cache.
set_tests_properties(e2e_notify PROPERTIES TIMEOUT 90 ENVIRONMENT MESA_SHADER_CACHE_DISABLE=true)
