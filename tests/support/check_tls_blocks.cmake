# The sanitizers' built-in defaults keep no record of a thread-local block from the heap, whose
# size the runtime would guess, and on a wrong guess crash the leak checker at the end: with the
# probe's block at the start of a page, where the guess goes wrong, the probe ends well and the
# runtime's verbose log shows no block; asked to record blocks, the runtime does.
#   -DPROGRAM=path -DLIBRARY=path
include(${CMAKE_CURRENT_LIST_DIR}/waits.cmake)
foreach(run built_in asked)
    set(options verbosity=2:detect_leaks=1)
    if(run STREQUAL "asked")
        string(APPEND options :intercept_tls_get_addr=1)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=${options} ${PROGRAM} ${LIBRARY}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
    string(REGEX MATCH "__tls_get_addr: 0x[^\n]*" recorded "${err}")
    if(run STREQUAL "built_in")
        if(NOT rc EQUAL 0 OR NOT out MATCHES "block used")
            message(FATAL_ERROR "the probe failed: status ${rc}\n${out}${err}")
        elseif(NOT out MATCHES "0x010 into its page")
            message(FATAL_ERROR "the probe's block is not where the runtime's guess goes wrong, "
                "so this check shows nothing: ${out}")
        elseif(recorded)
            message(FATAL_ERROR "a thread-local block was recorded: ${recorded}")
        endif()
    elseif(NOT recorded)
        message(FATAL_ERROR "the runtime's log shows no block even when asked to record it:\n${err}")
    endif()
endforeach()
