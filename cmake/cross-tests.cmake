# The tests of a cross build. The unit tests are cross-built against
# GoogleTest built from Debian's sources (the googletest package) and run
# through the toolchain's CMAKE_CROSSCOMPILING_EMULATOR. The end-to-end suite
# forks and execs, so it is a native program: the one of the debug build
# (preset "debug", made here when missing) runs this build's programs
# through the runner.

if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
  message(FATAL_ERROR "The cross-built unit tests build GoogleTest from its sources: "
          "on Debian, as root: apt-get install googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "")
set(INSTALL_GTEST OFF CACHE BOOL "")
include(FetchContent)
FetchContent_Declare(GTest SOURCE_DIR /usr/src/googletest OVERRIDE_FIND_PACKAGE)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
include(GoogleTest)

if(WIN32)
  # wine64 itself rather than Debian's wine wrapper, which asks for the 32-bit
  # wine on standard error when that is missing.
  find_program(VARNEL_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
  find_program(VARNEL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
  set(varnel_wineprefix ${CMAKE_BINARY_DIR}/wineprefix)
  set(runner ${CMAKE_BINARY_DIR}/run-under-wine)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/run-under-wine.in ${runner} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                 WORLD_READ WORLD_EXECUTE)
  # A prefix of the build's own, made by the build so that no test sees
  # wine's first-run messages; `wineserver -w` waits until its registry is written.
  add_custom_command(OUTPUT ${varnel_wineprefix}/system.reg
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${varnel_wineprefix}
    COMMAND ${runner} wineboot -i
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${varnel_wineprefix} ${VARNEL_WINESERVER} -w
    COMMENT "Making the wine prefix of the Windows tests" VERBATIM)
  add_custom_target(varnel_wineprefix ALL DEPENDS ${varnel_wineprefix}/system.reg)
  set(environment VARNEL_RUNNER=${runner})
else()
  # qemu with the cross libraries, handing a library to preload to the
  # emulated program rather than to qemu itself, so that the fault tests run too.
  set(runner ${CMAKE_BINARY_DIR}/run-under-qemu)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/run-under-qemu.in ${runner} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                 WORLD_READ WORLD_EXECUTE)
  set(environment VARNEL_RUNNER=${runner} VARNEL_RUNNER_IS_LINUX=1
      VARNEL_FAULT_SHIM=$<TARGET_FILE:varnel_fault_shim>)
endif()

set(native ${PROJECT_SOURCE_DIR}/build/debug)
add_custom_target(varnel_native_e2e ALL
  COMMAND ${CMAKE_COMMAND} --preset debug >/dev/null
  COMMAND ${CMAKE_COMMAND} --build ${native} --target varnel_e2e_tests
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Building the end-to-end tests of the native debug build in ${native}")
add_executable(varnel_e2e_tests_native IMPORTED)
# The harness runs each cross-built program through the runner, named by
# the variable its tests read. Cross-built or not, tests are listed when
# CTest starts, once the build has made what they need.
list(APPEND environment VARNEL_BIN=$<TARGET_FILE:varnel> VARNEL_SLOTS_BIN=$<TARGET_FILE:varnel-slots>)
list(JOIN environment ";" environment)
set_target_properties(varnel_e2e_tests_native PROPERTIES
  IMPORTED_LOCATION ${native}/tests/varnel_e2e_tests
  CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${environment}")
gtest_discover_tests(varnel_e2e_tests_native PROPERTIES RESOURCE_GROUPS cores:1)

# The static arm64 programs of the .tar.gz: the same suite, under qemu-user
# with no system at all, as they run on any Linux.
if(TARGET varnel_static)
  add_executable(varnel_e2e_tests_static IMPORTED)
  set(environment VARNEL_RUNNER=${VARNEL_QEMU} VARNEL_RUNNER_IS_LINUX=1 VARNEL_STATIC_PROGRAMS=1
      VARNEL_BIN=$<TARGET_FILE:varnel_static> VARNEL_SLOTS_BIN=$<TARGET_FILE:varnel-slots_static>)
  list(JOIN environment ";" environment)
  set_target_properties(varnel_e2e_tests_static PROPERTIES
    IMPORTED_LOCATION ${native}/tests/varnel_e2e_tests
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;--unset=QEMU_LD_PREFIX;${environment}")
  # A working directory of its own, as the native suite's: each keeps the
  # sweep's failed cases in its own sweep-failures/.
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/static)
  gtest_discover_tests(varnel_e2e_tests_static TEST_PREFIX static.
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/static
    PROPERTIES RESOURCE_GROUPS cores:1)
endif()
