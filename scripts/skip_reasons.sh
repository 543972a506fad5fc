#!/usr/bin/env bash
# Prints why each test ctest skipped was skipped, one line a test: "Skipped NAME: REASON".
#
#   scripts/skip_reasons.sh CTEST_OUTPUT LAST_TEST_LOG
#
# CTEST_OUTPUT is what ctest printed (ctest -O FILE), whose list "The following tests did not
# run" names the skipped tests; LAST_TEST_LOG (Testing/Temporary/LastTest.log) holds each
# test's output. The reason of a GoogleTest test is the message after its "Skipped" line; any
# other test's is its whole output. The lines come in the order of ctest's list, one for each
# test in it. scripts/test.sh runs it after ctest.
set -euo pipefail
[ -f "$1" ] && [ -f "$2" ] || exit 0
awk '
    # The first file: the names of the skipped tests, in the order ctest lists them.
    FNR == NR {
        if ($0 == "The following tests did not run:") listing = 1
        else if ($0 == "") listing = 0
        else if (listing && sub(/^[ \t]*[0-9]+ - /, "") && sub(/ \(Skipped\)$/, "")) {
            if (!($0 in skipped)) order[++count] = $0
            skipped[$0] = 1
        }
        next
    }
    # The second: each test between "N/M Testing: NAME" and the end of its output, in the order
    # the tests ended. Output without an ending newline has the end marker on its last line.
    !on && match($0, /^[0-9]+\/[0-9]+ Testing: /) { name = substr($0, RLENGTH + 1); next }
    !on && $0 == "Output:" { getline; on = 1; all = ""; gtest = ""; said = 0; next }
    on && /<end of output>$/ {
        last = substr($0, 1, length($0) - length("<end of output>"))
        if (last != "") all = all " " last
        on = 0
        if (name in skipped) why[name] = gtest != "" ? gtest : all
        next
    }
    on {
        if ($0 != "") all = all " " $0
        # GoogleTest: "file:line: Skipped", the message, an empty line or "[  SKIPPED ]".
        if ($0 ~ /: Skipped$/) { said = 1; next }
        if (said && ($0 == "" || index($0, "[  SKIPPED ]") == 1)) { said = 0; next }
        if (said) gtest = gtest " " $0
    }
    # One line for each skipped test, in the order of the list, whatever order they ended in.
    END {
        for (i = 1; i <= count; ++i) {
            reason = why[order[i]]
            sub(/^ /, "", reason)
            print "Skipped " order[i] ": " (reason != "" ? reason : "(no reason given)")
        }
    }
' "$1" "$2"
