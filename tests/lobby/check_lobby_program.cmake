# The lobby program as a person meets it: --help says what starts the client and what happens
# without --client, and what each number takes; --check takes or refuses the options and what they name, and starts or
# makes nothing; started without --client it prints one line saying no client was started,
# and ends on "quit".
#   -DLOBBY=path
include(${CMAKE_CURRENT_LIST_DIR}/../support/waits.cmake)
cmake_policy(SET CMP0007 NEW)
# A folder of its own in the system's temporary folder, not in the build folder: the base
# folder goes to the client as a field of its start line, which cannot carry a "$", and the
# clone's path may hold one.
execute_process(COMMAND mktemp -d -t ravolt-lobby-check-XXXXXX OUTPUT_VARIABLE WORK
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(env ${CMAKE_COMMAND} -E env RAVOLT_WINDOW_DIR=${WORK}/windows RAVOLT_HOME=${WORK}/home)

execute_process(COMMAND ${LOBBY} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "ravolt-lobby --help: status ${rc}, output:\n${out}${err}")
endif()
foreach(part "[--check]" "starts the client that --client\nnames"
        "Without --client it starts no client, says so" "--check only checks the options"
        "--port 1-65535 (default 4000)" "--site 0-32767")
    string(FIND "${out}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "ravolt-lobby --help does not say \"${part}\":\n${out}")
    endif()
endforeach()

# --check: the status and the one line of the reason (its start), and nothing made. The
# values are checked too: a missing one, a client that is not there, a props plug-in that is
# not there or is no library; the sample plug-in the build makes passes.
foreach(case "0||--check;--port;4011;--account;bob"
        "0||--check;--props;sample;--base;${WORK}/base"
        "2|unknown option --bogus (try --help)|--port;4011;--check;--bogus"
        "2|bad number for --port: x: it takes a whole number from 1 to 65535 (try --help)|--check;--port;x"
        "2|bad number for --site: 40000: it takes a whole number from 0 to 32767 (try --help)|--check;--site;40000"
        "2|missing value for --site (try --help)|--check;--site"
        "2|missing value for --props (try --help)|--check;--props"
        "2|--client /no/such/client: |--client;/no/such/client;--check;--base;${WORK}/base"
        "2|--props nosuch: |--check;--props;nosuch"
        "2|--props ${CMAKE_CURRENT_LIST_FILE}: the system's loader cannot load it through /proc/self/fd/|--check;--props;${CMAKE_CURRENT_LIST_FILE}")
    string(REPLACE "|" ";" fields "${case}")
    list(POP_FRONT fields status reason)
    execute_process(COMMAND ${env} ${LOBBY} ${fields} RESULT_VARIABLE rc OUTPUT_VARIABLE out
        ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
    string(FIND "${err}" "ravolt-lobby: ${reason}" at)
    string(REGEX MATCHALL "\n" ends "${err}")
    list(LENGTH ends lines)
    set(said FALSE)
    if(reason STREQUAL "" AND err STREQUAL "")
        set(said TRUE)
    elseif(NOT reason STREQUAL "" AND at EQUAL 0 AND lines EQUAL 1 AND err MATCHES "\n$")
        set(said TRUE)
    endif()
    if(NOT rc EQUAL status OR NOT out STREQUAL "" OR NOT said)
        message(FATAL_ERROR "ravolt-lobby ${fields}: status ${rc}, output:\n${out}${err}")
    endif()
    file(GLOB made ${WORK}/*)
    if(made)
        message(FATAL_ERROR "ravolt-lobby ${fields} made ${made}")
    endif()
endforeach()

# A client to start on a display that does not answer: --check and a run refuse it in one
# line, status 2, before anything is made or started.
foreach(check "--check" "")
    execute_process(COMMAND ${env} DISPLAY=:nonexistent-number --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM ${LOBBY} ${check} --client /bin/sh --base ${WORK}/base
            --sounds "" --pictures ""
        INPUT_FILE ${CMAKE_CURRENT_LIST_FILE} RESULT_VARIABLE rc OUTPUT_VARIABLE out
        ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
    file(GLOB made ${WORK}/*)
    if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR made OR NOT err MATCHES
            "^ravolt-lobby: the display :nonexistent-number \\(DISPLAY\\) does not answer: [^\n]*\n$")
        message(FATAL_ERROR "ravolt-lobby ${check} on a display that does not answer: status ${rc}, "
            "made ${made}, output:\n${out}${err}")
    endif()
endforeach()

# No --client: one line says so, and "quit" ends the lobby.
file(WRITE ${WORK}/quit.txt "quit\n")
execute_process(COMMAND ${env} ${LOBBY} --base ${WORK}/base --sounds "" --pictures ""
    INPUT_FILE ${WORK}/quit.txt RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT ${OUTCOME_WAIT_SECONDS})
string(REGEX MATCHALL "no client started[^\n]*\n" lines "${out}")
if(NOT rc EQUAL 0 OR NOT lines STREQUAL
        "no client started (--client PATH names one to start); the lobby runs until quit\n")
    message(FATAL_ERROR "ravolt-lobby without --client: status ${rc}, output:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
