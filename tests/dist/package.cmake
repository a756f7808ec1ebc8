# cmake -DPACKAGE=<dravochk-package> -DDIST=<dist folder> -DWORK=<scratch folder> -P package.cmake
# The packages carry exactly the uploads the dist build makes: the Kattis output-validator
# folder byte for byte and mode for mode (in the Kattis package and in the DOMjudge zip), the CMS
# checker, and the testlib front-end's single source (DMOJ's and Hydro's checker).
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
    string(APPEND failures "${text}\n")
endmacro()

file(REMOVE_RECURSE "${WORK}")
foreach(format kattis cms dmoj hydro domjudge)
    set(out "${WORK}/${format}")
    if(format STREQUAL "domjudge")
        set(out "${WORK}/dravo.zip")
    endif()
    execute_process(COMMAND "${PACKAGE}" ${format} "${out}" RESULT_VARIABLE status
                    ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dravochk-package ${format} failed: ${err}")
    endif()
endforeach()
file(MAKE_DIRECTORY "${WORK}/domjudge")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${WORK}/dravo.zip"
                WORKING_DIRECTORY "${WORK}/domjudge" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    fail("the DOMjudge zip does not unpack")
endif()

# pair: packaged file = dist file
set(pairs
    "kattis/output_validators/dravochk/build=kattis/dravochk/build"
    "kattis/output_validators/dravochk/run=kattis/dravochk/run"
    "kattis/output_validators/dravochk/dravochk-kattis.cpp=kattis/dravochk/dravochk-kattis.cpp"
    "domjudge/output_validators/dravochk/build=kattis/dravochk/build"
    "domjudge/output_validators/dravochk/run=kattis/dravochk/run"
    "domjudge/output_validators/dravochk/dravochk-kattis.cpp=kattis/dravochk/dravochk-kattis.cpp"
    "cms/check/checker=cms/checker"
    "hydro/testdata/dravochk-testlib.cc.cc17o2=single/dravochk-testlib.cpp"
    "dmoj/dravochk-testlib.cpp=single/dravochk-testlib.cpp")
foreach(pair IN LISTS pairs)
    string(REGEX REPLACE "=.*" "" packaged "${pair}")
    string(REGEX REPLACE ".*=" "" uploaded "${pair}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${packaged}"
                            "${DIST}/${uploaded}" RESULT_VARIABLE different)
    if(NOT different EQUAL 0)
        fail("${packaged} is not the dist build's ${uploaded}")
    endif()
    execute_process(COMMAND stat -c %a "${WORK}/${packaged}" OUTPUT_VARIABLE mine
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND stat -c %a "${DIST}/${uploaded}" OUTPUT_VARIABLE theirs
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT mine STREQUAL theirs)
        fail("${packaged} has mode ${mine}, the dist build's ${uploaded} ${theirs}")
    endif()
endforeach()
file(GLOB folder RELATIVE "${WORK}/kattis/output_validators/dravochk"
     "${WORK}/kattis/output_validators/dravochk/*")
list(SORT folder)
if(NOT folder STREQUAL "build;dravochk-kattis.cpp;run")
    fail("the output-validator folder holds ${folder}")
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "every package carries the dist build's validators")
