# Read by cpack as it runs, once for each package. Whoever builds the packages
# signs them, with the name and address in DEBFULLNAME and DEBEMAIL as
# Debian's own tools take them, or a placeholder when DEBEMAIL is not set.
set(CPACK_PACKAGE_CONTACT "varnel packager <packager@varnel.invalid>")
if(DEFINED ENV{DEBEMAIL})
  string(STRIP "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>" CPACK_PACKAGE_CONTACT)
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")

# A Linux .tar.gz holds the static programs, the .deb the dynamic ones, each
# beside the documents.
if(DEFINED CPACK_VARNEL_${CPACK_GENERATOR}_PROJECTS)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_VARNEL_${CPACK_GENERATOR}_PROJECTS}")
endif()
