# What `cmake --install` puts in place beside the programs, and the packages
# of it: the manual pages, the sample userdefs.cfg, the licence and the
# changelog. Run `cpack` in a release build.

# The releases in CHANGELOG.md: the newest is this version, and its date
# dates the manual pages.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md varnel_changelog)
string(REGEX MATCH "\n## ([0-9.]+) \\(([0-9-]+)\\)" varnel_newest "${varnel_changelog}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md names ${CMAKE_MATCH_1} as its newest release, not "
          "${PROJECT_VERSION}: add an entry \"## ${PROJECT_VERSION} (YYYY-MM-DD)\" at its top")
endif()
set(VARNEL_RELEASE_DATE ${CMAKE_MATCH_2})

# Whoever builds the packages signs them: by default the name and address in
# DEBFULLNAME and DEBEMAIL, as Debian's own tools take them.
if(DEFINED ENV{DEBEMAIL})
  set(varnel_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  string(STRIP "${varnel_maintainer}" varnel_maintainer)
else()
  set(varnel_maintainer "varnel packager <packager@varnel.invalid>")
endif()
set(VARNEL_PACKAGE_MAINTAINER "${varnel_maintainer}"
    CACHE STRING "Maintainer named in the packages and their changelog: \"Name <address>\"")

set(varnel_docs ${CMAKE_BINARY_DIR}/docs)
foreach(page varnel.1 varnel-slots.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.in ${varnel_docs}/${page} @ONLY)
endforeach()

if(WIN32)
  # The Windows .zip: everything side by side, text files with CR LF.
  foreach(text LICENSE CHANGELOG.md)
    file(READ ${PROJECT_SOURCE_DIR}/${text} content)
    string(REPLACE "\n" "\r\n" content "${content}")
    get_filename_component(name ${text} NAME_WE)
    file(WRITE ${varnel_docs}/${name}.txt "${content}")
    install(FILES ${varnel_docs}/${name}.txt DESTINATION .)
  endforeach()
  install(FILES ${varnel_docs}/varnel.1 ${varnel_docs}/varnel-slots.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/debian-changelog.cmake)
  varnel_debian_changelog("${varnel_changelog}" ${varnel_docs}/changelog)
  # Compressed as Debian wants them: the most, and without a time stamp.
  find_program(VARNEL_GZIP gzip REQUIRED)
  set(compressed)
  foreach(file varnel.1 varnel-slots.1 changelog)
    add_custom_command(OUTPUT ${varnel_docs}/${file}.gz
      COMMAND ${VARNEL_GZIP} -9 -n -k -f ${varnel_docs}/${file}
      DEPENDS ${varnel_docs}/${file} VERBATIM)
    list(APPEND compressed ${varnel_docs}/${file}.gz)
  endforeach()
  add_custom_target(varnel_docs ALL DEPENDS ${compressed})
  install(FILES ${varnel_docs}/varnel.1.gz ${varnel_docs}/varnel-slots.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${varnel_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME copyright)
endif()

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
set(CPACK_PACKAGE_VENDOR "the varnel authors")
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
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME "varnel-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_PACKAGE_FILE_NAME "varnel-${PROJECT_VERSION}-Linux-arm64")
endif()
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARNEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  # The cross libraries are no installed arm64 package that dpkg-shlibdeps
  # could name: the dependency is the C library's, at the version of the
  # newest of its symbols that the programs use (__libc_start_main, 2.34).
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34)")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
