# `cmake --install`: the program, its page-bridge module, a desktop entry and
# the icons in the hicolor theme. The desktop id names the entry, the icon and
# the windows' class alike (the program sets its class to the package name).
include(GNUInstallDirs)

set(ZEPRA_PRODUCT_NAME "ZEPRA Control Center")
set(ZEPRA_DESKTOP_ID "zepra-control-center")
set(ZEPRA_INSTALLED_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}/zepra-control-center")
set(ZEPRA_WEBEXT_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/zepra-control-center/zepra-webext")
# Where the program looks for the module, relative to itself.
file(RELATIVE_PATH ZEPRA_WEBEXT_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${ZEPRA_WEBEXT_INSTALL_DIR}")
target_compile_definitions(zepra_framework_gtk PRIVATE
  ZEPRA_WEBEXT_FROM_PROGRAM="${ZEPRA_WEBEXT_FROM_PROGRAM}")

install(TARGETS zepra-control-center RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zepra_bridge_extension LIBRARY DESTINATION ${ZEPRA_WEBEXT_INSTALL_DIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/zepra-control-center.desktop.in
               ${CMAKE_BINARY_DIR}/desktop/${ZEPRA_DESKTOP_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${ZEPRA_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

foreach(icon "32x32.png;32x32" "128x128.png;128x128" "128x128@2x.png;256x256")
  list(GET icon 0 file)
  list(GET icon 1 size)
  install(FILES ${PROJECT_SOURCE_DIR}/icons/${file}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
          RENAME ${ZEPRA_DESKTOP_ID}.png)
endforeach()
