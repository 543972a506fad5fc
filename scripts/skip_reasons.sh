#!/usr/bin/env bash
# Prints why each test ctest skipped was skipped, one line a test: "Skipped NAME: REASON".
#
#   scripts/skip_reasons.sh CTEST_OUTPUT LAST_TEST_LOG
#
# CTEST_OUTPUT is what ctest printed (ctest -O FILE), whose list "The following tests did not
# run" names the skipped tests; LAST_TEST_LOG (Testing/Temporary/LastTest.log) holds each
# test's output. The reason of a GoogleTest test is the message after its "Skipped" line; any
# other test's is its whole output. scripts/test.sh runs it after ctest.
set -euo pipefail
[ -f "$1" ] && [ -f "$2" ] || exit 0
awk '
    # The first file: the names of the skipped tests.
    FNR == NR {
        if ($0 == "The following tests did not run:") listing = 1
        else if ($0 == "") listing = 0
        else if (listing && sub(/^[ \t]*[0-9]+ - /, "") && sub(/ \(Skipped\)$/, "")) skipped[$0] = 1
        next
    }
    # The second: each test between "N/M Testing: NAME" and the end of its output.
    !on && match($0, /^[0-9]+\/[0-9]+ Testing: /) { name = substr($0, RLENGTH + 1); next }
    !on && $0 == "Output:" { getline; on = 1; all = ""; gtest = ""; said = 0; next }
    on && $0 == "<end of output>" {
        on = 0
        if (!(name in skipped)) next
        why = gtest != "" ? gtest : all
        sub(/^ /, "", why)
        print "Skipped " name ": " (why != "" ? why : "(no reason given)")
        next
    }
    on {
        if ($0 != "") all = all " " $0
        # GoogleTest: "file:line: Skipped", the message, an empty line or "[  SKIPPED ]".
        if ($0 ~ /: Skipped$/) { said = 1; next }
        if (said && ($0 == "" || index($0, "[  SKIPPED ]") == 1)) { said = 0; next }
        if (said) gtest = gtest " " $0
    }
' "$1" "$2"
