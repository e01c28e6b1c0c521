# Renders the manual page PAGE with GROFF and fails on any warning:
# cmake -DGROFF=... -DPAGE=... -P check_man_page.cmake
execute_process(COMMAND ${GROFF} -man -Tutf8 -ww ${PAGE}
  OUTPUT_VARIABLE rendered ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE} (status ${status}):\n${warnings}")
endif()
if(rendered STREQUAL "")
  message(FATAL_ERROR "groff rendered nothing of ${PAGE}")
endif()
