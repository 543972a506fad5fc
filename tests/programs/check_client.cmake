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
