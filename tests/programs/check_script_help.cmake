# A script's `--help` (and `-h`) says what the script does and its options, and exits 0
# without installing or building anything; an unknown option is refused with status 2 and one
# line. The tools it would run first (cmake, dpkg-query, apt-get, sudo) stand first on the PATH
# as stand-ins that note their run and fail, so that a script that went on would be seen.
#   -DSCRIPT=path -DNAME=test.sh "-DPARTS=text;text..." (what the help must name)
include(${CMAKE_CURRENT_LIST_DIR}/../support/waits.cmake)
set(work ${CMAKE_CURRENT_BINARY_DIR}/script-help-${NAME})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/bin)
foreach(tool cmake dpkg-query apt-get sudo)
    file(WRITE ${work}/bin/${tool} "#!/bin/sh\necho ${tool} >>'${work}/ran'\nexit 1\n")
    file(CHMOD ${work}/bin/${tool} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(env ${CMAKE_COMMAND} -E env "PATH=${work}/bin:$ENV{PATH}" RAVOLT_TEST_BUILD=${work}/build)

function(nothing_ran what)
    if(EXISTS ${work}/ran)
        file(READ ${work}/ran ran)
        message(FATAL_ERROR "${NAME} ${what} went on and ran: ${ran}")
    endif()
    if(EXISTS ${work}/build)
        message(FATAL_ERROR "${NAME} ${what} went on and made its build folder")
    endif()
endfunction()

foreach(option --help -h)
    execute_process(COMMAND ${env} bash ${SCRIPT} ${option} RESULT_VARIABLE rc
        OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
        message(FATAL_ERROR "${NAME} ${option}: status ${rc}, output:\n${out}${err}")
    endif()
    nothing_ran(${option})
    foreach(part ${PARTS})
        string(FIND "${out}" "${part}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${NAME} ${option} does not name ${part}:\n${out}")
        endif()
    endforeach()
endforeach()

execute_process(COMMAND ${env} bash ${SCRIPT} --no-such-option RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
if(NOT rc EQUAL 2 OR NOT out STREQUAL ""
        OR NOT err MATCHES "^${NAME}: unknown option \"--no-such-option\"[^\n]*--help[^\n]*\n$")
    message(FATAL_ERROR "${NAME} --no-such-option: status ${rc}, output:\n${out}${err}")
endif()
nothing_ran(--no-such-option)
file(REMOVE_RECURSE ${work})
