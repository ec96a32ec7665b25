# The Windows build: the Windows forms of the platform facilities, the support
# code they use and their tests, which run under wine. Everything here needs
# only the mingw-w64 toolchain and its Windows import libraries.

set(ZEPRA_SRC ${PROJECT_SOURCE_DIR}/src)

# Unicode everywhere: every Windows call takes UTF-16 text.
add_library(zepra_win_defs INTERFACE)
target_compile_definitions(zepra_win_defs INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                    _WIN32_WINNT=0x0A00)
target_include_directories(zepra_win_defs INTERFACE ${ZEPRA_SRC})
find_package(Threads REQUIRED)
target_link_libraries(zepra_win_defs INTERFACE Threads::Threads)

file(GLOB ZEPRA_WIN_SUPPORT_SOURCES CONFIGURE_DEPENDS ${ZEPRA_SRC}/support/win32/*.cpp)
add_library(zepra_win_support STATIC ${ZEPRA_WIN_SUPPORT_SOURCES}
                                     ${ZEPRA_SRC}/support/utf8.cpp
                                     ${ZEPRA_SRC}/support/utf8_path.cpp)
target_link_libraries(zepra_win_support
  PUBLIC zepra_win_defs shell32 ole32 uuid advapi32 bcrypt runtimeobject
  PRIVATE zepra_warnings)

file(GLOB ZEPRA_WIN_FRAMEWORK_SOURCES CONFIGURE_DEPENDS ${ZEPRA_SRC}/framework/win32/*.cpp)
add_library(zepra_win_framework STATIC ${ZEPRA_WIN_FRAMEWORK_SOURCES}
                                       ${ZEPRA_SRC}/framework/hand_over.cpp)
target_link_libraries(zepra_win_framework
  PUBLIC zepra_win_support user32 advapi32 shell32 ole32 runtimeobject
  PRIVATE zepra_warnings)

file(GLOB ZEPRA_WIN_SERVICES_SOURCES CONFIGURE_DEPENDS ${ZEPRA_SRC}/services/win32/*.cpp)
add_library(zepra_win_services STATIC ${ZEPRA_WIN_SERVICES_SOURCES}
                                      ${ZEPRA_SRC}/services/unlock_verifier.cpp)
target_link_libraries(zepra_win_services
  PUBLIC zepra_win_framework
  PRIVATE zepra_warnings)

if(ZEPRA_BUILD_TESTS)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/win32 ${PROJECT_BINARY_DIR}/tests/win32)
endif()
