# cmake -DDIST=<dist folder> -DREADELF=<readelf> -P layout.cmake
# The upload files are where each system's documentation says, under the names and with the
# permissions it needs, and every program among them runs without shared libraries.
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
    string(APPEND failures "${text}\n")
endmacro()

function(expect_mode path executable)
    if(NOT EXISTS "${DIST}/${path}")
        fail("${path} is missing")
        return()
    endif()
    execute_process(COMMAND test -x "${DIST}/${path}" RESULT_VARIABLE not_executable)
    if(executable AND NOT not_executable EQUAL 0)
        fail("${path} is not executable")
    elseif(NOT executable AND not_executable EQUAL 0)
        fail("${path} is executable")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(expect_static path)
    execute_process(COMMAND "${READELF}" --program-headers --dynamic "${DIST}/${path}"
                    OUTPUT_VARIABLE headers RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        fail("${path} is not an ELF program")
    elseif(headers MATCHES "INTERP|\\(NEEDED\\)")
        fail("${path} needs shared libraries")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# problemtools and DOMjudge: `build` and `run`, both executable, and the source `build` falls
# back to.
file(GLOB kattis RELATIVE "${DIST}/kattis/dravochk" "${DIST}/kattis/dravochk/*")
list(SORT kattis)
if(NOT kattis STREQUAL "build;dravochk-kattis.cpp;run")
    fail("kattis/dravochk holds ${kattis}, not build, dravochk-kattis.cpp and run")
endif()
expect_mode(kattis/dravochk/build TRUE)
expect_mode(kattis/dravochk/run TRUE)
expect_mode(kattis/dravochk/dravochk-kattis.cpp FALSE)
expect_static(kattis/dravochk/run)

# DOMjudge's Executables page: a zip whose base name it accepts, holding `run` alone.
get_filename_component(zip_name "${DIST}/domjudge/dravochk.zip" NAME_WE)
if(NOT zip_name MATCHES "^[a-z0-9_-]+$")
    fail("DOMjudge refuses the executable name ${zip_name}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${DIST}/domjudge/dravochk.zip"
                OUTPUT_VARIABLE entries RESULT_VARIABLE status)
string(STRIP "${entries}" entries)
if(NOT status EQUAL 0 OR NOT entries STREQUAL "run")
    fail("domjudge/dravochk.zip holds \"${entries}\", not run alone")
endif()
set(unpacked "${DIST}/tests/dist-work/layout-zip")
file(REMOVE_RECURSE "${unpacked}")
file(MAKE_DIRECTORY "${unpacked}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${DIST}/domjudge/dravochk.zip"
                WORKING_DIRECTORY "${unpacked}")
file(RELATIVE_PATH unpacked_relative "${DIST}" "${unpacked}")
expect_mode(${unpacked_relative}/run TRUE)
expect_static(${unpacked_relative}/run)

foreach(program cms/checker ejudge/dravochk-ejudge testlib/dravochk-testlib)
    expect_mode(${program} TRUE)
    expect_static(${program})
endforeach()

foreach(program dravochk dravochk-testlib dravochk-kattis dravochk-cms dravochk-ejudge)
    set(source "${DIST}/single/${program}.cpp")
    if(NOT EXISTS "${source}")
        fail("single/${program}.cpp is missing")
        continue()
    endif()
    file(STRINGS "${source}" project_includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    if(project_includes)
        fail("single/${program}.cpp still includes ${project_includes}")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
