# "download_file" in the real program against a panel on loopback. The program
# is built a second time for the panel host "localhost": the same main and
# program layers, the built-in configuration generated for that host, and the
# layers below shared with the regular build. The run lives in a private
# network (the panel needs port 443) under a private X display and bus.
set(ZEPRA_E2E_DOWNLOAD_BIN ${CMAKE_CURRENT_BINARY_DIR}/e2e_download)
zepra_generate_config(${ZEPRA_E2E_DOWNLOAD_BIN}/config localhost "${ZEPRA_APP_IDENTIFIER}"
  "${ZEPRA_UPDATE_PUBKEY}" ZEPRA_E2E_DOWNLOAD_CONFIG)

zepra_add_program_layers(_localhost localhost "${ZEPRA_E2E_DOWNLOAD_CONFIG}")
add_executable(zepra_control_center_localhost ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(zepra_control_center_localhost PRIVATE
  zepra_shell_localhost zepra_framework_gtk zepra_warnings)
set_target_properties(zepra_control_center_localhost PROPERTIES
  OUTPUT_NAME zepra-control-center
  RUNTIME_OUTPUT_DIRECTORY ${ZEPRA_E2E_DOWNLOAD_BIN})

# One run of that program against the panel, in the private network.
function(zepra_add_panel_e2e target test timeout)
  add_executable(${target}
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${target}.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page_reports.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/panel_site.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/port_relay.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program_run.cpp)
  target_link_libraries(${target} PRIVATE zepra_test_common GTest::gtest_main zepra_warnings)
  target_compile_definitions(${target} PRIVATE
    ZEPRA_E2E_DOWNLOAD_DIR="${CMAKE_CURRENT_FUNCTION_LIST_DIR}"
    ZEPRA_E2E_DOWNLOAD_PROGRAM="$<TARGET_FILE:zepra_control_center_localhost>")
  add_dependencies(${target} zepra_control_center_localhost)
  add_test(NAME ${test}
    COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run-in-private-network ${ZEPRA_XVFB_RUNNER}
            $<TARGET_FILE:${target}>)
  set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout} SKIP_RETURN_CODE 77)
endfunction()

zepra_add_panel_e2e(download_e2e e2e_download 60)
# A panel cookie across two runs of the same program, in the same network.
zepra_add_panel_e2e(cookie_e2e e2e_cookies 90)
