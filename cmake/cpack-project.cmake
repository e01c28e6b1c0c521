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
