#!/usr/bin/env bash
# scripts/test.sh says why each skipped test was skipped, after ctest's own lines: a GoogleTest
# test by the message after its "Skipped" line, any other by its own output; passed and failed
# tests get no such line. The failed tests go as before: a leak checker's tracer crash after
# passing tests is run again, and only that test. The script runs in a copy of the scripts
# with stand-ins: install-deps.sh and cmake do nothing, ctest prints and logs a run of its own.
#   check_test_script_skips.sh SCRIPTS_DIR
set -euo pipefail
scripts=$1
work=$(mktemp -d /tmp/ravolt-test-sh-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "test.sh's skipped tests: $1" >&2
    cat "$work/out" >&2
    exit 1
}

mkdir -p "$work/tree/scripts" "$work/bin"
for file in test.sh tracer_crash_only.sh skip_reasons.sh buildable_folder.sh; do
    if [ -e "$scripts/$file" ]; then cp "$scripts/$file" "$work/tree/scripts/"; fi
done
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/install-deps.sh"
# cmake makes the build folder it is given, and builds nothing.
cat >"$work/bin/cmake" <<'STANDIN'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do
    if [ "$1" = -B ]; then mkdir -p "$2"; fi
    shift
done
STANDIN
# ctest: the first run of each build folder prints $work/console (into -O's file as well) and
# leaves $work/last.log and $work/failed.log as its logs, with the status in $work/status; a
# run with -R (test.sh's second run, or the sound tests') notes its regex and passes.
cat >"$work/bin/ctest" <<STANDIN
#!/usr/bin/env bash
out=""
while [ \$# -gt 0 ]; do
    case \$1 in
    -O) out=\$2 ;;
    -R) echo "\$2" >>"$work/reruns"; exit 0 ;;
    esac
    shift
done
mkdir -p Testing/Temporary
cp "$work/last.log" Testing/Temporary/LastTest.log
cp "$work/failed.log" Testing/Temporary/LastTestsFailed.log
cat "$work/console"
if [ -n "\$out" ]; then cp "$work/console" "\$out"; fi
exit "\$(cat "$work/status")"
STANDIN
chmod +x "$work/bin/cmake" "$work/bin/ctest" "$work/tree/scripts/install-deps.sh"

# One test's entry in LastTest.log: NUMBER NAME RESULT, its output on standard input.
entry() {
    printf -- '----------------------------------------------------------\n'
    printf '%s/4 Testing: %s\n%s/4 Test: %s\nCommand: "/bin/true"\nDirectory: /tmp\n' "$1" "$2" "$1" "$2"
    printf '"%s" start time: Jan 01 00:00 UTC\nOutput:\n' "$2"
    printf -- '----------------------------------------------------------\n'
    cat
    printf '<end of output>\nTest time =   0.01 sec\n'
    printf -- '----------------------------------------------------------\n%s\n' "$3"
    printf '"%s" end time: Jan 01 00:00 UTC\n"%s" time elapsed: 00:00:00\n' "$2" "$2"
    printf -- '----------------------------------------------------------\n\n'
}
skipped_gtest='Numbers/Comma.Reads/0  # GetParam() = "1,5"'
skipped_own=run_script_comma_locale
crashed=Chat.ALine
{
    entry 1 "$skipped_gtest" 'Test Pass Reason:' <<'OUTPUT'
[ RUN      ] Numbers/Comma.Reads/0
tests/foundations/comma_locale.cpp:21: Skipped
no comma locale installed (scripts/install-deps.sh --comma-locale makes it)

[  SKIPPED ] Numbers/Comma.Reads/0 (0 ms)
[  PASSED  ] 0 tests.
[  SKIPPED ] 1 test, listed below:
OUTPUT
    entry 2 "$skipped_own" 'Test Passed.' <<<'the locale de_DE.UTF-8 is not installed: nothing checked'
    entry 3 Passing.Test 'Test Passed.' <<'OUTPUT'
[ RUN      ] Passing.Test
somewhere: Skipped
not a reason: the test passed
[       OK ] Passing.Test (1 ms)
OUTPUT
    entry 4 "$crashed" 'Test Failed.' <<'OUTPUT'
[  PASSED  ] 1 test.
Tracer caught signal 11: addr=0x1508 pc=0x7f3c1e2 sp=0x7f3a0c0
==4242==LeakSanitizer has encountered a fatal error.
OUTPUT
} >"$work/base.log"
# Two more skipped tests whose reasons are the same text, logged as they ended: the second first.
soak_skip() {  # TEST NAME
    printf '[ RUN      ] %s\nsoak_e2e_test.cpp:81: Skipped\n' "$1"
    printf 'the long soak runs only with RAVOLT_SOAK_LONG set\n\n[  SKIPPED ] %s (0 ms)\n' "$1"
}
same_reason="the long soak runs only with RAVOLT_SOAK_LONG set"
{
    soak_skip Soak.HandsThroughDroppedConnections | entry 6 soak_drops_long 'Test Pass Reason:'
    soak_skip Soak.HandsLeftToTheCountdowns | entry 5 soak_countdowns_long 'Test Pass Reason:'
} >"$work/same-reason.log"
console() {  # the failed tests' list, or "" for none; "same-reason" for the two tests besides
    printf 'Test project %s/tree/build-test\n' "$work"
    printf '1/4 Test #1: %s ...***Skipped   0.01 sec\n' "$skipped_gtest"
    printf '2/4 Test #2: %s ...***Skipped   0.01 sec\n' "$skipped_own"
    printf '3/4 Test #3: Passing.Test ...   Passed    0.01 sec\n\n'
    printf 'The following tests did not run:\n\t  1 - %s (Skipped)\n\t  2 - %s (Skipped)\n' \
        "$skipped_gtest" "$skipped_own"
    if [ "$1" = same-reason ]; then
        printf '\t  5 - soak_countdowns_long (Skipped)\n\t  6 - soak_drops_long (Skipped)\n'
    fi
    printf '\n'
    if [ "$1" = "$crashed" ]; then printf 'The following tests FAILED:\n\t  4 - %s (Failed)\n' "$1"; fi
}

reasons="Skipped $skipped_gtest: no comma locale installed (scripts/install-deps.sh --comma-locale makes it)
Skipped $skipped_own: the locale de_DE.UTF-8 is not installed: nothing checked"
# Each row: every test passed or was skipped; a tracer crash after passing tests besides; two
# skipped tests with the same reason, which ended in the other order: a line for each, in the
# order of ctest's list.
for row in passed crashed same-reason; do
    rm -f "$work/reruns"
    cp "$work/base.log" "$work/last.log"
    if [ "$row" = crashed ]; then
        console "$crashed" >"$work/console"
        echo "4:$crashed" >"$work/failed.log"
        echo 8 >"$work/status"
    else
        console "$row" >"$work/console"
        : >"$work/failed.log"
        echo 0 >"$work/status"
    fi
    expected=$reasons
    if [ "$row" = same-reason ]; then
        cat "$work/same-reason.log" >>"$work/last.log"
        expected="$reasons
Skipped soak_countdowns_long: $same_reason
Skipped soak_drops_long: $same_reason"
    fi
    rc=0
    (cd "$work/tree" && env -u RAVOLT_TEST_BUILD -u RAVOLT_TSAN_BUILD PATH="$work/bin:$PATH" \
        bash scripts/test.sh) >"$work/out" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] || fail "$row: status $rc, not 0"
    [ "$(grep '^Skipped ' "$work/out")" = "$expected" ] ||
        fail "$row: the reasons are not the skipped tests' own"
    grep -q '^Skipped .*Passing.Test' "$work/out" && fail "$row: a passed test is said skipped"
    if [ "$row" = crashed ]; then
        grep -qF "1 test(s) run again:" "$work/out" && grep -qxF "    $crashed" "$work/out" ||
            fail "$row: the crashed test is not run again"
        grep -qxF '^Chat\.ALine$' "$work/reruns" || fail "$row: ctest -R: $(cat "$work/reruns")"
    fi
done
