# The one form of the panel host that every address built from it uses: lower case (host
# names compare without regard to case, the URL parser lowers them), a port without
# leading zeros, and no port at all for 443, which https addresses leave out. The
# generator refuses any other form, so a setting cannot reach the program unconverted.
function(zepra_canonical_panel_host OUT_VAR HOST)
  string(TOLOWER "${HOST}" host)
  if(host MATCHES "^([^:]+|\\[[^]]*\\]):([0-9]+)$")
    set(name "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^0+([0-9])" "\\1" port "${CMAKE_MATCH_2}")
    if(port STREQUAL "443")
      set(host "${name}")
    else()
      set(host "${name}:${port}")
    endif()
  endif()
  set(${OUT_VAR} "${host}" PARENT_SCOPE)
endfunction()

# Run as a script (cmake -DHOST=... -P panel_host.cmake): prints the canonical form.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zepra_canonical_panel_host(result "${HOST}")
  message("${result}")
endif()
