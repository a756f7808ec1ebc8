# dravochk-stress on one wrong solution with no tests at all: it must find a failing task within
# the seconds given, print it and write it into an empty set; the task written must be valid
# (dravochk-validate) and the solution must fail it again (dravochk-run), in whatever way: a
# solution wrong in its answers may also crash or run out of time on the task it is caught on.
#
# With -DPLAIN=N every value of the task printed must lie within -N..N.
#
#   cmake -DSTRESS=... -DVALIDATE=... -DRUN=... -DSOLUTION=... -DWORK=... [-DSECONDS=5]
#         [-DPLAIN=N] -P stress.cmake

cmake_minimum_required(VERSION 3.25)
if(NOT SECONDS)
    set(SECONDS 5)
endif()
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${STRESS} ${SOLUTION} --seconds ${SECONDS} --seed 1 --jobs 2
                        --add-to ${WORK}/found
    RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE errors)
message("${printed}${errors}")
if(NOT status EQUAL 1)
    message(FATAL_ERROR "dravochk-stress found no failing task: status ${status}")
endif()
string(REGEX MATCH "^[-0-9]+ [-0-9]+ [-0-9]+ [-0-9]+\n" line "${printed}")
if(NOT line)
    message(FATAL_ERROR "no task printed first")
endif()
if(PLAIN)
    string(REPLACE " " ";" values "${line}")
    foreach(value IN LISTS values)
        string(STRIP "${value}" value)
        if(value GREATER PLAIN OR value LESS -${PLAIN})
            message(FATAL_ERROR "the task printed, ${line}, has a value outside -${PLAIN}..${PLAIN}")
        endif()
    endforeach()
endif()
file(READ ${WORK}/found/01-stress.in written)
if(NOT written STREQUAL line)
    message(FATAL_ERROR "the task written, ${written}, is not the one printed, ${line}")
endif()
file(STRINGS ${WORK}/found/tests.tsv index)
list(LENGTH index lines)
if(NOT lines EQUAL 2)
    message(FATAL_ERROR "tests.tsv should hold its heading and the test's line:\n${index}")
endif()
execute_process(COMMAND ${VALIDATE} INPUT_FILE ${WORK}/found/01-stress.in RESULT_VARIABLE valid
                ERROR_VARIABLE why)
if(NOT valid EQUAL 42)
    message(FATAL_ERROR "the task is not valid: ${why}")
endif()
# A task caught by running out of time is judged again at a quarter of the second the finder
# gave: the finder counts a time-out only past 1.5 s, so the task is slow for this solution by
# far, and a busy machine (a whole suite beside it, sanitizers) cannot bring it back under the
# limit by chance, as it can at 1 s.
set(limit 1)
if(printed MATCHES "^[^\n]*\nTLE")
    set(limit 0.25)
endif()
execute_process(COMMAND ${RUN} --time-limit ${limit} --json=${WORK}/run.json ${WORK}/found ${SOLUTION}
    RESULT_VARIABLE ran OUTPUT_VARIABLE matrix ERROR_VARIABLE errors)
message("${matrix}${errors}")
if(ran GREATER 1)
    message(FATAL_ERROR "dravochk-run could not run it: status ${ran}")
endif()
file(READ ${WORK}/run.json json)
string(JSON first TYPE "${json}" solutions 0 first_failure)
if(first STREQUAL "NULL")
    message(FATAL_ERROR "the solution passes the task it was found to fail")
endif()
file(REMOVE_RECURSE ${WORK})
