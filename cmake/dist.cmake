# Self-contained sources, and the files to upload to each judging system.
#
# Always: ${CMAKE_BINARY_DIR}/single/<program>.cpp for every program, each one translation unit
# that builds with nothing but `g++ -std=c++17 -O2 FILE` (target `single-sources`).
#
# With DRAVOCHK_DIST (the `dist` preset, which also links statically), target `dist` adds:
#   kattis/dravochk/        output-validator folder: build, run, dravochk-kattis.cpp
#   domjudge/dravochk.zip   executable of type compare: run
#   cms/checker             the comparator, named as CMS needs
#   ejudge/dravochk-ejudge, testlib/dravochk-testlib

# The .cpp files `target` is built from, with those of the static libraries it links, deepest
# first, so that the list picks up every source added to a library later.
function(dravochk_program_sources target out)
    set(result "")
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(libraries)
        foreach(library IN LISTS libraries)
            if(TARGET ${library})
                get_target_property(type ${library} TYPE)
                if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
                    dravochk_program_sources(${library} inner)
                    list(APPEND result ${inner})
                endif()
            endif()
        endforeach()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.(cpp|cc|cxx)$" AND NOT source MATCHES "\\$<")
            get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${dir}")
            list(APPEND result "${source}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES result)
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

set(DRAVOCHK_SINGLE_DIR ${CMAKE_BINARY_DIR}/single)
file(GLOB_RECURSE dravochk_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.hpp)
set(DRAVOCHK_SINGLE_SOURCES "")
foreach(program IN LISTS DRAVOCHK_PROGRAMS)
    dravochk_program_sources(${program} sources)
    set(output ${DRAVOCHK_SINGLE_DIR}/${program}.cpp)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DSOURCES=${sources}"
                -DINCLUDE_DIRS=${PROJECT_SOURCE_DIR}/src -DROOT=${PROJECT_SOURCE_DIR}
                -P ${PROJECT_SOURCE_DIR}/cmake/single-source.cmake
        DEPENDS ${sources} ${dravochk_headers} ${PROJECT_SOURCE_DIR}/cmake/single-source.cmake
        COMMENT "Joining the sources of ${program} into single/${program}.cpp"
        VERBATIM)
    list(APPEND DRAVOCHK_SINGLE_SOURCES ${output})
endforeach()
add_custom_target(single-sources ALL DEPENDS ${DRAVOCHK_SINGLE_SOURCES})

if(DRAVOCHK_DIST)
    set(DRAVOCHK_DIST_DIR ${CMAKE_BINARY_DIR})
    set(install_file ${PROJECT_SOURCE_DIR}/cmake/dist-file.cmake)
    set(dist_outputs "")
    # dist_file(FROM TO MODE DEPENDS...): a copy with exactly these permissions.
    function(dist_file from to mode)
        add_custom_command(OUTPUT ${to}
            COMMAND ${CMAKE_COMMAND} -DFROM=${from} -DTO=${to} -DMODE=${mode} -P ${install_file}
            DEPENDS ${ARGN} ${install_file}
            VERBATIM)
        set(dist_outputs ${dist_outputs} ${to} PARENT_SCOPE)
    endfunction()

    set(kattis ${DRAVOCHK_DIST_DIR}/kattis/dravochk)
    dist_file(${PROJECT_SOURCE_DIR}/packaging/kattis-build ${kattis}/build 755
        ${PROJECT_SOURCE_DIR}/packaging/kattis-build)
    dist_file($<TARGET_FILE:dravochk-kattis> ${kattis}/run 755 dravochk-kattis)
    dist_file(${DRAVOCHK_SINGLE_DIR}/dravochk-kattis.cpp ${kattis}/dravochk-kattis.cpp 644
        ${DRAVOCHK_SINGLE_DIR}/dravochk-kattis.cpp)
    dist_file($<TARGET_FILE:dravochk-cms> ${DRAVOCHK_DIST_DIR}/cms/checker 755 dravochk-cms)
    dist_file($<TARGET_FILE:dravochk-ejudge> ${DRAVOCHK_DIST_DIR}/ejudge/dravochk-ejudge 755
        dravochk-ejudge)
    dist_file($<TARGET_FILE:dravochk-testlib> ${DRAVOCHK_DIST_DIR}/testlib/dravochk-testlib 755
        dravochk-testlib)

    # DOMjudge's executable: the program as `run` at the top of the zip.
    set(stage ${CMAKE_CURRENT_BINARY_DIR}/domjudge-stage)
    dist_file($<TARGET_FILE:dravochk-kattis> ${stage}/run 755 dravochk-kattis)
    set(zip ${DRAVOCHK_DIST_DIR}/domjudge/dravochk.zip)
    add_custom_command(OUTPUT ${zip}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${DRAVOCHK_DIST_DIR}/domjudge
        COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
        COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip run
        WORKING_DIRECTORY ${stage}
        DEPENDS ${stage}/run
        VERBATIM)
    list(APPEND dist_outputs ${zip})

    add_custom_target(dist ALL DEPENDS ${dist_outputs})
endif()
