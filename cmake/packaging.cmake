# What `cmake --install` puts in place, and the packages of it (run `cpack` in
# a release build): the programs, the manual pages, the sample userdefs.cfg,
# the licence and the changelog.

# The newest release in CHANGELOG.md is this version; its date dates the
# manual pages and the Debian changelog.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md varnel_changelog)
string(REGEX MATCH "\n## ([0-9.]+) \\(([0-9-]+)\\)" varnel_newest "${varnel_changelog}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md names ${CMAKE_MATCH_1} as its newest release, not "
          "${PROJECT_VERSION}: add an entry \"## ${PROJECT_VERSION} (YYYY-MM-DD)\" at its top")
endif()
set(VARNEL_RELEASE_DATE ${CMAKE_MATCH_2})

# The directories that an install or a package makes are 0755 whatever the
# umask; the install rules give the files theirs (programs 0755, others 0644).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # The Windows .zip: the programs, userdefs.cfg and the text files side by
  # side, as an operator unpacks them into the game directory.
  set(CMAKE_INSTALL_BINDIR .)
  set(CMAKE_INSTALL_DOCDIR .)
  set(CMAKE_INSTALL_MANDIR man)
endif()
include(GNUInstallDirs)
# The .deb and `cmake --install` take the dynamic programs, the .tar.gz the
# static ones (cmake/cpack-project.cmake picks the component).
install(TARGETS varnel varnel-slots RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dynamic)
if(TARGET varnel_static)
  install(TARGETS varnel_static varnel-slots_static RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT static EXCLUDE_FROM_ALL)
  # The guide and the licence at the top of the unpacked .tar.gz, where an
  # operator looks first; the .deb and `cmake --install` keep Debian's places.
  install(FILES README.md LICENSE DESTINATION . COMPONENT static EXCLUDE_FROM_ALL)
endif()
install(FILES examples/userdefs.cfg DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(docs ${CMAKE_BINARY_DIR}/docs)
foreach(page varnel.1 varnel-slots.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.in ${docs}/${page} @ONLY)
endforeach()
if(WIN32)
  # The guide, the licence and the changelog as Windows text files, with CR LF.
  foreach(text README.md LICENSE CHANGELOG.md)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${text})
    file(READ ${PROJECT_SOURCE_DIR}/${text} content)
    string(REPLACE "\n" "\r\n" content "${content}")
    get_filename_component(name ${text} NAME_WE)
    file(WRITE ${docs}/${name}.txt "${content}")
    install(FILES ${docs}/${name}.txt DESTINATION .)
  endforeach()
  install(FILES ${docs}/varnel.1 ${docs}/varnel-slots.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(CPACK_GENERATOR ZIP)
else()
  # CHANGELOG.md as a Debian changelog: an entry per release, its items as the
  # entry's lines, signed by the project on the release's date. Debian wants
  # each entry later than the one below it: releases of one day are signed a
  # minute apart in their order, the first of the day at midnight UTC.
  string(REPLACE ";" "\\;" lines "${varnel_changelog}")
  string(REPLACE "\n" ";" lines "${lines}")
  string(REGEX MATCHALL "\n## [0-9.]+ \\([0-9-]+\\)" releases "${varnel_changelog}")
  list(TRANSFORM releases REPLACE "^.*\\(([0-9-]+)\\)$" "\\1")
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([0-9.]+) \\(([0-9-]+)\\)")
      list(POP_FRONT releases)
      set(day ${CMAKE_MATCH_2})
      set(minute 0)
      foreach(older IN LISTS releases)
        if(older STREQUAL day)
          math(EXPR minute "${minute} + 1")
        endif()
      endforeach()
      execute_process(COMMAND date -u -d ${day} +%s OUTPUT_VARIABLE time
                      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      math(EXPR time "${time} + 60 * ${minute}")
      execute_process(COMMAND date -u -R -d @${time} OUTPUT_VARIABLE date
                      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      string(APPEND text "${signature}varnel (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
      set(signature "\n -- the varnel authors <authors@varnel.invalid>  ${date}\n\n")
    elseif(signature AND line MATCHES "^- (.*)")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(signature AND line MATCHES "^  +(.*)")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  string(STRIP "${text}${signature}" text)
  file(WRITE ${docs}/changelog "${text}\n")
  # Compressed as Debian wants them: the most, and without a time stamp.
  set(compressed)
  foreach(file varnel.1 varnel-slots.1 changelog)
    add_custom_command(OUTPUT ${docs}/${file}.gz COMMAND gzip -9 -n -k -f ${docs}/${file}
                       DEPENDS ${docs}/${file} VERBATIM)
    list(APPEND compressed ${docs}/${file}.gz)
  endforeach()
  add_custom_target(varnel_docs ALL DEPENDS ${compressed})
  install(FILES ${docs}/varnel.1.gz ${docs}/varnel-slots.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  set(CPACK_GENERATOR DEB)
  if(VARNEL_PORTABLE)
    set(CPACK_GENERATOR TGZ)
  elseif(TARGET varnel_static)
    set(CPACK_GENERATOR TGZ DEB)
  endif()
  set(CPACK_VARNEL_TGZ_PROJECTS ${CMAKE_BINARY_DIR} varnel Unspecified / ${CMAKE_BINARY_DIR} varnel static /)
  set(CPACK_VARNEL_DEB_PROJECTS ${CMAKE_BINARY_DIR} varnel Unspecified / ${CMAKE_BINARY_DIR} varnel dynamic /)
endif()

set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the varnel authors")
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
# The archive names its system and, on Linux, its processor: varnel-1.1.0-Linux-x86_64.tar.gz.
set(CPACK_PACKAGE_FILE_NAME "varnel-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")
if(NOT WIN32)
  string(APPEND CPACK_PACKAGE_FILE_NAME "-${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(CPACK_STRIP_FILES ON)
# What cpack reads as it runs: the maintainer, each package's programs and the
# time of its entries: that of the source's commit, or, in a tree without
# .git, the release's date (midnight UTC).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-project.cmake)
set(CPACK_VARNEL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
execute_process(COMMAND date -u -d ${VARNEL_RELEASE_DATE} +%s OUTPUT_VARIABLE CPACK_VARNEL_RELEASE_TIME
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# What cpack runs on the files it has staged, before it writes a package: the
# directories' modes made 0755 whatever the umask.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack-pre-build.cmake)
# What cpack runs on each package it has written: its entries written again in
# a fixed order, with that time, owner root and modes that the umask leaves alone.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack-post-build.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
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
