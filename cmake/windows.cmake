# The Windows build (cross-built with cmake/mingw-w64.cmake): a flat .zip
# layout, and the tests of a cross build (cmake/cross-tests.cmake) under wine.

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
include(${CMAKE_CURRENT_LIST_DIR}/cross-tests.cmake)
varnel_cross_tests(RUNNER ${varnel_runner})
