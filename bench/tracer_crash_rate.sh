#!/usr/bin/env bash
# How often the leak checker's tracer crashes at a test program's end on a loaded machine, and
# what the sanitizer runtime recorded of thread-local blocks from the heap on the way (the
# blocks whose guessed size crashes it: tests/support/sanitizer_defaults.cpp.in).
# Usage: bench/tracer_crash_rate.sh [--before] [--load PER_CORE] [--parallel N] RUNS BUILD_FOLDER
#            PROGRAM [ARGS...]
#   Runs PROGRAM (a path inside the sanitizer build BUILD_FOLDER, such as
#   tests/e2e/e2e_chat_tests) RUNS times, N at a time (default 1), while PER_CORE busy loops per
#   core (default 2) load the machine, with the environment scripts/test.sh gives and the
#   runtime's verbose log on. --before asks the runtime to record the blocks again
#   (intercept_tls_get_addr=1), as the build did before it had them off. Prints one line per run
#   and the totals: runs, tracer crashes, other failures, runs that recorded a heap block,
#   blocks recorded, and blocks at offset 0x010 of their page (the size read from the
#   allocator's header: the crash); then where in their pages the blocks began.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
intercept=0
per_core=2
parallel=1
while [ $# -gt 0 ]; do
    case "$1" in
        --before) intercept=1; shift ;;
        --load) per_core=$2; shift 2 ;;
        --parallel) parallel=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -lt 3 ]; then
    sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//' >&2
    exit 2
fi
runs=$1
build=$2
shift 2
program=$(cd "$build" && realpath "$1")
shift
work=$(mktemp -d /tmp/ravolt-tracer-XXXXXX)
spinners=()
cleanup() {
    for p in "${spinners[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
for ((i = 0; i < per_core * $(nproc); ++i)); do
    (while :; do :; done) &
    spinners+=($!)
done
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=$intercept:verbosity=2
# The suppressions are built into every program; a path here would end at a space.
export LSAN_OPTIONS=print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

one() {  # run number: prints "run N: status S, crash C, blocks B, at 0x010 Z, load L, offsets O"
    local n=$1 log=$work/$1.err status=0
    shift
    (cd "$(dirname "$program")" && "$program" "$@" >"$work/$n.out" 2>"$log") || status=$?
    local crash=0 blocks at010
    grep -q 'Tracer caught signal' "$log" && crash=1
    # RAVOLT_TRACER_KEEP=folder keeps the log of every failed run.
    if [ "$status" -ne 0 ] && [ -n "${RAVOLT_TRACER_KEEP:-}" ]; then
        cp "$log" "$RAVOLT_TRACER_KEEP/run-$n.err"
    fi
    # A heap block recorded: "__tls_get_addr: ARG {ID,OFFSET} => 0x6..." (ASan's heap).
    blocks=$(grep -cE '__tls_get_addr: 0x[0-9a-f]+ \{[^}]*\} => 0x6[0-9a-f]{11};' "$log" || true)
    at010=$(grep -E '__tls_get_addr: 0x[0-9a-f]+ \{[^}]*\} => 0x6[0-9a-f]{8}010;' "$log" | grep -c . || true)
    # Where in their pages the heap blocks began.
    offsets=$(grep -oE '__tls_get_addr: 0x[0-9a-f]+ \{[^}]*\} => 0x6[0-9a-f]{8}[0-9a-f]{3};' "$log" |
        sed -E 's/.*([0-9a-f]{3});$/0x\1/' | paste -sd, || true)
    echo "run $n: status $status, crash $crash, blocks $blocks, at 0x010 $at010, load $(cut -d' ' -f1 /proc/loadavg), offsets ${offsets:--}"
}
export -f one
export work program
args=("$@")
sleep 10  # the spinners show in the load average
seq 1 "$runs" | xargs -P "$parallel" -I{} bash -c 'one {} "$@"' _ "${args[@]}" | tee "$work/runs.txt"
awk '
    {n++; if ($6 == "1,") crash++; else if ($4 != "0,") failed++
     if ($8 + 0 > 0) withBlocks++; blocks += $8; at010 += $11}
    END {printf "runs %d, tracer crashes %d, other failures %d, runs that recorded a heap block %d, blocks recorded %d, at offset 0x010 %d\n", n, crash, failed, withBlocks, blocks, at010}
' "$work/runs.txt"
# The offsets in their pages at which the heap blocks began, most frequent first.
awk '$NF != "-" {n = split($NF, o, ","); for (i = 1; i <= n; i++) seen[o[i]]++}
    END {for (k in seen) print seen[k], k}' "$work/runs.txt" | sort -rn |
    awk '{line = line (NR > 1 ? ", " : "") $2 " x" $1; distinct++}
        END {print "block offsets in their pages: " distinct + 0 " distinct" (distinct ? ": " line : "")}'

