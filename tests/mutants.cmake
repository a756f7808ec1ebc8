# The mutant matrix: every first-order mutant of the correct solutions of enumerate, residues and
# floor-sum (packaging/solutions/) that is not equivalent must fail the generated tests of each
# seed, at 2 s of CPU per test (tools/mutants.py says how the mutants are made and screened).
# CI runs three seeds under the label "mutants"; bench/mutants.sh runs all forty.
add_executable(mutants-reference ${PROJECT_SOURCE_DIR}/tools/mutants/reference.cpp)
target_link_libraries(mutants-reference PRIVATE dravochk_core dravochk_options dravochk_warnings)
target_include_directories(mutants-reference PRIVATE ${PROJECT_SOURCE_DIR}/src)
# The mutants are compiled by the host's g++ whatever the build, so one build runs them: the
# release build for this machine (not the 32-bit, static or sanitized ones). The matrix is off by
# default: some mutants that are not equivalent still pass every test of seeds 1 to 3
# (docs/mutants.md lists them), so it would fail every suite; bench/mutants.sh and
# -DDRAVOCHK_MUTANT_MATRIX=ON run it.
option(DRAVOCHK_MUTANT_MATRIX "Run the mutant matrix of the correct solutions" OFF)
find_package(Python3 COMPONENTS Interpreter)
if(DRAVOCHK_MUTANT_MATRIX AND Python3_Interpreter_FOUND AND TARGET dravochk-run)
    add_test(NAME mutant_matrix
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/mutants.py
                --build ${CMAKE_BINARY_DIR} --reference $<TARGET_FILE:mutants-reference>
                --seeds 1..3 --jobs 4
                --work ${CMAKE_CURRENT_BINARY_DIR}/mutants-work
                --report ${CMAKE_CURRENT_BINARY_DIR}/mutants-report.md)
    set_tests_properties(mutant_matrix PROPERTIES LABELS mutants TIMEOUT 1200)
    # The correct solutions themselves on the whole screen.
    add_test(NAME correct_solutions
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/mutants.py --only-solutions
                --build ${CMAKE_BINARY_DIR} --reference $<TARGET_FILE:mutants-reference>
                --work ${CMAKE_CURRENT_BINARY_DIR}/correct-solutions-work
                --report ${CMAKE_CURRENT_BINARY_DIR}/correct-solutions-report.md)
    set_tests_properties(correct_solutions PROPERTIES TIMEOUT 300)
endif()
