# Events in real windows: only pages that may listen get them, by a road a
# page's scripts cannot hook; a page's bad input is refused.
add_executable(events_e2e ${CMAKE_CURRENT_LIST_DIR}/events_e2e.cpp)
target_link_libraries(events_e2e PRIVATE zepra_e2e_support GTest::gtest GTest::gtest_main
                      zepra_warnings)
target_compile_definitions(events_e2e PRIVATE ZEPRA_E2E_EVENT_PAGES="${CMAKE_CURRENT_LIST_DIR}/pages")
add_test(NAME e2e_events COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:events_e2e>)
set_tests_properties(e2e_events PROPERTIES TIMEOUT 120 ENVIRONMENT MESA_SHADER_CACHE_DISABLE=true)
