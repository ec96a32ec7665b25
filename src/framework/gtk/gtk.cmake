# The web-process extension that carries the page bridge. It is a module the
# web engine loads into each of its web processes, so it lives outside this
# folder's glob and links the web-extension library only.
set(ZEPRA_WEBEXT_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/framework/webext)
# Next to the program in the build tree; the backend looks there first.
set(ZEPRA_WEBEXT_DIR ${CMAKE_BINARY_DIR}/src/zepra-webext)

add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/bridge_script.cpp
  COMMAND ${CMAKE_COMMAND}
          -DINPUT=${ZEPRA_WEBEXT_SOURCE_DIR}/bridge.js
          -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/generated/bridge_script.cpp
          -DSYMBOL=kBridgeScript
          -DNAMESPACE=zepra::fw::webext
          -P ${ZEPRA_WEBEXT_SOURCE_DIR}/embed_file.cmake
  DEPENDS ${ZEPRA_WEBEXT_SOURCE_DIR}/bridge.js ${ZEPRA_WEBEXT_SOURCE_DIR}/embed_file.cmake
  COMMENT "Embedding the page bridge script"
  VERBATIM)

add_library(zepra_bridge_extension MODULE
  ${ZEPRA_WEBEXT_SOURCE_DIR}/bridge_extension.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/generated/bridge_script.cpp)
target_include_directories(zepra_bridge_extension PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zepra_bridge_extension PRIVATE PkgConfig::WEBKIT_EXT zepra_warnings)
# The web process is a stock program without a sanitizer runtime; an
# instrumented module could not load into it, so sanitizer builds leave it out.
target_compile_options(zepra_bridge_extension PRIVATE -fno-sanitize=all)
target_link_options(zepra_bridge_extension PRIVATE -fno-sanitize=all)
set_target_properties(zepra_bridge_extension PROPERTIES
  OUTPUT_NAME zepra-bridge
  PREFIX lib
  LIBRARY_OUTPUT_DIRECTORY ${ZEPRA_WEBEXT_DIR}
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)

# The backend needs the module at run time; building it with the backend keeps
# every program that links the backend runnable from the build tree.
add_dependencies(zepra_framework_gtk zepra_bridge_extension)
target_compile_definitions(zepra_framework_gtk PRIVATE
  ZEPRA_WEBEXT_BUILD_DIR="${ZEPRA_WEBEXT_DIR}")
