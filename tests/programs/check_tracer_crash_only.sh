#!/usr/bin/env bash
# Which failed test outputs test.sh runs once more: only a leak checker's tracer crash after
# passing tests, never one that also holds a leak, another sanitizer report or a failed test.
#   check_tracer_crash_only.sh path/to/tracer_crash_only.sh
set -euo pipefail
classify=$1
passed='[==========] 1 test from 1 test suite ran. (2104 ms total)
[  PASSED  ] 1 test.'
crash='Tracer caught signal 11: addr=0x1508 pc=0x7f3c1e2 sp=0x7f3a0c0
==4242==LeakSanitizer has encountered a fatal error.
==4242==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1'
leak='==4243==ERROR: LeakSanitizer: detected memory leaks
Direct leak of 256 byte(s) in 1 object(s) allocated from:'
overflow='==4244==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000011'
undefined='src/cards/hand.cpp:12:5: runtime error: signed integer overflow'
failed='[  FAILED  ] Chat.ALine (12 ms)
[  FAILED  ] 1 test, listed below:'
# What a failed run prints at its end: a "PASSED" line for none, then the failed ones.
none_passed='[==========] 1 test from 1 test suite ran. (12 ms total)
[  PASSED  ] 0 tests.
[  FAILED  ] 1 test, listed below:
[  FAILED  ] Chat.ALine

 1 FAILED TEST'
status=0
check() {  # what, expected status (0: run again), output
    local got=0
    "$classify" <<<"$3" || got=$?
    if [ "$got" -ne "$2" ]; then
        echo "FAILED: $1: status $got, expected $2"
        status=1
    fi
}
check "a tracer crash after passing tests" 0 "$passed
$crash"
check "a tracer crash and a leak of a program the test started" 1 "$leak
$passed
$crash"
check "a tracer crash and a memory error" 1 "$overflow
$passed
$crash"
check "a tracer crash and undefined behaviour" 1 "$undefined
$passed
$crash"
check "a tracer crash and a failed test" 1 "$failed
$crash"
check "a tracer crash after a failed run (0 tests passed)" 1 "$none_passed
$crash"
check "a leak with no tracer crash" 1 "$passed
$leak"
check "a failed test alone" 1 "$failed"
exit "$status"
