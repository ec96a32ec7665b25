# Settings and the generator for the configuration tests, and a second small test program
# built against a configuration generated for the panel host "localhost".

target_compile_definitions(test_config PRIVATE
  ZEPRA_UPDATE_PUBKEY_SETTING="${ZEPRA_UPDATE_PUBKEY}"
  ZEPRA_CONFIG_GEN="$<TARGET_FILE:zepra_config_gen>")
add_dependencies(test_config zepra_config_gen)

# The test key pair under tests/data/minisign: a build for it trusts only that key.
set(ZEPRA_TEST_UPDATE_PUBKEY
  "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRjVBMDY1QTU3NDczNTY3NQpSV1IxVm5OMHBXV2c5VTRZVEVKQmdYemJKN1dtRm16Rk1lbmMvNHo3QjZ5QjJWUDhFVnNDZzNmMQo=")
zepra_generate_config(${CMAKE_CURRENT_BINARY_DIR}/localhost_config
  localhost "${ZEPRA_APP_IDENTIFIER}" "${ZEPRA_TEST_UPDATE_PUBKEY}" ZEPRA_LOCALHOST_CONFIG)
file(GLOB ZEPRA_CONFIG_RUNTIME CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/config/*.cpp)
add_executable(test_config_localhost
  ${CMAKE_CURRENT_SOURCE_DIR}/config/localhost/localhost_build.cpp
  ${ZEPRA_CONFIG_RUNTIME} ${ZEPRA_LOCALHOST_CONFIG})
target_compile_definitions(test_config_localhost PRIVATE
  ZEPRA_TEST_UPDATE_PUBKEY="${ZEPRA_TEST_UPDATE_PUBKEY}")
zepra_layer_include_dir(test_config_localhost config)
target_link_libraries(test_config_localhost
  PRIVATE zepra_framework PkgConfig::BROTLI GTest::gtest_main zepra_warnings)
gtest_discover_tests(test_config_localhost DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)

# A build whose panel host setting has capitals and a port with a leading zero: every
# address formed from it takes the canonical "localhost:8443".
zepra_generate_config(${CMAKE_CURRENT_BINARY_DIR}/canonical_host_config
  "LocalHost:08443" "${ZEPRA_APP_IDENTIFIER}" "${ZEPRA_TEST_UPDATE_PUBKEY}"
  ZEPRA_CANONICAL_HOST_CONFIG)
add_executable(test_config_canonical_host
  ${CMAKE_CURRENT_SOURCE_DIR}/config/localhost/canonical_host_build.cpp
  ${ZEPRA_CONFIG_RUNTIME} ${ZEPRA_CANONICAL_HOST_CONFIG})
zepra_layer_include_dir(test_config_canonical_host config)
target_link_libraries(test_config_canonical_host
  PRIVATE zepra_framework PkgConfig::BROTLI GTest::gtest_main zepra_warnings)
gtest_discover_tests(test_config_canonical_host DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)

# The conversion itself, as the build applies it to the cache value.
foreach(pair "Panel.Zepra.Example=panel.zepra.example" "LocalHost:08443=localhost:8443"
             "panel.example:443=panel.example" "panel.example:0443=panel.example"
             "[::ABCD]:443=[::abcd]" "[::1]:8080=[::1]:8080" "panel.example:80=panel.example:80")
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 given)
  list(GET parts 1 wanted)
  string(MAKE_C_IDENTIFIER "${given}" name)
  add_test(NAME config_canonical_panel_host_${name}
    COMMAND ${CMAKE_COMMAND} -DHOST=${given} -P ${PROJECT_SOURCE_DIR}/cmake/panel_host.cmake)
  string(REGEX REPLACE "([][.])" "\\\\\\1" escaped "${wanted}")
  set_tests_properties(config_canonical_panel_host_${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "^${escaped}[\r\n]*$")
endforeach()
