# The Windows build (cross-built with cmake/mingw-w64.cmake): a flat .zip
# layout, the unit tests cross-built and the end-to-end tests run natively
# against the .exe files, both under wine.

# The .zip holds the programs, userdefs.cfg and README.txt side by side, as
# an operator unpacks them into the game directory.
set(CMAKE_INSTALL_BINDIR . CACHE PATH "Programs in the Windows package")
set(CMAKE_INSTALL_DOCDIR . CACHE PATH "The sample userdefs.cfg and the guide in the Windows package")
set(CMAKE_INSTALL_MANDIR man CACHE PATH "Manual pages in the Windows package")

# The operator's guide as a Windows text file: README.md with CR LF line ends.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/README.md varnel_guide)
string(REPLACE "\n" "\r\n" varnel_guide "${varnel_guide}")
file(WRITE ${CMAKE_BINARY_DIR}/README.txt "${varnel_guide}")
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)

if(NOT VARNEL_TESTS)
  return()
endif()

# wine64 itself rather than Debian's wine wrapper, which asks for the 32-bit
# wine on standard error when that is missing.
find_program(VARNEL_WINE NAMES wine64 wine PATHS /usr/lib/wine)
find_program(VARNEL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)
if(NOT VARNEL_WINE OR NOT VARNEL_WINESERVER)
  message(FATAL_ERROR "The Windows tests run under wine: apt-get install wine64")
endif()

# Every program of the tests, wineboot included, runs through one runner.
set(varnel_wineprefix ${CMAKE_BINARY_DIR}/wineprefix)
set(varnel_runner ${CMAKE_BINARY_DIR}/run-under-wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/run-under-wine.in ${varnel_runner} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)

# A prefix of the build's own, made by the build so that no test sees wine's
# first-run messages; `wineserver -w` waits until its registry is written.
add_custom_command(
  OUTPUT ${varnel_wineprefix}/system.reg
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${varnel_wineprefix}
  COMMAND ${varnel_runner} wineboot -i
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${varnel_wineprefix} ${VARNEL_WINESERVER} -w
  COMMENT "Making the wine prefix of the Windows tests"
  VERBATIM)
add_custom_target(varnel_wineprefix ALL DEPENDS ${varnel_wineprefix}/system.reg)

# Cross-built tests run under wine; their listings reach CTest with plain
# line feeds.
set(CMAKE_CROSSCOMPILING_EMULATOR ${varnel_runner} --lf)
# Tests are listed when CTest starts, once the build has made the prefix.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# GoogleTest built from Debian's sources for the cross-built unit tests.
if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
  message(FATAL_ERROR "The Windows unit tests build GoogleTest from its sources: apt-get install googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "")
set(INSTALL_GTEST OFF CACHE BOOL "")
include(FetchContent)
FetchContent_Declare(GTest SOURCE_DIR /usr/src/googletest OVERRIDE_FIND_PACKAGE)

# The end-to-end harness forks and execs, so it is a native program: the
# project's own tests configured and built with the host compiler.
include(ExternalProject)
include(GoogleTest)
set(varnel_native_dir ${CMAKE_BINARY_DIR}/native)
ExternalProject_Add(varnel_native_e2e
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${varnel_native_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Debug
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${varnel_native_dir} --target varnel_e2e_tests --parallel 2
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${varnel_native_dir}/tests/varnel_e2e_tests)
add_executable(varnel_e2e_tests_native IMPORTED)
set_target_properties(varnel_e2e_tests_native PROPERTIES
  IMPORTED_LOCATION ${varnel_native_dir}/tests/varnel_e2e_tests)

# The harness runs each .exe under wine, named by the variable its tests read.
set_target_properties(varnel_e2e_tests_native PROPERTIES CROSSCOMPILING_EMULATOR
  "${CMAKE_COMMAND};-E;env;VARNEL_RUNNER=${varnel_runner};VARNEL_BIN=$<TARGET_FILE:varnel>;VARNEL_SLOTS_BIN=$<TARGET_FILE:varnel-slots>")
gtest_discover_tests(varnel_e2e_tests_native DISCOVERY_MODE PRE_TEST)
