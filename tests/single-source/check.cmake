# cmake -DWORK=<folder> -DCXX=<compiler> -DHERE=<this folder> -P check.cmake
# Joins the sources beside this script and checks that the result builds alone and runs as the
# separate sources would: headers inlined once each wherever they are found, platform branches
# and angle-bracket includes left alone, a quoted include inside a string literal untouched.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DOUTPUT=${WORK}/joined.cpp
                        "-DSOURCES=${HERE}/lib/add.cpp;${HERE}/main.cpp"
                        "-DINCLUDE_DIRS=${HERE}/include;${HERE}" -DROOT=${HERE}
                        -P ${HERE}/../../cmake/single-source.cmake
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "joining failed")
endif()
file(READ "${WORK}/joined.cpp" joined)
string(REGEX MATCHALL "constexpr int twice" copies "${joined}")
list(LENGTH copies count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "twice.hpp appears ${count} times")
endif()
if(joined MATCHES "\n[ \t]*#[ \t]*include[ \t]*\"")
    message(FATAL_ERROR "a quoted include is left")
endif()
if(NOT joined MATCHES "#include <unistd.h>" OR NOT joined MATCHES "#ifdef _WIN32")
    message(FATAL_ERROR "the platform branch was changed")
endif()
execute_process(COMMAND "${CXX}" -std=c++17 joined.cpp -o joined WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the joined file does not build alone")
endif()
execute_process(COMMAND "${WORK}/joined" OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out STREQUAL "6 posix 1\n")
    message(FATAL_ERROR "the joined program printed \"${out}\" (status ${status})")
endif()
