# `ravolt --help` (through the launcher) prints what starts the client, its launch fields and
# the environment it reads, and exits 0; without a display the client says so in one line and
# exits 1 instead of aborting in the window system.
execute_process(COMMAND ${CLIENT} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^usage: ravolt" OR NOT err STREQUAL "")
    message(FATAL_ERROR "ravolt --help: status ${rc}, output:\n${out}${err}")
endif()
foreach(part "17 base folder" "RAVOLT_HOME" "RAVOLT_WINDOW_DIR" "DISPLAY" "scripts/run.sh")
    string(FIND "${out}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "ravolt --help does not name ${part}:\n${out}")
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
        --unset=QT_QPA_PLATFORM ${CLIENT} "player1$secret$127.0.0.1$4000$$0$$0$$$0$$$0$0$5$/tmp$"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^ravolt: no display[^\n]*\n$")
    message(FATAL_ERROR "ravolt without a display: status ${rc}, output:\n${out}${err}")
endif()

# With no arguments at all (started by hand, not by the lobby) the client prints its usage on
# standard error and ends with status 2, before it opens anything.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${CLIENT}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^usage: ravolt")
    message(FATAL_ERROR "ravolt without arguments: status ${rc}, output:\n${out}${err}")
endif()

# The client behind the launcher takes its launch line from the descriptor that --launch-fd
# names; anything but a descriptor number there is refused with status 2 before it reads any
# input or opens anything.
get_filename_component(folder ${CLIENT} DIRECTORY)
foreach(fd "x" "" "-1" "1.5" "3x" "99999999999")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${folder}/ravolt-client --launch-fd "${fd}"
        INPUT_FILE ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
    if(NOT rc EQUAL 2 OR NOT out STREQUAL ""
            OR NOT err STREQUAL "ravolt: --launch-fd takes a descriptor number, not \"${fd}\"\n")
        message(FATAL_ERROR "ravolt-client --launch-fd '${fd}': status ${rc}, output:\n${out}${err}")
    endif()
endforeach()

# A launch line typed by hand while no lobby window is open: the client ends at once with one
# line saying which lobby window it missed, also when the base folder holds no catalogue (whose
# refusal would wait on a message box) and when the line names a lobby of its own.
set(work ${CMAKE_CURRENT_BINARY_DIR}/client-without-lobby)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/base ${work}/home)
set(default_lobby "player1$secret$127.0.0.1$1$北京$0$$0$$$0$$$0$0$5$${work}/base$")
set(own_lobby "player1$secret$127.0.0.1$1$北京$0$$0$$$1$My Lobby$My Game$0$0$5$${work}/base$")
foreach(case "default_lobby|Ossberg山庄" "own_lobby|My Lobby")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 caption)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            SDL_AUDIODRIVER=dummy RAVOLT_WINDOW_DIR=${work}/windows RAVOLT_HOME=${work}/home
            ${CLIENT} "${${name}}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
    string(REGEX MATCHALL "ravolt: [^\n]*\n" said "${err}")
    if(NOT rc EQUAL 1 OR NOT said STREQUAL "ravolt: no lobby window \"${caption}\": the lobby starts the client (ravolt --help)\n")
        message(FATAL_ERROR "ravolt without its lobby (${name}): status ${rc}, output:\n${out}${err}")
    endif()
endforeach()
file(REMOVE_RECURSE ${work})
