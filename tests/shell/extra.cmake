# libFuzzer target for the command hook: -DZEPRA_FUZZ=ON.
#
# With clang the program's code is built with -fsanitize=fuzzer-no-link. With
# GCC (the default compiler here; clang 14 lacks std::expected) the code is
# built with comparison tracing and linked against compiler-rt's libFuzzer,
# which then steers by compared values (-use_value_profile=1).
if(NOT ZEPRA_FUZZ)
  return()
endif()

set(_fuzz_dir ${CMAKE_CURRENT_LIST_DIR}/fuzz)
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
  set(_fuzz_compile ${_sanitizers} -fsanitize-coverage=trace-cmp)
  set(_fuzz_link ${_sanitizers})
  set(_fuzz_runtime ${_libfuzzer})
  set(_fuzz_extra_sources ${_fuzz_dir}/gcc_float_compares.cpp)
else()
  message(FATAL_ERROR "ZEPRA_FUZZ needs clang or GCC")
endif()

# The program's own layers again, instrumented; the framework stays as it is.
zepra_add_program_layers(_fuzz "${ZEPRA_PANEL_HOST}" "${ZEPRA_CONFIG_GENERATED}" ${_fuzz_compile})

add_executable(fuzz_dispatch ${_fuzz_dir}/dispatch_fuzz.cpp ${_fuzz_extra_sources})
set_source_files_properties(${_fuzz_dir}/dispatch_fuzz.cpp PROPERTIES COMPILE_OPTIONS
                            "${_fuzz_compile}")
target_link_options(fuzz_dispatch PRIVATE ${_fuzz_link})
target_link_libraries(fuzz_dispatch PRIVATE zepra_shell_fuzz zepra_framework_headless zepra_warnings
                                            ${_fuzz_runtime})

# A short run with every test run; longer by hand, e.g.
#   build/<dir>/tests/fuzz_dispatch -use_value_profile=1 -dict=tests/shell/fuzz/dispatch.dict \
#     -max_total_time=600 /tmp/corpus tests/shell/fuzz/corpus
set(_fuzz_work ${CMAKE_CURRENT_BINARY_DIR}/fuzz_dispatch_corpus)
file(MAKE_DIRECTORY ${_fuzz_work})
add_test(NAME shell_fuzz_dispatch
         COMMAND fuzz_dispatch -runs=20000 -seed=1 -use_value_profile=1 -max_len=4096
                 -dict=${_fuzz_dir}/dispatch.dict ${_fuzz_work} ${_fuzz_dir}/corpus)
set_tests_properties(shell_fuzz_dispatch PROPERTIES TIMEOUT 300)
