# The built-in configuration is generated at build time from config/, ui/ and icons/ by
# config_gen, a tool of ours built here; the generated sources never enter the tree.

file(GLOB ZEPRA_CONFIG_GEN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/config_gen/*.cpp)
add_executable(zepra_config_gen ${ZEPRA_CONFIG_GEN_SOURCES})
target_link_libraries(zepra_config_gen
  PRIVATE nlohmann_json::nlohmann_json PkgConfig::BROTLI zepra_warnings)

file(GLOB_RECURSE ZEPRA_CONFIG_INPUTS CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/config/*
  ${PROJECT_SOURCE_DIR}/ui/*
  ${PROJECT_SOURCE_DIR}/icons/*.png)

# Generates the three sources for one set of settings into OUT_DIR and returns their
# paths in OUTPUTS_VAR, so a test build can generate a second configuration.
# The host is taken to its canonical form first, as for the program itself.
function(zepra_generate_config OUT_DIR PANEL_HOST APP_IDENTIFIER UPDATE_PUBKEY OUTPUTS_VAR)
  zepra_canonical_panel_host(PANEL_HOST "${PANEL_HOST}")
  set(outputs
    ${OUT_DIR}/built_in_config.cpp
    ${OUT_DIR}/built_in_access_table.cpp
    ${OUT_DIR}/built_in_assets.cpp)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND zepra_config_gen
      --source ${PROJECT_SOURCE_DIR}
      --out ${OUT_DIR}
      --project-version ${PROJECT_VERSION}
      --set ZEPRA_PANEL_HOST=${PANEL_HOST}
      --set ZEPRA_APP_IDENTIFIER=${APP_IDENTIFIER}
      --set ZEPRA_UPDATE_PUBKEY=${UPDATE_PUBKEY}
    DEPENDS zepra_config_gen ${ZEPRA_CONFIG_INPUTS}
    COMMENT "Generating the built-in configuration (${PANEL_HOST})"
    VERBATIM)
  set(${OUTPUTS_VAR} ${outputs} PARENT_SCOPE)
endfunction()

zepra_generate_config(${CMAKE_CURRENT_BINARY_DIR}/config_generated
  "${ZEPRA_PANEL_HOST}" "${ZEPRA_APP_IDENTIFIER}" "${ZEPRA_UPDATE_PUBKEY}"
  ZEPRA_CONFIG_GENERATED)

# The Windows program file carries the icon group, version information and manifest; the
# program target is defined after this fragment, hence the deferred call.
function(zepra_add_windows_resources)
  target_sources(zepra-control-center PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/config/windows/zepra.rc)
  set_target_properties(zepra-control-center PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
if(WIN32)
  cmake_language(DEFER CALL zepra_add_windows_resources)
endif()
