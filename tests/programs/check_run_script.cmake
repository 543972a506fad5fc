# Without a display the run script stops at once, before installing or building anything,
# with one line that says what to do, and a failing status.
include(${CMAKE_CURRENT_LIST_DIR}/../support/waits.cmake)
execute_process(COMMAND bash ${SCRIPT} RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
if(rc EQUAL 0)
    message(FATAL_ERROR "run.sh ended with status 0 without a display")
endif()
if(NOT out STREQUAL "" OR NOT err MATCHES "^run.sh: no display[^\n]*\n$")
    message(FATAL_ERROR "run.sh without a display printed:\n${out}${err}")
endif()
# What it suggests is the README's command, whose virtual screen holds the whole window
# (xvfb-run's own screen is 640x480 with 8 bits of colour).
string(FIND "${err}" "scripts/install-deps.sh && xvfb-run -a -s \"-screen 0 1280x1024x24\" scripts/run.sh\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "run.sh without a display does not suggest the README's command:\n${err}")
endif()
