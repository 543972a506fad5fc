# The sanitizers' built-in defaults keep no record of a thread-local block from the heap (whose
# size the runtime would guess, and crash the leak checker on a wrong guess): with the runtime's
# verbose log on, the probe's block is recorded only when the environment asks for it.
#   -DPROGRAM=path -DLIBRARY=path
foreach(run built_in asked)
    set(options verbosity=2:detect_leaks=1)
    if(run STREQUAL "asked")
        string(APPEND options :intercept_tls_get_addr=1)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=${options} ${PROGRAM} ${LIBRARY}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "block used")
        message(FATAL_ERROR "${run}: the probe failed: status ${rc}\n${out}${err}")
    endif()
    string(REGEX MATCH "__tls_get_addr: [^\n]*" recorded "${err}")
    if(run STREQUAL "built_in" AND recorded)
        message(FATAL_ERROR "a thread-local block was recorded: ${recorded}")
    elseif(run STREQUAL "asked" AND NOT recorded)
        message(FATAL_ERROR "the runtime's log shows no block even when asked to record it:\n${err}")
    endif()
endforeach()
