# `ravolt --help` (through the launcher) prints what starts the client, its launch fields and
# the environment it reads, and exits 0; without a display the client says so in one line and
# exits 1 instead of aborting in the window system.
include(${CMAKE_CURRENT_LIST_DIR}/../support/waits.cmake)
execute_process(COMMAND ${CLIENT} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
if(NOT rc EQUAL 0 OR NOT out MATCHES "^usage: ravolt" OR NOT err STREQUAL "")
    message(FATAL_ERROR "ravolt --help: status ${rc}, output:\n${out}${err}")
endif()
foreach(part "17 base folder" "RAVOLT_HOME" "RAVOLT_WINDOW_DIR" "DISPLAY" "scripts/run.sh"
        "--launch-fd N")
    string(FIND "${out}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "ravolt --help does not name ${part}:\n${out}")
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
        --unset=QT_QPA_PLATFORM ${CLIENT} "player1$secret$127.0.0.1$1$$0$$0$$$0$$$0$0$5$/tmp$"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^ravolt: no display[^\n]*\n$")
    message(FATAL_ERROR "ravolt without a display: status ${rc}, output:\n${out}${err}")
endif()

# A display that is set but does not answer: the client says so in one line and exits 1 before
# the window toolkit starts (which would abort), leaving nothing behind: no start folder in
# TMPDIR.
set(work ${CMAKE_CURRENT_BINARY_DIR}/client-display)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
foreach(arg "player1$secret$127.0.0.1$1$$0$$0$$$0$$$0$0$5$/tmp$")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DISPLAY=:nonexistent-number
            --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM --unset=XDG_RUNTIME_DIR
            TMPDIR=${work} ${CLIENT} "${arg}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
    file(GLOB left ${work}/*)
    if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR left OR NOT err MATCHES
            "^ravolt: the display :nonexistent-number \\(DISPLAY\\) does not answer: [^\n]*\n$")
        message(FATAL_ERROR "ravolt ${arg} on a display that does not answer: status ${rc}, "
            "left ${left}, output:\n${out}${err}")
    endif()
endforeach()
file(REMOVE_RECURSE ${work})

# With no arguments at all (started by hand, not by the lobby) the client prints its usage on
# standard error and ends with status 2, before it opens anything.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${CLIENT}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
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
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
    if(NOT rc EQUAL 2 OR NOT out STREQUAL ""
            OR NOT err STREQUAL "ravolt: --launch-fd takes a descriptor number, not \"${fd}\"\n")
        message(FATAL_ERROR "ravolt-client --launch-fd '${fd}': status ${rc}, output:\n${out}${err}")
    endif()
endforeach()

# The descriptor behind --launch-fd (fd 7 here), read before the display is looked for: one at
# its end is the launch line it holds (an empty one included, which then meets the missing
# display); one that cannot be read, or that does not reach its end within the client's few
# seconds' wait (a silent pipe or socket, whose writer the client itself holds here), ends the
# client with one line naming the descriptor and why, status 2. Standard output and error (a
# socket here, read to its end) are read as well and stay open: what the client says after
# reading them still comes through them.
set(work ${CMAKE_CURRENT_BINARY_DIR}/client-launch-fd)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(open_fd [=[
import os, socket, sys
client, kind, folder = sys.argv[1:4]
fd = None
if kind.startswith("on-"):
    own = int(kind[3])
    a, b = socket.socketpair()
    if kind.endswith("help"):
        b.sendall(b"--help")
    b.shutdown(socket.SHUT_WR)
    pid = os.fork()
    if pid == 0:
        os.dup2(a.fileno(), own, inheritable=True)
        os.execv(client, [client, "--launch-fd", str(own)])
    a.close()
    said = b""
    while chunk := b.recv(65536):
        said += chunk
    os.write(own, said)
    sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
if kind == "closed":
    try:
        os.close(7)
    except OSError:
        pass
elif kind == "folder":
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
elif kind == "socket":
    a, b = socket.socketpair()
    os.set_inheritable(b.fileno(), True)
    fd = a.fileno()
else:
    r, w = os.pipe()
    fd = w if kind == "write-only" else r
    if kind == "help":
        os.write(w, b"--help")
    if kind in ("help", "at-its-end"):
        os.close(w)
    else:
        os.set_inheritable(w, True)
if fd is not None and fd != 7:
    os.dup2(fd, 7, inheritable=True)
os.execv(client, [client, "--launch-fd", "7"])
]=])
foreach(case
        "at-its-end|1|^ravolt: no display[^\n]*\n$"
        "help|0|^$"
        "closed|2|^ravolt: --launch-fd 7: Bad file descriptor\n$"
        "folder|2|^ravolt: --launch-fd 7: Is a directory\n$"
        "write-only|2|^ravolt: --launch-fd 7: Bad file descriptor \\(open for writing only\\)\n$"
        "pipe|2|^ravolt: --launch-fd 7: the launch line did not reach its end within 5 s\n$"
        "socket|2|^ravolt: --launch-fd 7: the launch line did not reach its end within 5 s\n$"
        "on-1-help|0|^$"
        "on-2-at-its-end|1|^ravolt: no display[^\n]*\n$"
        # The same through the launcher, which hands --launch-fd N on to the client as it is.
        "closed|2|^ravolt: --launch-fd 7: Bad file descriptor\n$|ravolt"
        "help|0|^$|ravolt")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 kind)
    list(GET case 1 status)
    list(GET case 2 said)
    set(program ravolt-client)
    list(LENGTH case fields)
    if(fields EQUAL 4)
        list(GET case 3 program)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM python3 -c "${open_fd}" ${folder}/${program} ${kind} ${work}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
    if(NOT rc EQUAL status OR NOT err MATCHES "${said}")
        message(FATAL_ERROR "${program} --launch-fd (${kind}): status ${rc}, output:\n${out}${err}")
    endif()
    if(kind MATCHES "help$" AND NOT out MATCHES "^usage: ravolt")
        message(FATAL_ERROR "${program} --launch-fd (${kind}) read no --help:\n${out}")
    endif()
endforeach()
file(REMOVE_RECURSE ${work})

# The launcher hands the client's own options on to it as they are (--help or -h alone,
# --launch-fd N): a stand-in client beside a copy of the launcher says what it was given.
set(work ${CMAKE_CURRENT_BINARY_DIR}/client-launcher)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(COPY ${CLIENT} DESTINATION ${work})
file(WRITE ${work}/ravolt-client "#!/bin/sh\nprintf '%s,' \"$@\"\n")
file(CHMOD ${work}/ravolt-client PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
get_filename_component(launcher ${CLIENT} NAME)
foreach(case "--help|--help," "-h|-h," "--launch-fd;7|--launch-fd,7,")
    string(REPLACE "|" ";" case "${case}")
    list(POP_BACK case given)
    execute_process(COMMAND ${work}/${launcher} ${case}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
    if(NOT rc EQUAL 0 OR NOT out STREQUAL given)
        message(FATAL_ERROR "ravolt ${case}: the client was given \"${out}\" (${rc}):\n${err}")
    endif()
endforeach()
file(REMOVE_RECURSE ${work})

# A launch line typed by hand while no lobby window is open: the client ends at once with one
# line saying which lobby window it missed, also when the base folder holds no catalogue (whose
# refusal would wait on a message box) and when the line names a lobby of its own.
set(work ${CMAKE_CURRENT_BINARY_DIR}/client-without-lobby)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/base ${work}/home ${work}/tmp)
set(default_lobby "player1$secret$127.0.0.1$1$北京$0$$0$$$0$$$0$0$5$${work}/base$")
set(own_lobby "player1$secret$127.0.0.1$1$北京$0$$0$$$1$My Lobby$My Game$0$0$5$${work}/base$")
foreach(case "default_lobby|Ossberg山庄" "own_lobby|My Lobby")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 caption)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            SDL_AUDIODRIVER=dummy RAVOLT_WINDOW_DIR=${work}/windows RAVOLT_HOME=${work}/home
            --unset=XDG_RUNTIME_DIR TMPDIR=${work}/tmp
            ${CLIENT} "${${name}}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
    string(REGEX MATCHALL "ravolt: [^\n]*\n" said "${err}")
    if(NOT rc EQUAL 1 OR NOT said STREQUAL "ravolt: no lobby window \"${caption}\": the lobby starts the client (ravolt --help)\n")
        message(FATAL_ERROR "ravolt without its lobby (${name}): status ${rc}, output:\n${out}${err}")
    endif()
    # Without XDG_RUNTIME_DIR, Qt starts with a folder of the client's own in TMPDIR, which goes
    # at once: nothing is said of it and nothing stays.
    file(GLOB left ${work}/tmp/*)
    string(FIND "${err}" "XDG_RUNTIME_DIR" said_runtime)
    if(NOT said_runtime EQUAL -1 OR left)
        message(FATAL_ERROR "ravolt without XDG_RUNTIME_DIR (${name}) left ${left}:\n${err}")
    endif()
endforeach()

# run_alone(HOME [ENV...]): the client started with the default lobby's launch line while no
# lobby window is open, with the program folder HOME and the environment ENV besides; sets rc,
# out and err.
macro(run_alone home)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            SDL_AUDIODRIVER=dummy RAVOLT_WINDOW_DIR=${work}/windows RAVOLT_HOME=${home} ${ARGN}
            ${CLIENT} "${default_lobby}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${OUTCOME_WAIT_SECONDS})
endmacro()

# Where TMPDIR names no folder one can be made in (none there, a file), that folder is made in
# /tmp instead: the toolkit says nothing of its runtime folder and makes none of its own (as
# root, for a TMPDIR not there, it made /runtime-root and said so).
file(WRITE ${work}/file "not a folder\n")
foreach(tmpdir ${work}/missing ${work}/file)
    run_alone(${work}/home --unset=XDG_RUNTIME_DIR TMPDIR=${tmpdir})
    string(REGEX MATCHALL "ravolt: [^\n]*\n" said "${err}")
    string(FIND "${err}" "QStandardPaths" said_runtime)
    if(NOT rc EQUAL 1 OR NOT said MATCHES "^ravolt: no lobby window" OR NOT said_runtime EQUAL -1)
        message(FATAL_ERROR "ravolt with TMPDIR=${tmpdir}: status ${rc}, output:\n${out}${err}")
    endif()
endforeach()

# A program folder (RAVOLT_HOME) that is not there is made as the client starts, with the
# folders missing above it, each closed to others; one that cannot be made (a file on its way)
# ends the client with one line naming it, before it opens anything.
foreach(case "${work}/made/deeper/home|ravolt: no lobby window"
        "${work}/file/home|ravolt: the program folder ${work}/file/home (RAVOLT_HOME) cannot be made: ${work}/file is not a folder (a link or a file)\n")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 home)
    list(GET case 1 line)
    run_alone(${home})
    string(FIND "${err}" "${line}" at)
    if(NOT rc EQUAL 1 OR at EQUAL -1)
        message(FATAL_ERROR "ravolt with RAVOLT_HOME=${home}: status ${rc}, output:\n${out}${err}")
    endif()
endforeach()
foreach(folder ${work}/made ${work}/made/deeper ${work}/made/deeper/home)
    execute_process(COMMAND stat -c %a ${folder} OUTPUT_VARIABLE mode
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT mode STREQUAL "700")
        message(FATAL_ERROR "RAVOLT_HOME's folder ${folder}: mode \"${mode}\", not 700")
    endif()
endforeach()

# A program folder that another user could change, made or found, ends the client with one line
# naming the folder at fault and what to do, status 1, before anything in it is read: one that
# others can write, one below a folder others can write, and (as root, who can give a folder to
# another user) another user's.
file(MAKE_DIRECTORY ${work}/wide ${work}/open/home ${work}/theirs)
execute_process(COMMAND chmod 0777 ${work}/wide ${work}/open)
set(elsewhere "set RAVOLT_HOME to another folder")
set(cases
    "${work}/wide|is writable by other users: chmod go-w ${work}/wide, or ${elsewhere}"
    "${work}/open/home|cannot be used: ${work}/open is writable by other users: chmod go-w ${work}/open, or ${elsewhere}"
    "${work}/open/new|cannot be made: ${work}/open is writable by other users: chmod go-w ${work}/open, or ${elsewhere}")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
    execute_process(COMMAND chown 5001:5001 ${work}/theirs)
    list(APPEND cases "${work}/theirs|belongs to another user (uid 5001): ${elsewhere}")
else()
    message(STATUS "another user's program folder: skipped, a folder is given to another user only by root")
endif()
foreach(case ${cases})
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 home)
    list(GET case 1 why)
    run_alone(${home})
    if(NOT rc EQUAL 1 OR NOT out STREQUAL ""
            OR NOT err STREQUAL "ravolt: the program folder ${home} (RAVOLT_HOME) ${why}\n")
        message(FATAL_ERROR "ravolt with RAVOLT_HOME=${home}: status ${rc}, output:\n${out}${err}")
    endif()
endforeach()
if(EXISTS ${work}/open/new)
    message(FATAL_ERROR "ravolt made ${work}/open/new below a folder others can write")
endif()
file(REMOVE_RECURSE ${work})
