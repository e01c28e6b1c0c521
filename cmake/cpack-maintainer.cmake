# Read by cpack as it runs: whoever builds the packages signs them, with the
# name and address in DEBFULLNAME and DEBEMAIL as Debian's own tools take
# them, or a placeholder when DEBEMAIL is not set.
set(CPACK_PACKAGE_CONTACT "varnel packager <packager@varnel.invalid>")
if(DEFINED ENV{DEBEMAIL})
  string(STRIP "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>" CPACK_PACKAGE_CONTACT)
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
