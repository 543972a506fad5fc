# Runs ravolt-layers --access on a copy of the fixture tree, changed as CASE asks, and checks
# its exit status and output. TOOL: the checker; FIXTURE: the clean tree; WORK: a scratch folder.
include(${CMAKE_CURRENT_LIST_DIR}/tool_run.cmake)

copy_fixture()
set(ARGS --access)
set(summary "4 files, 4 accesses across subsystems (2 writes)")
# What --all lists for the clean fixture.
set(accesses
    "src/alpha/alpha.cpp:8: alpha reads beta.score\n"
    "src/alpha/alpha.cpp:9: alpha reads Board.loaded\n"
    "src/beta/beta.cpp:7: beta writes alpha.count\n"
    "src/beta/beta.cpp:13: beta writes alpha.flags\n"
    "src/beta/beta.cpp:14: beta writes MainForm.lblBeta (every subsystem)\n")

if(CASE STREQUAL "clean")
    set(EXPECTED_RC 0)
    set(EXPECTED "ravolt-layers --access: ${summary}, 0 not allowed, 1 more to what every subsystem may use\n")
elseif(CASE STREQUAL "all")
    list(APPEND ARGS --all)
    set(EXPECTED_RC 0)
    set(EXPECTED
        ${accesses}
        "ravolt-layers --access: ${summary}, 0 not allowed, 1 more to what every subsystem may use\n")
elseif(CASE STREQUAL "make_table")
    # The table that allows exactly what the fixture does is the fixture's own.
    list(APPEND ARGS --make-table)
    file(WRITE ${table} "| Subsystem | May read | May write |\n|---|---|---|\n"
        "| every subsystem | — | MainForm |\n| src/alpha | — | — |\n| src/beta | — | — |\n")
    set(EXPECTED_RC 0)
    set(EXPECTED
        "| Subsystem | May read | May write |\n"
        "|---|---|---|\n"
        "| every subsystem | — | MainForm |\n"
        "| src/alpha | Board.loaded, beta.score | — |\n"
        "| src/beta | — | alpha.count, alpha.flags |\n")
elseif(CASE STREQUAL "denied")
    # alpha.cpp has 15 lines and beta.cpp 17; alpha may only read beta.score, beta may read
    # nothing of alpha but count and flags.
    file(APPEND ${WORK}/src/alpha/alpha.cpp "void Poke(app::Client& c) { c.beta.score = 0; }\n")
    file(APPEND ${WORK}/src/beta/beta.cpp "int Peek(const app::Client& c) { return c.alpha.secret; }\n")
    set(EXPECTED_RC 1)
    set(EXPECTED
        "src/alpha/alpha.cpp:16: alpha writes beta.score: not allowed\n"
        "src/beta/beta.cpp:18: beta reads alpha.secret: not allowed\n"
        "ravolt-layers --access: 4 files, 6 accesses across subsystems (3 writes), 2 not allowed, "
        "1 more to what every subsystem may use\n")
elseif(CASE STREQUAL "alias_denied")
    # Beta's state written through an alias, field by field: alpha may read beta.score but
    # write nothing of beta.
    file(APPEND ${WORK}/src/alpha/alpha.cpp
        "void Poke(app::Client& c) {\n"
        "    auto& b = c.beta;\n"
        "    b.level = b.score;\n"
        "}\n")
    set(EXPECTED_RC 1)
    set(EXPECTED
        "src/alpha/alpha.cpp:18: alpha writes beta.level: not allowed\n"
        "ravolt-layers --access: 4 files, 6 accesses across subsystems (3 writes), 1 not allowed, "
        "1 more to what every subsystem may use\n")
elseif(CASE STREQUAL "alias_allowed")
    # Alpha's count and flags read and written through a reference and a pointer, as the table
    # allows beta.
    file(APPEND ${WORK}/src/beta/beta.cpp
        "void Tally(app::Client& client) {\n"
        "    auto& a = client.alpha;\n"
        "    a.count = a.flags ? a.count + 1 : 0;\n"
        "    auto* p = &client.alpha;\n"
        "    p->flags = {};\n"
        "}\n")
    list(APPEND ARGS --all)
    set(EXPECTED_RC 0)
    set(EXPECTED
        ${accesses}
        "src/beta/beta.cpp:20: beta writes alpha.count\n"
        "src/beta/beta.cpp:20: beta reads alpha.flags\n"
        "src/beta/beta.cpp:20: beta reads alpha.count\n"
        "src/beta/beta.cpp:22: beta writes alpha.flags\n"
        "ravolt-layers --access: 4 files, 8 accesses across subsystems (4 writes), 0 not allowed, "
        "1 more to what every subsystem may use\n")
elseif(CASE STREQUAL "unused")
    string(REPLACE "| src/alpha | Board.loaded, beta.score | — |"
        "| src/alpha | Board.loaded, beta.level, beta.score | beta.score |" text "${text}")
    file(WRITE ${table} "${text}")
    set(EXPECTED_RC 0)
    set(EXPECTED
        "docs/architecture.md:8: src/alpha may read beta.level, which nothing reads\n"
        "docs/architecture.md:8: src/alpha may write beta.score, which nothing writes\n"
        "ravolt-layers --access: ${summary}, 0 not allowed, 1 more to what every subsystem may use, "
        "2 table entries unused\n")
elseif(CASE STREQUAL "bad_table")
    # Entries naming nothing of the Client, a foundation's state and the row's own state, and a
    # row folder that is not there: reported, and the files still checked.
    string(REPLACE "| src/alpha | Board.loaded, beta.score | — |"
        "| src/alpha | Board.loaded, beta.score, gamma, base.ticks | alpha.count |" text "${text}")
    string(REPLACE "| src/beta | — | alpha.count, alpha.flags |"
        "| src/beta | — | alpha.count, alpha.flags |\n| src/nowhere | — | — |" text "${text}")
    file(WRITE ${table} "${text}")
    execute_process(COMMAND ${TOOL} --access --root ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
    string(JOIN "" expected
        "docs/architecture.md:8: gamma names no state or window of the Client\n"
        "docs/architecture.md:8: base.ticks belongs to src/base, which has no row\n"
        "docs/architecture.md:8: alpha.count is src/alpha's own\n"
        "docs/architecture.md:10: folder src/nowhere does not exist\n"
        "ravolt-layers --access: ${summary}, 0 not allowed, 1 more to what every subsystem may use\n")
    if(NOT rc EQUAL 2 OR NOT out STREQUAL expected)
        message(FATAL_ERROR "bad entries: exit status ${rc}, output:\n${out}\nexpected:\n${expected}")
    endif()
    # A row of two cells: nothing is checked.
    string(REPLACE "| src/nowhere | — | — |" "| src/nowhere | — | — |\n| src/beta | alpha.count |"
        text "${text}")
    file(WRITE ${table} "${text}")
    set(EXPECTED_RC 2)
    set(EXPECTED
        "docs/architecture.md:11: malformed row: expected \"| subsystem | may read | may write |\"\n"
        "ravolt-layers --access: the table is malformed, nothing checked\n")
endif()
expect_tool_run(${ARGS})
