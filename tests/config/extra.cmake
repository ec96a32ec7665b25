# Settings and the generator for the configuration tests, and a second small test program
# built against a configuration generated for the panel host "localhost".

target_compile_definitions(test_config PRIVATE
  ZEPRA_UPDATE_PUBKEY_SETTING="${ZEPRA_UPDATE_PUBKEY}"
  ZEPRA_CONFIG_GEN="$<TARGET_FILE:zepra_config_gen>")
add_dependencies(test_config zepra_config_gen)

zepra_generate_config(${CMAKE_CURRENT_BINARY_DIR}/localhost_config
  localhost "${ZEPRA_APP_IDENTIFIER}" "${ZEPRA_UPDATE_PUBKEY}" ZEPRA_LOCALHOST_CONFIG)
file(GLOB ZEPRA_CONFIG_RUNTIME CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/config/*.cpp)
add_executable(test_config_localhost
  ${CMAKE_CURRENT_SOURCE_DIR}/config/localhost/localhost_build.cpp
  ${ZEPRA_CONFIG_RUNTIME} ${ZEPRA_LOCALHOST_CONFIG})
target_link_libraries(test_config_localhost
  PRIVATE zepra_framework PkgConfig::BROTLI GTest::gtest_main zepra_warnings)
gtest_discover_tests(test_config_localhost DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
