# Runs the checker in the example folder and shows its line and exit status.
execute_process(COMMAND ${CHECKER}
    WORKING_DIRECTORY ${EXAMPLE_DIR}
    OUTPUT_VARIABLE line
    RESULT_VARIABLE status)
message("${EXAMPLE_DIR}/dravo.inp + dravo.out -> ${line}exit status ${status}")
