# Run by cpack on the packages it has just written (CPACK_PACKAGE_FILES), so
# that two builds of one commit give the same bytes, whoever runs cpack,
# whenever and under any umask: every entry bears the time SOURCE_DATE_EPOCH
# (cmake/cpack-project.cmake sets it), belongs to root (0) and has mode 0755,
# a directory or a program, or else 0644, and the entries come in the order
# of their names. cpack's .deb has all that but the modes of its three ar
# members, which come from the umask. Its .tar.gz records the files' owner and
# its .zip the owner's ids, both in the order the staging directory lists
# them: they are written again, the .tar.gz with GNU tar and gzip, the .zip
# with Info-ZIP's zip (its DOS times in UTC, without the owner).
set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set: cpack reads cmake/cpack-project.cmake first")
endif()
set(tools ${CMAKE_COMMAND} -E env --unset=TAR_OPTIONS --unset=GZIP --unset=ZIPOPT TZ=UTC0 LC_ALL=C)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(work ${package}.repack)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  if(package MATCHES "\\.deb$")
    # An ar header is 60 bytes: name, time, owner, group, mode (8 bytes at
    # 40), size (10 at 48), "`\n"; the member follows, padded to an even size.
    file(WRITE ${work}/mode "100644  ")
    file(SIZE ${package} size)
    set(offset 8)
    while(offset LESS size)
      file(READ ${package} header OFFSET ${offset} LIMIT 60)
      string(SUBSTRING "${header}" 40 8 mode)
      string(SUBSTRING "${header}" 48 10 member_size)
      string(STRIP "${member_size}" member_size)
      if(NOT header MATCHES "`\n$" OR NOT member_size MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
      endif()
      if(NOT mode STREQUAL "100644  ")
        math(EXPR at "${offset} + 40")
        execute_process(COMMAND dd if=${work}/mode of=${package} bs=1 seek=${at} count=8 conv=notrunc
                        status=none COMMAND_ERROR_IS_FATAL ANY)
      endif()
      math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
  elseif(package MATCHES "\\.(tar\\.gz|zip)$")
    file(ARCHIVE_EXTRACT INPUT ${package} DESTINATION ${work}/tree)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${work}/tree ${work}/tree/*)
    list(SORT entries)
    set(programs_and_directories)
    set(others)
    foreach(entry IN LISTS entries)
      if(IS_DIRECTORY ${work}/tree/${entry} OR entry MATCHES "/bin/[^/]+$|\\.exe$")
        list(APPEND programs_and_directories ${work}/tree/${entry})
      else()
        list(APPEND others ${work}/tree/${entry})
      endif()
    endforeach()
    file(CHMOD ${programs_and_directories} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(CHMOD ${others} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    string(REPLACE ";" "\n" names "${entries}")
    file(WRITE ${work}/names "${names}\n")
    string(REGEX MATCH "[.][a-z.]+$" suffix ${package})
    if(package MATCHES "\\.zip$")
      find_program(VARNEL_ZIP zip)
      if(NOT VARNEL_ZIP)
        message(FATAL_ERROR "cpack writes the .zip with zip (Debian's package zip), which is not "
                "installed")
      endif()
      list(TRANSFORM entries PREPEND ${work}/tree/)
      execute_process(COMMAND touch -h -d @${epoch} ${entries} COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND ${tools} ${VARNEL_ZIP} -X -9 -q ${work}/new${suffix} -@
                      WORKING_DIRECTORY ${work}/tree INPUT_FILE ${work}/names
                      COMMAND_ERROR_IS_FATAL ANY)
    else()
      execute_process(COMMAND ${tools} tar -C ${work}/tree -c -f - --format=ustar --no-recursion
                              --mtime=@${epoch} --owner=root:0 --group=root:0 -T ${work}/names
                      COMMAND ${tools} gzip -9 -n
                      OUTPUT_FILE ${work}/new${suffix} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(RENAME ${work}/new${suffix} ${package})
  else()
    message(FATAL_ERROR "${package}: a package that cpack-post-build.cmake does not know")
  endif()
  file(REMOVE_RECURSE ${work})
endforeach()
