# Without a display the run script stops at once, before installing or building anything,
# with one line that says what to do, and a failing status.
execute_process(COMMAND bash ${SCRIPT} RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE err TIMEOUT 20)
if(rc EQUAL 0)
    message(FATAL_ERROR "run.sh ended with status 0 without a display")
endif()
if(NOT out STREQUAL "" OR NOT err MATCHES "^run.sh: no display[^\n]*\n$")
    message(FATAL_ERROR "run.sh without a display printed:\n${out}${err}")
endif()
