# The tests of a cross build. The unit tests are cross-built against
# GoogleTest built from Debian's sources (the googletest package) and run
# through the build's CMAKE_CROSSCOMPILING_EMULATOR. The end-to-end harness
# forks and execs, so it is a native program: the project's own tests are
# configured a second time with the host compiler, and their binary runs the
# cross-built programs through a runner.
#   varnel_cross_tests(RUNNER program [ENVIRONMENT NAME=value...])

if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
  message(FATAL_ERROR "The cross-built unit tests build GoogleTest from its sources: "
          "sudo apt-get install googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "")
set(INSTALL_GTEST OFF CACHE BOOL "")
include(FetchContent)
FetchContent_Declare(GTest SOURCE_DIR /usr/src/googletest OVERRIDE_FIND_PACKAGE)
# Tests are listed when CTest starts, once the build has made what the
# emulator needs.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

function(varnel_cross_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "RUNNER" "ENVIRONMENT")
  include(ExternalProject)
  include(GoogleTest)
  set(native ${CMAKE_BINARY_DIR}/native)
  ExternalProject_Add(varnel_native_e2e
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${native}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Debug
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${native} --target varnel_e2e_tests --parallel 2
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${native}/tests/varnel_e2e_tests)
  add_executable(varnel_e2e_tests_native IMPORTED)
  # The harness runs each cross-built program through the runner, named by
  # the variable its tests read.
  set(environment VARNEL_RUNNER=${arg_RUNNER} VARNEL_BIN=$<TARGET_FILE:varnel>
      VARNEL_SLOTS_BIN=$<TARGET_FILE:varnel-slots> ${arg_ENVIRONMENT})
  list(JOIN environment ";" environment)
  set_target_properties(varnel_e2e_tests_native PROPERTIES
    IMPORTED_LOCATION ${native}/tests/varnel_e2e_tests
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${environment}")
  gtest_discover_tests(varnel_e2e_tests_native DISCOVERY_MODE PRE_TEST)
endfunction()
