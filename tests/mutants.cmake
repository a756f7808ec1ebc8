# The mutant matrix: every first-order mutant of the correct solutions of enumerate, residues and
# floor-sum (packaging/solutions/) that is not equivalent must fail the generated tests of each
# seed, at 2 s of CPU per test (tools/mutants.py says how the mutants are made and screened).
# The test mutant_matrix (label "mutants") runs three seeds; bench/mutants.sh runs all forty.
add_executable(mutants-reference ${PROJECT_SOURCE_DIR}/tools/mutants/reference.cpp)
target_link_libraries(mutants-reference PRIVATE dravochk_core dravochk_options dravochk_warnings)
target_include_directories(mutants-reference PRIVATE ${PROJECT_SOURCE_DIR}/src)
# The mutants are compiled by the host's g++ whatever the build, so one build runs them: the
# release preset turns DRAVOCHK_MUTANT_MATRIX on or off (CMakePresets.json), the other builds
# leave it at its default, off. Two survivors are known (docs/mutants.md, "Survivors known"):
# residues-064 and residues-168 take the map of residues for every cheapest price, which is
# right but runs out of the 2 s on the screen's hardest task, near the limit, and on no test;
# any other survivor not caught by the sanitizers fails the test.
option(DRAVOCHK_MUTANT_MATRIX "Run the mutant matrix of the correct solutions" OFF)
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND TARGET dravochk-run)
    if(DRAVOCHK_MUTANT_MATRIX)
        cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
        add_test(NAME mutant_matrix
            COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/mutants.py
                    --build ${CMAKE_BINARY_DIR} --reference $<TARGET_FILE:mutants-reference>
                    --seeds 1..3 --jobs ${processors} --known residues-064,residues-168
                    --work ${CMAKE_CURRENT_BINARY_DIR}/mutants-work
                    --report ${CMAKE_CURRENT_BINARY_DIR}/mutants-report.md)
        set_tests_properties(mutant_matrix PROPERTIES LABELS mutants TIMEOUT 900 PROCESSORS 4)
    endif()
    # The driver on two small solutions (tests/mutants/carried_state.cpp): one right in every
    # fresh process but wrong once an earlier task ran in the same one, which it must call
    # equal, and one wrong on one task, which it must name. Built as a contestant's file is, with
    # no warnings of the project's (and 64-bit only: the driver checks counts in 128 bits).
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        foreach(kind carried wrong)
            add_executable(mutant-driver-${kind} mutants/carried_state.cpp)
            if(kind STREQUAL "carried")
                target_compile_definitions(mutant-driver-${kind} PRIVATE CARRIED)
            endif()
            add_test(NAME mutant_driver_${kind}
                     COMMAND mutant-driver-${kind} ${CMAKE_CURRENT_SOURCE_DIR}/mutants/small-tasks.txt)
        endforeach()
        set_tests_properties(mutant_driver_carried PROPERTIES PASS_REGULAR_EXPRESSION "^equal")
        set_tests_properties(mutant_driver_wrong PROPERTIES
                             PASS_REGULAR_EXPRESSION "^differs 7 5 3 100 inconsistent 0 2 0 2")
    endif()
    # The correct solutions themselves on the whole screen, in every build.
    add_test(NAME correct_solutions
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/mutants.py --only-solutions
                --build ${CMAKE_BINARY_DIR} --reference $<TARGET_FILE:mutants-reference>
                --jobs 3
                --work ${CMAKE_CURRENT_BINARY_DIR}/correct-solutions-work
                --report ${CMAKE_CURRENT_BINARY_DIR}/correct-solutions-report.md)
    set_tests_properties(correct_solutions PROPERTIES TIMEOUT 300 LABELS mutants)
endif()
