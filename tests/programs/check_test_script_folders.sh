#!/usr/bin/env bash
# scripts/test.sh in a clone whose folder's name holds a space, a quote, a $ and other letters
# than English ones: the sanitizer options it exports are read whole by a sanitized program
# started there (its leak checker runs and reports the program's own leak), and the failed
# tests are named one a line. A clone or build folder whose path CMake cannot take (a ", a #)
# is said in one line by test.sh and run.sh, before anything is installed or built. The scripts
# run in a copy with stand-ins: install-deps.sh does nothing, cmake notes that it was called,
# ctest starts the sanitized program and reports two failed tests.
#   check_test_script_folders.sh SCRIPTS_DIR [LEAKING_PROGRAM]
# LEAKING_PROGRAM (a sanitizer build's tests/support/lsan_own_leak) leaks a block of its own.
set -euo pipefail
scripts=$1
program=${2:-}
work=$(mktemp -d /tmp/ravolt-test-folders-XXXXXX)
trap 'rm -rf "$work"' EXIT
row=""
fail() {
    echo "test.sh in an odd folder, $row: $1" >&2
    cat "$work/out" >&2
    exit 1
}

mkdir -p "$work/bin"
cat >"$work/bin/cmake" <<STANDIN
#!/usr/bin/env bash
echo "\$*" >>"$work/cmake-calls"
while [ \$# -gt 0 ]; do
    if [ "\$1" = -B ]; then mkdir -p "\$2"; fi
    shift
done
STANDIN
# The program through a link in $work: its own path, which may hold a quote or a $, is never
# written into the stand-in's text.
if [ -n "$program" ]; then ln -s "$program" "$work/program"; fi
# The first ctest run: the program with the environment test.sh made, in the build folder, as
# ctest starts a test; then two tests failed. A run with -R (the sound tests') passes.
cat >"$work/bin/ctest" <<STANDIN
#!/usr/bin/env bash
for arg; do [ "\$arg" = -R ] && exit 0; done
if [ -e "$work/program" ]; then "$work/program" >"$work/program.out" 2>&1 || true; fi
mkdir -p Testing/Temporary
: >Testing/Temporary/LastTest.log
printf '1:Table.First\n2:Table/Second.Case/0\n' >Testing/Temporary/LastTestsFailed.log
exit 8
STANDIN
chmod +x "$work/bin/cmake" "$work/bin/ctest"

# tree FOLDER: a copy of the scripts under FOLDER, with an install-deps.sh that does nothing.
tree() {
    mkdir -p "$1/scripts"
    for file in test.sh run.sh tracer_crash_only.sh skip_reasons.sh buildable_folder.sh; do
        if [ -e "$scripts/$file" ]; then cp "$scripts/$file" "$1/scripts/"; fi
    done
    printf '#!/bin/sh\nexit 0\n' >"$1/scripts/install-deps.sh"
    chmod +x "$1/scripts/install-deps.sh"
}
# run SCRIPT FOLDER [VARIABLE=VALUE]...: the script of the copy in FOLDER, from FOLDER, its
# status in $rc.
run() {
    local script=$1 folder=$2
    shift 2
    rm -f "$work/cmake-calls" "$work/program.out"
    rc=0
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    (cd "$folder" && env -u RAVOLT_TEST_BUILD -u RAVOLT_TSAN_BUILD -u RAVOLT_BUILD \
        -u LSAN_OPTIONS -u ASAN_OPTIONS -u UBSAN_OPTIONS PATH="$work/bin:$PATH" \
        RAVOLT_PORT="$port" RAVOLT_WINDOW_DIR="$work/windows" QT_QPA_PLATFORM=offscreen "$@" \
        bash "scripts/$script") >"$work/out" 2>&1 </dev/null || rc=$?
}

row="a space, quotes, a \$ and other letters"
odd="$work/sp ace ünï 'q' \$x"
tree "$odd"
run test.sh "$odd"
[ "$rc" -eq 1 ] || fail "status $rc, not 1 (two tests failed)"
[ -s "$work/cmake-calls" ] || fail "nothing was built"
if [ -n "$program" ]; then
    grep -q 'LeakSanitizer: detected memory leaks' "$work/program.out" || {
        cat "$work/program.out" >>"$work/out"
        fail "the sanitized program did not run its leak checker with test.sh's options"
    }
fi
expected="Failed: 2 test(s):
    Table.First
    Table/Second.Case/0"
[ "$(grep -A2 '^Failed' "$work/out")" = "$expected" ] || fail "the failed tests are not one a line"

# Each row: the script, the folder of its copy, a variable naming the build folder, the start
# of the line that says why. run.sh's base folder, in its build folder unless --base names
# another, goes to the client in its start line, whose fields a $ ends.
while IFS='|' read -r script folder variable said; do
    row="$script in $folder ${variable:-}"
    tree "$work/$folder"
    run "$script" "$work/$folder" ${variable:+"$variable"}
    [ "$rc" -eq 2 ] || fail "status $rc, not 2"
    [ ! -e "$work/cmake-calls" ] || fail "cmake was called: $(cat "$work/cmake-calls")"
    [ "$(wc -l <"$work/out")" -eq 1 ] || fail "not one line"
    grep -q "^$script: $said" "$work/out" || fail "the line does not say which character"
done <<'ROWS'
test.sh|d"q||CMake cannot build in .*: its path holds "
test.sh|plain|RAVOLT_TEST_BUILD=b#b|CMake cannot build in .*: its path holds #
run.sh|d"q run||CMake cannot build in .*: its path holds "
run.sh|plain run|RAVOLT_BUILD=b#b|CMake cannot build in .*: its path holds #
run.sh|$x run||the lobby's base folder .* holds a \$
ROWS
