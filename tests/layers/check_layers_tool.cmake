# Runs ravolt-layers on a copy of the fixture tree, changed as CASE asks, and checks its exit
# status and output. TOOL: the checker; FIXTURE: the clean tree; WORK: a scratch folder.
include(${CMAKE_CURRENT_LIST_DIR}/tool_run.cmake)

if(CASE STREQUAL "help")
    execute_process(COMMAND ${TOOL} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "^usage: ravolt-layers")
        message(FATAL_ERROR "--help: exit status ${rc}, output:\n${out}")
    endif()
    execute_process(COMMAND ${TOOL} --bogus RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "unknown option --bogus")
        message(FATAL_ERROR "--bogus: exit status ${rc}, stderr:\n${err}")
    endif()
    return()
endif()

copy_fixture()

if(CASE STREQUAL "clean")
    set(EXPECTED_RC 0)
    set(EXPECTED "ravolt-layers: 5 files, 7 includes, 0 problems\n")
elseif(CASE STREQUAL "wrong_way")
    # base/base.h has two lines and ui/widget.h three; the added includes are their next ones.
    file(APPEND ${WORK}/src/base/base.h "#include \"ui/widget.h\"\n")
    file(APPEND ${WORK}/src/ui/widget.h "#include <QString>\n")
    file(WRITE ${WORK}/src/stray/stray.h "#pragma once\n")
    set(EXPECTED_RC 1)
    set(EXPECTED
        "src/base/base.h:3: \"ui/widget.h\" is not allowed from src/base\n"
        "src/stray/stray.h: is in no folder of the table\n"
        "src/ui/widget.h:4: <QString> is not allowed from src/ui\n"
        "ravolt-layers: 6 files, 9 includes, 3 problems\n")
elseif(CASE STREQUAL "cycle")
    string(REPLACE "| src/base | — |" "| src/base | src/ui |" text "${text}")
    file(WRITE ${table} "${text}")
    set(EXPECTED_RC 1)
    set(EXPECTED
        "docs/architecture.md: cycle: src/base -> src/ui -> src/base\n"
        "ravolt-layers: 5 files, 7 includes, 1 problem\n")
elseif(CASE STREQUAL "bad_table")
    # A row naming a folder that is not there; then a row of three cells.
    file(APPEND ${table} "| src/nowhere | src/base |\n")
    execute_process(COMMAND ${TOOL} --root ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
    if(NOT rc EQUAL 2 OR NOT out MATCHES "docs/architecture.md:11: folder src/nowhere does not exist\n")
        message(FATAL_ERROR "missing folder: exit status ${rc}, output:\n${out}")
    endif()
    file(APPEND ${table} "| src/ui | src/base | src/app |\n")
    set(EXPECTED_RC 2)
    set(EXPECTED
        "docs/architecture.md:12: malformed row: expected \"| folder | includes |\"\n"
        "ravolt-layers: the table is malformed, nothing checked\n")
endif()
expect_tool_run()
