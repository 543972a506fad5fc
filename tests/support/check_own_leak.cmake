# A test program's own leak is reported with only the built-in suppressions (no LSAN_OPTIONS):
# the program fails, and the report names the function that allocated.
#   -DPROGRAM=path
include(${CMAKE_CURRENT_LIST_DIR}/waits.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LSAN_OPTIONS
        ASAN_OPTIONS=detect_leaks=1 ${PROGRAM}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
if(rc EQUAL 0 OR NOT err MATCHES "LeakSanitizer: detected memory leaks"
        OR NOT err MATCHES "leakOfOurOwn")
    message(FATAL_ERROR "the program's own leak was not reported: status ${rc}\n${out}${err}")
endif()
