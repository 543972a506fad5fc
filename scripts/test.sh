#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, and runs every test.
#
#   scripts/test.sh [--help]
#
# The Debian packages come first (scripts/install-deps.sh --comma-locale, with sudo when not
# root; it also makes the comma locale some number tests run under, or says they are skipped),
# then a Debug build of everything, tests, tools and benchmarks included, into build-test/,
# then ctest runs every test once on the off-screen platform, no display needed; the build and
# the run take a quarter of an hour or more. A test that passed but whose program LeakSanitizer's own
# tracer crashed at its exit, with no leak or other report, is run once more; any other failure
# fails the run; the failed tests are named one a line. The exit status is 0 when every test
# passed. A clone (or build folder) whose path holds a character CMake cannot build in (", \, ;,
# #, |, <, >, ${, $( or a line break; spaces, quotes ' and other letters are taken) is said in
# one line before anything is installed or built.
#
#   RAVOLT_TEST_BUILD  the build folder (default build-test)
#
# One test or a few, after a first run:
#   cd build-test && QT_QPA_PLATFORM=offscreen ctest -R NAME --output-on-failure
# The 50-hand soak runs only by hand: RAVOLT_SOAK_LONG=1 ctest -L soak-long (in build-test).
# Last, the sound output's tests run under ThreadSanitizer, built alone into build-tsan/
# (RAVOLT_TSAN_BUILD); this adds under half a minute.
set -euo pipefail
case "${1:-}" in
"") ;;
-h | --help)
    sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
    exit 0
    ;;
*)
    echo "test.sh: unknown option \"$1\" (scripts/test.sh --help says what it does)" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/.."
root=$PWD
build=${RAVOLT_TEST_BUILD:-build-test}
tsan=${RAVOLT_TSAN_BUILD:-build-tsan}
# A folder whose path CMake cannot take stops the run here, with one line, before anything is
# installed or built.
in_full() {
    case "$1" in
    /*) echo "$1" ;;
    *) echo "$root/$1" ;;
    esac
}
scripts/buildable_folder.sh test.sh "the project's folder (clone it into another)" "$root" \
    "the build folder (RAVOLT_TEST_BUILD chooses another)" "$(in_full "$build")" \
    "the ThreadSanitizer build folder (RAVOLT_TSAN_BUILD chooses another)" "$(in_full "$tsan")"
scripts/install-deps.sh --comma-locale
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVOLT_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Every program of the build carries these built in (tests/support/sanitizer_defaults.cpp.in);
# named here as well, they hold for whatever program a test starts.
# intercept_tls_get_addr=0: the runtime keeps no record of the thread-local blocks that
# libraries loaded at run time get from the heap, whose size it guesses wrong now and then, and
# the leak checker then crashes at a program's end.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
# The leak checker's suppressions of the system libraries' own lasting allocations
# (tests/lsan.supp; nothing of ours is suppressed) are built into every program, and are named
# by no path here: the sanitizers' reader of these options ends a path at a space.
export LSAN_OPTIONS=print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# Every test runs once. Should LeakSanitizer's own tracer still crash at a test program's exit
# after every test in it passed, with no leak or other sanitizer report in its output, that test,
# and only such a test, is run once more, and must pass then. Any other failure fails the run.
# ctest marks a skipped test "***Skipped" only: a line for each then says why (its output, kept
# in Testing/Temporary/LastTest.log, gives the reason).
console=Testing/Temporary/test-sh-console.log
# A test ends as soon as its outcomes come; the bound only ends one that hangs. The end-to-end
# games take minutes of their own, and three times as long on a heavily loaded machine.
timeout=1200
status=0
ctest --output-on-failure -j "$(nproc)" --timeout "$timeout" -O "$console" || status=$?
"$root/scripts/skip_reasons.sh" "$console" Testing/Temporary/LastTest.log
if [ "$status" -ne 0 ]; then
    failed=Testing/Temporary/LastTestsFailed.log
    log=Testing/Temporary/LastTest.log
    rerun=()
    others=()
    while IFS= read -r entry; do
        name=${entry#*:}
        # The test's own output, from its header in the log to the end of its output.
        output=$(awk -v name="$name" '
            index($0, "Testing: " name) && substr($0, length($0) - length(name) + 1) == name {on = 1}
            on {print}
            on && /^<end of output>$/ {exit}' "$log")
        if "$root/scripts/tracer_crash_only.sh" <<<"$output"; then
            rerun+=("$name")
        else
            others+=("$name")
        fi
    done <"$failed"
    # One name a line: a run may fail a thousand tests.
    echo "LeakSanitizer tracer crash after passing tests: ${#rerun[@]} test(s) run again${rerun[*]:+:}"
    if [ "${#rerun[@]}" -gt 0 ]; then printf '    %s\n' "${rerun[@]}"; fi
    if [ "${#others[@]}" -gt 0 ]; then
        echo "Failed: ${#others[@]} test(s):"
        printf '    %s\n' "${others[@]}"
        exit 1
    fi
    # Test names hold regex characters ("GetParam() = small"): match each one literally.
    regex=$(printf '%s\n' "${rerun[@]}" | sed 's/[][\.*^$(){}?+|/]/\\&/g; s/.*/^&$/' | paste -sd '|')
    ctest --output-on-failure --timeout "$timeout" --no-tests=error -R "$regex"
else
    echo "LeakSanitizer tracer crash after passing tests: 0 tests run again"
fi

# The sound output's threads under ThreadSanitizer: its tests alone, in a build folder of their
# own (the sanitizers above exclude it). A report fails its test.
cd "$root"
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVOLT_TSAN=ON >/dev/null
cmake --build "$tsan" -j "$(nproc)" --target host_audio_tests
cd "$tsan"
status=0
TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure --timeout "$timeout" --no-tests=error -R '^SdlAudio' \
    -O "$console" || status=$?
"$root/scripts/skip_reasons.sh" "$console" Testing/Temporary/LastTest.log
exit "$status"
