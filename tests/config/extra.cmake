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
