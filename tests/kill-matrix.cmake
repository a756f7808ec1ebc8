# The kill matrix: dravochk-run on the tests dravochk-gen writes for each seed, with every
# solution of packaging/solutions/, each in the folder of the verdict it must get. dravochk-run's
# exit status is the verdict: the accepted solution passes every test, every other one fails
# first in the way its folder says. Prints each seed's matrix.
#
#   cmake -DRUN=... -DGEN=... -DWORK=... -DSEEDS=1;2;3 -DJOBS=4 -DSOLUTIONS=a;b;... -P kill-matrix.cmake

file(REMOVE_RECURSE ${WORK})
set(failed "")
foreach(seed IN LISTS SEEDS)
    set(tests ${WORK}/seed-${seed})
    execute_process(COMMAND ${GEN} --seed ${seed} --out ${tests} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dravochk-gen --seed ${seed} failed: ${status}")
    endif()
    # One second of CPU per run, as a judge would give: the accepted solution needs microseconds.
    execute_process(COMMAND ${RUN} --jobs ${JOBS} --time-limit 1 ${tests} ${SOLUTIONS}
        RESULT_VARIABLE status OUTPUT_VARIABLE matrix ERROR_VARIABLE errors)
    message("seed ${seed}:\n${matrix}${errors}")
    if(NOT status EQUAL 0)
        list(APPEND failed ${seed})
    endif()
    file(REMOVE_RECURSE ${tests})
endforeach()
if(failed)
    message(FATAL_ERROR "seeds on which a solution did not do what its folder says: ${failed}")
endif()
