# The GTK backend and its Linux facilities. Their tests are programs of their
# own, apart from test_framework, because they link the GTK layer; files are
# named *_unit.cpp / *_bus.cpp / *_x.cpp so the layer's *_test.cpp glob leaves
# them out.

# Parts of the GTK backend itself that need no display.
file(GLOB ZEPRA_GTK_UNIT CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/framework/gtk/*_unit.cpp)
if(ZEPRA_GTK_UNIT)
  add_executable(test_gtk_backend ${ZEPRA_GTK_UNIT})
  target_link_libraries(test_gtk_backend PRIVATE zepra_framework_gtk GTest::gtest GTest::gtest_main
                        zepra_warnings)
  gtest_discover_tests(test_gtk_backend DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 60)
endif()

# Headless: real files, sockets and processes; no display, no bus.
file(GLOB ZEPRA_LINUX_UNIT CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/framework/linux/*_unit.cpp)
add_executable(test_linux_facilities ${ZEPRA_LINUX_UNIT})
target_link_libraries(test_linux_facilities
  PRIVATE zepra_test_basics zepra_framework_gtk PkgConfig::GTK3 PkgConfig::GIO PkgConfig::X11 GTest::gtest_main
          zepra_warnings)
target_include_directories(test_linux_facilities PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
gtest_discover_tests(test_linux_facilities DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)

# On a display, a session bus and a home of their own (one of each per test
# through the wrapper).
file(GLOB ZEPRA_LINUX_X CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/e2e/facilities/*_bus.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/e2e/facilities/*_x.cpp)
list(APPEND ZEPRA_LINUX_X ${CMAKE_CURRENT_SOURCE_DIR}/e2e/notify/recording_server.cpp)
add_executable(test_linux_facilities_x ${ZEPRA_LINUX_X})
target_link_libraries(test_linux_facilities_x
  PRIVATE zepra_test_basics zepra_framework_gtk PkgConfig::GTK3 PkgConfig::GIO PkgConfig::X11 GTest::gtest_main
          zepra_warnings)
target_include_directories(test_linux_facilities_x PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_property(TARGET test_linux_facilities_x PROPERTY CROSSCOMPILING_EMULATOR ${ZEPRA_XVFB_RUNNER})
gtest_discover_tests(test_linux_facilities_x DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
