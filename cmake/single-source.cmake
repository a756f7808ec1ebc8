# Joins a program's sources into one file that builds with nothing but `g++ -std=c++17 FILE`, for
# judging systems that build checkers from one uploaded source.
#
#   cmake -DOUTPUT=out.cpp -DSOURCES="a.cpp;b.cpp;main.cpp" -DINCLUDE_DIRS="src" -P single-source.cmake
#
# Each source in SOURCES is appended in the given order. Every `#include "..."` is replaced by the
# file it names, found beside the including file or in INCLUDE_DIRS, recursively, the first time
# it is seen; later includes of the same file are dropped, as `#pragma once` would. Angle-bracket
# includes, conditional blocks and everything else stay as they are, so platform branches keep
# working. The sources must not define two internal names alike: they become one translation unit.
# A header goes where it is first included: a project header first included inside an #if
# branch must be included the same way wherever else it is.

cmake_minimum_required(VERSION 3.25)

if(NOT OUTPUT OR NOT SOURCES)
    message(FATAL_ERROR "usage: cmake -DOUTPUT=FILE -DSOURCES=a.cpp;b.cpp [-DINCLUDE_DIRS=...] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

set_property(GLOBAL PROPERTY single_source_seen "")

# Where `name`, included from `from_dir`, is; empty when it is not one of ours.
function(single_source_find name from_dir out)
    foreach(dir IN LISTS from_dir INCLUDE_DIRS)
        if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
            file(REAL_PATH "${dir}/${name}" found)
            set(${out} "${found}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# Relative to the project root for the banner lines, so the output is the same on every machine.
function(single_source_label path out)
    if(ROOT)
        file(RELATIVE_PATH relative "${ROOT}" "${path}")
        set(${out} "${relative}" PARENT_SCOPE)
    else()
        get_filename_component(name "${path}" NAME)
        set(${out} "${name}" PARENT_SCOPE)
    endif()
endfunction()

# The text of `path` with its own includes expanded. The text is never split into a CMake list:
# C++ is full of semicolons.
function(single_source_expand path out)
    file(READ "${path}" text)
    get_filename_component(dir "${path}" DIRECTORY)
    string(REGEX REPLACE "(^|\n)[ \t]*#[ \t]*pragma[ \t]+once[^\n]*" "\\1" text "${text}")
    set(result "")
    set(include_re "(^|\n)[ \t]*#[ \t]*include[ \t]*\"([^\"\n]+)\"[^\n]*")
    while(TRUE)
        string(REGEX MATCH "${include_re}" directive "${text}")
        if(directive STREQUAL "")
            break()
        endif()
        set(name "${CMAKE_MATCH_2}")
        string(FIND "${text}" "${directive}" at)
        string(LENGTH "${directive}" length)
        string(SUBSTRING "${text}" 0 ${at} before)
        math(EXPR rest "${at} + ${length}")
        string(SUBSTRING "${text}" ${rest} -1 text)
        # Keep the line end that the match started with.
        if(directive MATCHES "^\n")
            string(APPEND before "\n")
        endif()
        string(APPEND result "${before}")
        single_source_find("${name}" "${dir}" header)
        if(header STREQUAL "")
            message(FATAL_ERROR "${path}: cannot find \"${name}\"")
        endif()
        get_property(seen GLOBAL PROPERTY single_source_seen)
        if(NOT header IN_LIST seen)
            set_property(GLOBAL APPEND PROPERTY single_source_seen "${header}")
            single_source_expand("${header}" inner)
            single_source_label("${header}" label)
            string(APPEND result "// ---- ${label} ----\n${inner}")
            if(NOT inner MATCHES "\n$")
                string(APPEND result "\n")
            endif()
            string(APPEND result "// ---- end of ${label} ----")
        else()
            single_source_label("${header}" label)
            string(APPEND result "// (${label} is above)")
        endif()
    endwhile()
    string(APPEND result "${text}")
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

set(joined "// Generated from the sources of dravochk by cmake/single-source.cmake; edit those instead.\n")
string(APPEND joined "// Builds alone: g++ -std=c++17 -O2 THIS_FILE\n")
foreach(source IN LISTS SOURCES)
    file(REAL_PATH "${source}" source)
    single_source_expand("${source}" text)
    single_source_label("${source}" label)
    string(APPEND joined "\n// ==== ${label} ====\n${text}")
    if(NOT text MATCHES "\n$")
        string(APPEND joined "\n")
    endif()
endforeach()

# Rewritten only when it changed, so that what builds from it is not rebuilt for nothing.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
    if(previous STREQUAL joined)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${joined}")
