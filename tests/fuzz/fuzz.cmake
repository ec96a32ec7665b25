# libFuzzer targets for every input a page or a server controls: -DZEPRA_FUZZ=ON.
#
# The code under test is built a second time, instrumented, into *_fuzz copies
# of the layer libraries. With clang that is -fsanitize=fuzzer-no-link. With
# GCC (the default compiler here; clang 14 lacks std::expected) it is GCC's
# block and comparison tracing, linked against compiler-rt's libFuzzer through
# gcc_coverage.cpp, which turns the block trace into libFuzzer's counters.
#
# Each target gets a short, seeded run in every ctest run. For a long run:
#   scripts/fuzz [seconds] [target...]
if(NOT ZEPRA_FUZZ)
  return()
endif()

set(ZEPRA_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(_fuzz_runtime)
set(_fuzz_extra_sources)
set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
                -fno-omit-frame-pointer)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_fuzz_compile ${_sanitizers} -fsanitize=fuzzer-no-link)
  set(_fuzz_link ${_sanitizers} -fsanitize=fuzzer)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  file(GLOB _libfuzzer /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a)
  if(NOT _libfuzzer)
    message(FATAL_ERROR "ZEPRA_FUZZ with GCC needs compiler-rt's libFuzzer (libclang-rt-dev)")
  endif()
  list(GET _libfuzzer 0 _libfuzzer)
  set(_fuzz_compile ${_sanitizers} -fsanitize-coverage=trace-pc,trace-cmp)
  # libFuzzer defines __sanitizer_cov_trace_pc only to say it is no longer
  # supported, in an object it needs for everything else; ours, linked first,
  # takes its place.
  set(_fuzz_link ${_sanitizers} -Wl,--allow-multiple-definition)
  set(_fuzz_runtime ${_libfuzzer})
  set(_fuzz_extra_sources ${ZEPRA_FUZZ_DIR}/gcc_coverage.cpp)
else()
  message(FATAL_ERROR "ZEPRA_FUZZ needs clang or GCC")
endif()

# An instrumented copy <target>_fuzz of a layer library, linked against the
# instrumented copies of the layers below it.
function(zepra_fuzz_copy target)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_absolute)
  foreach(_src IN LISTS _sources)
    if(IS_ABSOLUTE "${_src}")
      list(APPEND _absolute "${_src}")
    else()
      list(APPEND _absolute "${_dir}/${_src}")
    endif()
  endforeach()
  add_library(${target}_fuzz STATIC ${_absolute})
  add_dependencies(${target}_fuzz ${target})  # generated sources exist first
  target_include_directories(${target}_fuzz
                             PUBLIC $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target}_fuzz
                             PUBLIC $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  get_target_property(_libs ${target} LINK_LIBRARIES)
  set(_mapped)
  foreach(_lib IN LISTS _libs)
    if(TARGET ${_lib}_fuzz)
      list(APPEND _mapped ${_lib}_fuzz)
    else()
      list(APPEND _mapped ${_lib})
    endif()
  endforeach()
  target_link_libraries(${target}_fuzz PUBLIC ${_mapped})
  target_compile_options(${target}_fuzz PRIVATE ${_fuzz_compile})
endfunction()

# Bottom up, so each copy finds the copies of the layers it links.
foreach(_layer support framework framework_headless state config services shell)
  zepra_fuzz_copy(zepra_${_layer})
endforeach()

# zepra_add_fuzzer(<name> SOURCES <files> LIBS <libraries> [RUNS <n>] [ARGS <flags>])
# builds fuzz_<name> from tests/fuzz/<name>_fuzz.cpp plus SOURCES and registers
# the ctest entry fuzz_<name>: RUNS inputs (default 20000) from a fixed seed,
# starting from the seed corpus tests/fuzz/corpus/<name> and the dictionary
# tests/fuzz/<name>.dict when there is one.
function(zepra_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 F "" "RUNS" "SOURCES;LIBS;ARGS")
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  set(_main ${ZEPRA_FUZZ_DIR}/${name}_fuzz.cpp)
  add_executable(fuzz_${name} ${_main} ${F_SOURCES} ${_fuzz_extra_sources})
  set_source_files_properties(${_main} ${F_SOURCES} TARGET_DIRECTORY fuzz_${name}
                              PROPERTIES COMPILE_OPTIONS "${_fuzz_compile}")
  target_compile_definitions(fuzz_${name} PRIVATE ZEPRA_FUZZ_DIR="${ZEPRA_FUZZ_DIR}"
                             ZEPRA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_options(fuzz_${name} PRIVATE ${_fuzz_link})
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS} zepra_warnings ${_fuzz_runtime})

  set(_flags -use_value_profile=1 ${F_ARGS})
  if(EXISTS ${ZEPRA_FUZZ_DIR}/${name}.dict)
    list(APPEND _flags -dict=${ZEPRA_FUZZ_DIR}/${name}.dict)
  endif()
  # New inputs go to a scratch folder of the build; the seeds stay as committed.
  set(_work ${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus/${name})
  file(MAKE_DIRECTORY ${_work})
  add_test(NAME fuzz_${name}
           COMMAND fuzz_${name} -runs=${F_RUNS} -seed=1 ${_flags} ${_work}
                   ${ZEPRA_FUZZ_DIR}/corpus/${name})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
  set_property(GLOBAL APPEND PROPERTY ZEPRA_FUZZ_TARGETS fuzz_${name})
  set_property(TARGET fuzz_${name} PROPERTY ZEPRA_FUZZ_FLAGS "${_flags}")
endfunction()

zepra_add_fuzzer(dispatch LIBS zepra_shell_fuzz zepra_framework_headless_fuzz ARGS -max_len=4096)
zepra_add_fuzzer(page_message LIBS zepra_shell_fuzz zepra_framework_headless_fuzz ARGS -max_len=4096)
zepra_add_fuzzer(url LIBS zepra_support_fuzz)
zepra_add_fuzzer(url_pattern LIBS zepra_config_fuzz)
zepra_add_fuzzer(update_manifest LIBS zepra_framework_fuzz)
zepra_add_fuzzer(signed_package LIBS zepra_support_fuzz)
zepra_add_fuzzer(http_head LIBS zepra_support_fuzz)
zepra_add_fuzzer(records LIBS zepra_state_fuzz)
zepra_add_fuzzer(autostart_entry
                 SOURCES ${PROJECT_SOURCE_DIR}/src/framework/gtk/facilities/desktop_entry.cpp
                 LIBS zepra_framework_fuzz PkgConfig::GIO)
zepra_add_fuzzer(user_dirs LIBS zepra_support_fuzz)
