# What the whole runs of ravolt-layers on a fixture tree share: a fresh copy of the tree FIXTURE
# in WORK, with its table's path in `table` and its text in `text`; and one run of TOOL checked.
macro(copy_fixture)
    file(REMOVE_RECURSE ${WORK})
    file(COPY ${FIXTURE}/ DESTINATION ${WORK})
    set(table ${WORK}/docs/architecture.md)
    file(READ ${table} text)
endmacro()

# Runs TOOL with the arguments given and --root WORK; fails unless it exits with EXPECTED_RC
# and prints EXPECTED (its pieces joined).
function(expect_tool_run)
    string(JOIN "" expected ${EXPECTED})
    execute_process(COMMAND ${TOOL} ${ARGN} --root ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
    if(NOT rc EQUAL EXPECTED_RC OR NOT out STREQUAL expected)
        message(FATAL_ERROR "exit status ${rc} (expected ${EXPECTED_RC}), output:\n${out}\n"
            "expected:\n${expected}")
    endif()
endfunction()
