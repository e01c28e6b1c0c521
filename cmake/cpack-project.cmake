# Read by cpack as it runs, once for each package. Whoever builds the packages
# signs them, as Debian's own tools take the name and address: the address
# from DEBEMAIL, "address" or "Name <address>"; the name from DEBFULLNAME, else
# from DEBEMAIL, else the full name of the user's password entry (its gecos
# field up to the first comma, when that is not "root"), else "varnel packager".
# Without DEBEMAIL the placeholder signs.
set(CPACK_PACKAGE_CONTACT "varnel packager <packager@varnel.invalid>")
string(STRIP "$ENV{DEBEMAIL}" address)
if(NOT address STREQUAL "")
  string(STRIP "$ENV{DEBFULLNAME}" name)
  if(address MATCHES "^(.*)<(.*)>$")
    string(STRIP "${CMAKE_MATCH_2}" address)
    if(name STREQUAL "")
      string(STRIP "${CMAKE_MATCH_1}" name)
    endif()
  endif()
  if(name STREQUAL "")
    execute_process(COMMAND id -ru OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND getent passwd "${uid}" OUTPUT_VARIABLE entry)
    if(entry MATCHES "^[^:]*:[^:]*:[^:]*:[^:]*:([^,:\n]*)")
      string(STRIP "${CMAKE_MATCH_1}" name)
    endif()
    # root's entry names no person, and lintian refuses "root" as a name.
    if(name STREQUAL "root")
      set(name "")
    endif()
  endif()
  if(name STREQUAL "")
    set(name "varnel packager")
  endif()
  set(CPACK_PACKAGE_CONTACT "${name} <${address}>")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")

# A Linux .tar.gz holds the static programs, the .deb the dynamic ones, each
# beside the documents.
if(DEFINED CPACK_VARNEL_${CPACK_GENERATOR}_PROJECTS)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_VARNEL_${CPACK_GENERATOR}_PROJECTS}")
endif()

# Every entry of every package bears one time, whenever and wherever cpack
# runs: SOURCE_DATE_EPOCH when it is set, else the time of the source's
# commit, else, in a tree without .git (an exported one), the release's date.
# cpack's own archives read it from the environment, and so does
# cpack-post-build.cmake.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch ${CPACK_VARNEL_RELEASE_TIME})
  if(EXISTS ${CPACK_VARNEL_SOURCE_DIR}/.git)
    execute_process(COMMAND git -C ${CPACK_VARNEL_SOURCE_DIR} log -1 --no-show-signature --format=%ct
                    OUTPUT_VARIABLE epoch ERROR_VARIABLE error RESULT_VARIABLE status
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      string(STRIP "${error}" error)
      message(FATAL_ERROR "Cannot read the time of the commit in ${CPACK_VARNEL_SOURCE_DIR} "
              "(git: ${status}: ${error}): set SOURCE_DATE_EPOCH to the packages' time, in "
              "seconds since 1970")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
elseif(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a number of seconds "
          "since 1970")
endif()
