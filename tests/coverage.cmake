# The coverage workflow's steps before and after its run of the tests, each a
# test of its own (coverage.reset, coverage.report):
#   cmake -DSTEP=reset -DBUILD=... -DRUNS=... -P coverage.cmake
#     removes the counts of earlier runs, so that the report is of this one
#     (and, in the build, those beside the objects it compiles anew);
#   cmake -DSTEP=report -DSOURCE=... -DBUILD=... -DRUNS=... -DGCOVR=... -DGCOV=...
#         -DJOBS=... -P coverage.cmake
#     prints the lines and the branches of core/ and cli/ that the tests ran,
#     and fails below 100% of the lines or of the branches: a branch no input
#     can take is marked GCOVR_EXCL_BR_LINE in the source, with its reason in
#     docs/testing.md, so that any other branch left untaken fails the report.
# BUILD is the build tree, RUNS the directory in it where the runs as another
# user keep their counts (tests/support/run_tool.cpp), a directory per run.
if(STEP STREQUAL "reset")
  file(GLOB_RECURSE counts "${BUILD}/*.gcda")
  file(REMOVE ${counts} "${BUILD}/coverage.json")
  file(REMOVE_RECURSE "${RUNS}")
  return()
endif()

# A run's counts lie below its directory at the paths of the build's own .gcda
# files; gcov reads each beside the notes (.gcno) that the compiler wrote
# with its object.
file(GLOB_RECURSE counts "${RUNS}/*.gcda")
string(LENGTH "${RUNS}" skipped)
foreach(count IN LISTS counts)
  string(REGEX REPLACE "\\.gcda$" ".gcno" beside "${count}")
  string(SUBSTRING "${beside}" ${skipped} -1 below)
  string(REGEX MATCH "^/[^/]+(/.*)$" below "${below}")
  file(COPY_FILE "${CMAKE_MATCH_1}" "${beside}")
endforeach()

# The counts are read once, into coverage.json, with the table of lines; the
# table of branches and the thresholds come from it. The filters are relative
# to SOURCE, the working directory.
execute_process(COMMAND ${GCOVR} --root ${SOURCE} --filter core/ --filter cli/
  --gcov-executable ${GCOV} -j ${JOBS} --txt --json ${BUILD}/coverage.json ${BUILD}
  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gcovr could not read the counts (status ${status})")
endif()
execute_process(COMMAND ${GCOVR} --root ${SOURCE} --add-tracefile ${BUILD}/coverage.json
  --branches --txt --print-summary --fail-under-line 100 --fail-under-branch 100
  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE status)
# gcovr's status: 2 for the lines, 4 for the branches, 6 for both.
if(status EQUAL 2)
  message(FATAL_ERROR "The tests run less than 100% of the lines")
elseif(status EQUAL 4)
  message(FATAL_ERROR "The tests take less than 100% of the branches")
elseif(status EQUAL 6)
  message(FATAL_ERROR "The tests run less than 100% of the lines and take less than 100% of the "
          "branches")
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "gcovr could not report (status ${status})")
endif()
