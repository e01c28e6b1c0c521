# Installs the build BUILD into a fresh PREFIX and checks that the programs,
# the manual pages and the sample settings are in place:
# cmake -DBUILD=... -DPREFIX=... -DBINDIR=... -DMANDIR=... -DDOCDIR=... -DEXE=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${errors}")
endif()
set(expected
  ${BINDIR}/varnel${EXE}
  ${BINDIR}/varnel-slots${EXE}
  ${MANDIR}/man1/varnel.1
  ${MANDIR}/man1/varnel-slots.1
  ${DOCDIR}/userdefs.cfg)
foreach(path IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
