# Packages of what `cmake --install` puts in place: the two programs, their
# manual pages and the sample userdefs.cfg. Run `cpack` in a release build.

set(VARNEL_PACKAGE_MAINTAINER "varnel maintainers <varnel@example.invalid>"
    CACHE STRING "Maintainer named in the packages: \"Name <address>\"")

# One archive everywhere, and the native package where there is one.
set(varnel_package_generators TGZ)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  list(APPEND varnel_package_generators DEB)
elseif(WIN32)
  set(varnel_package_generators ZIP)
endif()
set(CPACK_GENERATOR ${varnel_package_generators})

set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "varnel")
set(CPACK_PACKAGE_CONTACT "${VARNEL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fills the text slots of a game server's progs.dat")
# Lines of at most 79 characters, as a Debian package description wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "varnel sets the operator-editable texts of an Ostrum Server or Brindle"
  "Pellitor 4.0 (and later) game server: map names, message-of-the-day lines,"
  "the maximum number of suicides and the number of message lines. It reads"
  "them from userdefs.cfg and writes them into the 42 fixed-size text slots of"
  "progs.dat in place, changing nothing else. varnel-slots lists those slots"
  "without changing the file.")
set(CPACK_PACKAGE_FILE_NAME "varnel-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARNEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
