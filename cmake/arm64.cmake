# The 64-bit ARM Linux build (cross-built with cmake/aarch64-linux-gnu.cmake):
# the tests of a cross build (cmake/cross-tests.cmake) under qemu-user. Its
# packages are set in cmake/packaging.cmake.

if(NOT VARNEL_TESTS)
  return()
endif()

# The harness's runner: qemu with the cross libraries, handing a library to
# preload to the emulated program rather than to qemu itself, so that the
# fault tests run too.
set(varnel_runner ${CMAKE_BINARY_DIR}/run-under-qemu)
configure_file(${CMAKE_CURRENT_LIST_DIR}/run-under-qemu.in ${varnel_runner} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
include(${CMAKE_CURRENT_LIST_DIR}/cross-tests.cmake)
varnel_cross_tests(RUNNER ${varnel_runner}
  ENVIRONMENT VARNEL_RUNNER_IS_LINUX=1 VARNEL_FAULT_SHIM=$<TARGET_FILE:varnel_fault_shim>)
