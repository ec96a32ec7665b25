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

add_executable(download_e2e
  ${CMAKE_CURRENT_LIST_DIR}/download_e2e.cpp
  ${CMAKE_CURRENT_LIST_DIR}/port_relay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_run.cpp)
target_link_libraries(download_e2e PRIVATE zepra_test_common GTest::gtest_main zepra_warnings)
target_compile_definitions(download_e2e PRIVATE
  ZEPRA_E2E_DOWNLOAD_DIR="${CMAKE_CURRENT_LIST_DIR}"
  ZEPRA_E2E_DOWNLOAD_PROGRAM="$<TARGET_FILE:zepra_control_center_localhost>")
add_dependencies(download_e2e zepra_control_center_localhost)
add_test(NAME e2e_download
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-in-private-network ${ZEPRA_XVFB_RUNNER}
          $<TARGET_FILE:download_e2e>)
set_tests_properties(e2e_download PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77)

# A panel cookie across two runs of the same program, in the same network.
add_executable(cookie_e2e
  ${CMAKE_CURRENT_LIST_DIR}/cookie_e2e.cpp
  ${CMAKE_CURRENT_LIST_DIR}/port_relay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_run.cpp)
target_link_libraries(cookie_e2e PRIVATE zepra_test_common GTest::gtest_main zepra_warnings)
target_compile_definitions(cookie_e2e PRIVATE
  ZEPRA_E2E_DOWNLOAD_DIR="${CMAKE_CURRENT_LIST_DIR}"
  ZEPRA_E2E_DOWNLOAD_PROGRAM="$<TARGET_FILE:zepra_control_center_localhost>")
add_dependencies(cookie_e2e zepra_control_center_localhost)
add_test(NAME e2e_cookies
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-in-private-network ${ZEPRA_XVFB_RUNNER}
          $<TARGET_FILE:cookie_e2e>)
set_tests_properties(e2e_cookies PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)
