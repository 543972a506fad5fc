# Each program: --help prints its usage on standard output and exits 0; an unknown option
# says so on standard error and exits 2.
foreach(program ${PROGRAMS})
    execute_process(COMMAND ${program} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "^usage: ")
        message(FATAL_ERROR "${program} --help: status ${rc}, output:\n${out}${err}")
    endif()
    execute_process(COMMAND ${program} --no-such-option RESULT_VARIABLE rc OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "unknown option")
        message(FATAL_ERROR "${program} --no-such-option: status ${rc}, error output:\n${err}")
    endif()
endforeach()
