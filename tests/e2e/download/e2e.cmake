# "download_file" in the real program against a panel on loopback. The program
# is built a second time for the panel host "localhost": the same main and
# program sources, the built-in configuration generated for that host, and the
# layers below shared with the regular build. The run lives in a private
# network (the panel needs port 443) under a private X display and bus.
set(ZEPRA_E2E_DOWNLOAD_BIN ${CMAKE_CURRENT_BINARY_DIR}/e2e_download)
zepra_generate_config(${ZEPRA_E2E_DOWNLOAD_BIN}/config localhost "${ZEPRA_APP_IDENTIFIER}"
  "${ZEPRA_UPDATE_PUBKEY}" ZEPRA_E2E_DOWNLOAD_CONFIG)

# Taken from the program's own library, so the variant follows it.
get_target_property(zepra_e2e_app_sources zepra_app SOURCES)
list(FILTER zepra_e2e_app_sources EXCLUDE REGEX "/config_generated/")
get_target_property(zepra_e2e_app_definitions zepra_app COMPILE_DEFINITIONS)
list(FILTER zepra_e2e_app_definitions EXCLUDE REGEX "^ZEPRA_PANEL_HOST=")
get_target_property(zepra_e2e_app_libraries zepra_app LINK_LIBRARIES)

add_executable(zepra_control_center_localhost
  ${PROJECT_SOURCE_DIR}/src/main.cpp ${zepra_e2e_app_sources} ${ZEPRA_E2E_DOWNLOAD_CONFIG})
target_compile_definitions(zepra_control_center_localhost PRIVATE
  ${zepra_e2e_app_definitions} ZEPRA_PANEL_HOST="localhost")
target_link_libraries(zepra_control_center_localhost PRIVATE
  ${zepra_e2e_app_libraries} zepra_framework_gtk)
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
