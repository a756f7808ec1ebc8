# Runs the shared case table on one uploadable form of a program:
#
#   cmake -DCLI_TESTS=<cli_tests> -DWORK=<scratch folder> -DAS=<checker|testlib|kattis|cms|ejudge>
#         -DFILTER=<gtest filter> and one of
#         -DPROGRAM=<file>                  the file as it is
#         -DSINGLE=<file.cpp> -DCXX=<g++>   built the way the judging systems do, `g++ -std=c++17 -O2 FILE`
#         -DFOLDER=<validator folder> [-DFROM_SOURCE=ON]   a copy whose `build` leaves `run`
#         -DZIP=<zip>                       unpacked, its `run`
#   -P run-cases.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_or_fail what)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${out}${err}")
    endif()
endfunction()

if(PROGRAM)
    set(program "${PROGRAM}")
elseif(SINGLE)
    get_filename_component(name "${SINGLE}" NAME)
    file(COPY_FILE "${SINGLE}" "${WORK}/${name}")
    run_or_fail("${CXX} -std=c++17 -O2 ${name}" "${CXX}" -std=c++17 -O2 "${name}")
    set(program "${WORK}/a.out")
elseif(FOLDER)
    file(COPY "${FOLDER}" DESTINATION "${WORK}" USE_SOURCE_PERMISSIONS)
    get_filename_component(name "${FOLDER}" NAME)
    set(copy "${WORK}/${name}")
    if(FROM_SOURCE)
        # As on a judge where the shipped program cannot start.
        file(REMOVE "${copy}/run")
    endif()
    run_or_fail("${name}/build" "${copy}/build")
    set(program "${copy}/run")
elseif(ZIP)
    run_or_fail("unpacking ${ZIP}" "${CMAKE_COMMAND}" -E tar xf "${ZIP}")
    set(program "${WORK}/run")
else()
    message(FATAL_ERROR "nothing to run")
endif()

if(NOT EXISTS "${program}")
    message(FATAL_ERROR "${program} was not made")
endif()
execute_process(COMMAND "${CLI_TESTS}" "--${AS}=${program}" "--gtest_filter=${FILTER}"
                        --gtest_brief=1
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the cases failed on ${program}")
endif()
# A filter that matched nothing would pass without trying anything.
if(NOT out MATCHES "PASSED  \\] [1-9][0-9]* test")
    message(FATAL_ERROR "no case ran on ${program}")
endif()
