# End-to-end runs with real windows. Each runs under run-under-xvfb, which
# gives it its own X display, session bus and home, and leaves nothing behind.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# What the runs in real windows share: the own pages from a folder, a server
# of another origin on loopback, and the run of the application itself.
add_library(zepra_e2e_support STATIC
  e2e/folder_assets.cpp e2e/gtk_run.cpp e2e/loopback_server.cpp e2e/recording_access.cpp
  e2e/second_window_gate.cpp e2e/test_context.cpp)
target_include_directories(zepra_e2e_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
# The own pages of the bridge and link-click runs.
target_compile_definitions(zepra_e2e_support PUBLIC
  ZEPRA_E2E_PAGES="${CMAKE_CURRENT_SOURCE_DIR}/e2e/pages")
target_link_libraries(zepra_e2e_support PUBLIC zepra_test_basics zepra_framework_gtk
                      PkgConfig::HTTPLIB PRIVATE zepra_warnings)

add_executable(bridge_e2e e2e/bridge_e2e.cpp e2e/x11_close.cpp e2e/x11_windows.cpp)
target_link_libraries(bridge_e2e PRIVATE zepra_e2e_support PkgConfig::X11 GTest::gtest
                      GTest::gtest_main zepra_warnings)
add_test(NAME e2e_bridge COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:bridge_e2e>)
set_tests_properties(e2e_bridge PROPERTIES TIMEOUT 120)

add_executable(link_click_e2e e2e/link_click_e2e.cpp)
target_link_libraries(link_click_e2e PRIVATE zepra_e2e_support GTest::gtest GTest::gtest_main
                      zepra_warnings)
add_test(NAME e2e_link_clicks COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:link_click_e2e>)
set_tests_properties(e2e_link_clicks PROPERTIES TIMEOUT 120)

add_executable(private_window_e2e e2e/private_window_e2e.cpp)
target_link_libraries(private_window_e2e PRIVATE zepra_e2e_support PkgConfig::GTK3 PkgConfig::WEBKIT
                      GTest::gtest GTest::gtest_main zepra_warnings)
add_test(NAME e2e_private_windows COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:private_window_e2e>)
set_tests_properties(e2e_private_windows PROPERTIES TIMEOUT 120)

add_executable(tray_e2e e2e/tray_e2e.cpp)
target_link_libraries(tray_e2e PRIVATE zepra_framework_gtk GTest::gtest GTest::gtest_main
                      zepra_warnings)
target_compile_definitions(tray_e2e PRIVATE ZEPRA_E2E_DIR="${CMAKE_CURRENT_SOURCE_DIR}/e2e")
add_test(NAME e2e_tray COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:tray_e2e>)
set_tests_properties(e2e_tray PROPERTIES TIMEOUT 120)

add_executable(tray_refresh_e2e e2e/tray_refresh_e2e.cpp)
target_link_libraries(tray_refresh_e2e PRIVATE zepra_framework_gtk PkgConfig::GTK3 PkgConfig::WEBKIT GTest::gtest GTest::gtest_main
                      zepra_warnings)
add_test(NAME e2e_tray_refresh COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:tray_refresh_e2e>)
set_tests_properties(e2e_tray_refresh PROPERTIES TIMEOUT 120)

add_executable(tray_release_e2e e2e/tray_release_e2e.cpp)
target_link_libraries(tray_release_e2e PRIVATE zepra_framework_gtk PkgConfig::GTK3
                      GTest::gtest GTest::gtest_main zepra_warnings)
add_test(NAME e2e_tray_release COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:tray_release_e2e>)
set_tests_properties(e2e_tray_release PROPERTIES TIMEOUT 60)

# Further end-to-end areas, one folder each with its own fragment.
file(GLOB ZEPRA_E2E_FRAGMENTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/*/e2e.cmake)
foreach(fragment ${ZEPRA_E2E_FRAGMENTS})
  include(${fragment})
endforeach()

# The tray icon's XEmbed stand-in, and a tray host arriving after it.
add_executable(tray_fallback_e2e e2e/tray_fallback_e2e.cpp e2e/program/tray_host.cpp)
target_include_directories(tray_fallback_e2e PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e/program)
target_link_libraries(tray_fallback_e2e PRIVATE zepra_test_basics zepra_framework_gtk PkgConfig::GTK3
                      nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main zepra_warnings)
target_compile_definitions(tray_fallback_e2e PRIVATE
  ZEPRA_E2E_ICON="${PROJECT_SOURCE_DIR}/icons/32x32.png"
  ZEPRA_TRAY_HOST="${CMAKE_CURRENT_SOURCE_DIR}/e2e/fake_tray_host.py")
add_test(NAME e2e_tray_fallback COMMAND ${ZEPRA_XVFB_RUNNER} $<TARGET_FILE:tray_fallback_e2e>)
set_tests_properties(e2e_tray_fallback PROPERTIES TIMEOUT 120)
