#!/usr/bin/env bash
# Reads a failed test's output on standard input; exit status 0 when all that failed was
# LeakSanitizer's own tracer crashing at the program's end after every test in it passed, with no
# leak, no other sanitizer report and no failed test anywhere in the output; 1 otherwise.
# scripts/test.sh runs such a test once more.
set -euo pipefail
output=$(cat)
grep -qE 'LeakSanitizer has encountered a fatal error|Tracer caught signal' <<<"$output" &&
    grep -q '^\[  PASSED  \]' <<<"$output" &&
    ! grep -q '^\[  FAILED  \]' <<<"$output" &&
    ! grep -qE 'ERROR: [A-Za-z]+Sanitizer|runtime error:' <<<"$output"
