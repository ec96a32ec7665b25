# The real program, driven from outside: one CTest entry per scenario, each on
# a display, bus and home of its own (run-under-xvfb), the program in folders
# of its own inside that.
set(ZEPRA_PROGRAM_E2E_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(program_e2e
  ${ZEPRA_PROGRAM_E2E_DIR}/program_e2e.cpp
  ${ZEPRA_PROGRAM_E2E_DIR}/program_fixture.cpp
  ${ZEPRA_PROGRAM_E2E_DIR}/tray_host.cpp
  ${ZEPRA_PROGRAM_E2E_DIR}/x_client.cpp
  ${ZEPRA_PROGRAM_E2E_DIR}/../x11_close.cpp
  ${ZEPRA_PROGRAM_E2E_DIR}/../x11_windows.cpp)
target_include_directories(program_e2e PRIVATE ${ZEPRA_PROGRAM_E2E_DIR} ${ZEPRA_PROGRAM_E2E_DIR}/..)
target_link_libraries(program_e2e PRIVATE zepra_test_basics nlohmann_json::nlohmann_json PkgConfig::X11 GTest::gtest
                      GTest::gtest_main zepra_warnings)
target_compile_definitions(program_e2e PRIVATE
  ZEPRA_PROGRAM="$<TARGET_FILE:zepra-control-center>"
  ZEPRA_TRAY_HOST="${ZEPRA_PROGRAM_E2E_DIR}/../fake_tray_host.py")
add_dependencies(program_e2e zepra-control-center)

# Every scenario is its own CTest entry; the listing, too, runs under the runner.
set_property(TARGET program_e2e PROPERTY CROSSCOMPILING_EMULATOR ${ZEPRA_XVFB_RUNNER})
gtest_discover_tests(program_e2e TEST_PREFIX e2e_program_ DISCOVERY_MODE PRE_TEST
                     PROPERTIES TIMEOUT 60 LABELS e2e)

# The backend's start-up order, which the hand-over of a second start relies on.
add_executable(program_start_order ${ZEPRA_PROGRAM_E2E_DIR}/start_order_x.cpp)
target_link_libraries(program_start_order PRIVATE zepra_framework_gtk GTest::gtest GTest::gtest_main
                      zepra_warnings)
set_property(TARGET program_start_order PROPERTY CROSSCOMPILING_EMULATOR ${ZEPRA_XVFB_RUNNER})
gtest_discover_tests(program_start_order TEST_PREFIX e2e_program_ DISCOVERY_MODE PRE_TEST
                     PROPERTIES TIMEOUT 60 LABELS e2e)
