# Run by cpack on the files it has staged for a package, before it writes the
# package: the install rules give the files their modes (programs 0755, others
# 0644), and the directories, which the install makes under the umask, get
# 0755 here.
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
set(directories ${CPACK_TEMPORARY_DIRECTORY})
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${entry})
    list(APPEND directories ${entry})
  endif()
endforeach()
file(CHMOD ${directories} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
