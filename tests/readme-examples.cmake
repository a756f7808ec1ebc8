# Runs each shell example of the README's "Judging by hand" section, as it stands, from a folder
# that holds a fresh copy of examples/ with the programs just built first on PATH, and compares
# what it prints (standard output and error together) with the comment lines under it.
# An example is a ```sh block: its lines that begin with "# " are what it prints, the others
# the commands.
# cmake -DREADME=README.md -DEXAMPLES=examples -DPROGRAMS=bin-dir -DWORK=dir -P readme-examples.cmake

cmake_policy(VERSION 3.25)

file(READ ${README} readme)
set(heading "\n## Judging by hand\n")
string(FIND "${readme}" "${heading}" start)
if(start EQUAL -1)
    message(FATAL_ERROR "${README} has no section \"Judging by hand\"")
endif()
string(SUBSTRING "${readme}" ${start} -1 section)
string(LENGTH "${heading}" skip)
string(SUBSTRING "${section}" ${skip} -1 section)
string(FIND "${section}" "\n## " end)
if(NOT end EQUAL -1)
    string(SUBSTRING "${section}" 0 ${end} section)
endif()

set(faults "")
set(count 0)
string(ASCII 31 semicolon)
while(TRUE)
    string(FIND "${section}" "```sh\n" open)
    if(open EQUAL -1)
        break()
    endif()
    math(EXPR open "${open} + 6")
    string(SUBSTRING "${section}" ${open} -1 section)
    string(FIND "${section}" "```" close)
    if(close EQUAL -1)
        message(FATAL_ERROR "an example that is not closed with ```")
    endif()
    string(SUBSTRING "${section}" 0 ${close} block)
    string(SUBSTRING "${section}" ${close} -1 section)
    math(EXPR count "${count} + 1")

    # Lines one by one: semicolons stand aside while the block is a CMake list.
    string(REPLACE ";" "${semicolon}" block "${block}")
    string(REPLACE "\n" ";" lines "${block}")
    set(commands "")
    set(expected "")
    foreach(line IN LISTS lines)
        string(REPLACE "${semicolon}" ";" line "${line}")
        if(line MATCHES "^# (.*)$")
            string(APPEND expected "${CMAKE_MATCH_1}\n")
        elseif(NOT line STREQUAL "")
            string(APPEND commands "${line}\n")
        endif()
    endforeach()
    if(expected STREQUAL "")
        list(APPEND faults "example ${count} shows nothing it prints:\n${commands}")
        continue()
    endif()

    set(folder ${WORK}/${count})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    file(COPY ${EXAMPLES} DESTINATION ${folder})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "PATH=${PROGRAMS}:$ENV{PATH}" sh -c "${commands}"
        WORKING_DIRECTORY ${folder}
        OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
    string(STRIP "${printed}" printed)
    string(STRIP "${expected}" expected)
    if(NOT printed STREQUAL expected)
        list(APPEND faults "example ${count}:\n${commands}printed:\n${printed}\nwhere the README "
                           "says:\n${expected}")
    endif()
endwhile()

if(count EQUAL 0)
    list(APPEND faults "the section \"Judging by hand\" has no example")
endif()
if(faults)
    list(JOIN faults "\n\n" faults)
    message(FATAL_ERROR "${faults}")
endif()
message(STATUS "the README's examples print what it says")
