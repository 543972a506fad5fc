# A launch line (any: the descriptors are checked before it is read) with a descriptor limit
# too low for the window system: one line and status 1.
include(${CMAKE_CURRENT_LIST_DIR}/../support/waits.cmake)
execute_process(COMMAND sh -c "ulimit -n 16 && exec \"$0\" \"$1\"" ${CLIENT} "player1$"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
if(NOT rc EQUAL 1 OR NOT err MATCHES "ravolt: too few file descriptors: the limit is 16")
    message(FATAL_ERROR "status ${rc}, error output:\n${err}")
endif()
