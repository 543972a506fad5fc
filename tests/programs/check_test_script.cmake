# `scripts/test.sh --help` says what the script does and its options, and exits 0 without
# installing or building anything; an unknown option is refused with status 2. A cmake that
# fails stands first on the PATH, so that a script that went on to build would fail here.
set(work ${CMAKE_CURRENT_BINARY_DIR}/test-script-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/bin)
file(WRITE ${work}/bin/cmake "#!/bin/sh\necho 'cmake ran' >&2\nexit 1\n")
file(CHMOD ${work}/bin/cmake PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(env ${CMAKE_COMMAND} -E env "PATH=${work}/bin:$ENV{PATH}" RAVOLT_TEST_BUILD=${work}/build)

foreach(option --help -h)
    execute_process(COMMAND ${env} bash ${SCRIPT} ${option} RESULT_VARIABLE rc
        OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR EXISTS ${work}/build)
        message(FATAL_ERROR "test.sh ${option}: status ${rc}, output:\n${out}${err}")
    endif()
    foreach(part "scripts/test.sh [--help]" "install-deps.sh" "build-test" "RAVOLT_TEST_BUILD"
            "ctest -R")
        string(FIND "${out}" "${part}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "test.sh ${option} does not name ${part}:\n${out}")
        endif()
    endforeach()
endforeach()

execute_process(COMMAND ${env} bash ${SCRIPT} --no-such-option RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^test.sh: unknown option[^\n]*\n$"
        OR EXISTS ${work}/build)
    message(FATAL_ERROR "test.sh --no-such-option: status ${rc}, output:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${work})
