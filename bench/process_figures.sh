#!/usr/bin/env bash
# Whole-process figures of the client as the run command builds it (RelWithDebInfo in `build`),
# under a virtual X server, logged in to the stand-in server on loopback:
#   - the time from the client's exec to its first visible window (median of 5 starts);
#   - resident memory 10 s after the start, and of it what the process wrote for itself
#     (Private_Dirty of smaps_rollup; the clean pages change with whatever else runs);
#   - CPU at rest over 20 s, every thread of the process counted: at a table that waits for
#     players (a server without a table) and at the stand-in table between two hands (the
#     client ready after its first hand, the table dealing no more);
#   - CPU of one whole hand at the stand-in table, the client left to its countdowns
#     (--turn-seconds $RAVOLT_FIGURES_TURN, default 3, so that a hand lasts about a minute);
#   - with RAVOLT_FIGURES_PERF=1, a profile of the client at rest (perf) after the figures.
# Usage: bench/process_figures.sh [BUILD_FOLDER]
# The client measured is the one in BUILD_FOLDER: a folder of this source tree (default `build`)
# is configured and built as scripts/run.sh does; a folder of another tree (an older version,
# say) is measured as it stands. The stand-in server and lobby always come from this tree's
# `build`, so that every client meets the same peers.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
turn=${RAVOLT_FIGURES_TURN:-3}
. bench/process_harness.sh
harness_begin "$build"
build=$(cd "$build" && pwd)
echo "Build: $build ($(build_type "$build"))"
tick=$(getconf CLK_TCK)

# The CPU ticks of every thread of the process, living and ended (fields 14 and 15 of its stat,
# read after the command name, which may hold blanks).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# Each thread's id, name and ticks, one line each.
# A thread that ends while it is read is left out.
thread_ticks() {
    local name stat
    for t in /proc/"$1"/task/*; do
        name=$(tr ' ' _ <"$t/comm" 2>/dev/null) && stat=$(cat "$t/stat" 2>/dev/null) || continue
        printf '%s %s %s\n' "${t##*/}" "$name" "$(sed 's/.*) //' <<<"$stat" | awk '{print $12 + $13}')"
    done
}
# Percent of one core the process used over the next N seconds, with the threads that used any.
cpu_over() {
    local pid=$1 seconds=$2 before after
    thread_ticks "$pid" | sort >"$work/threads.before"
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    thread_ticks "$pid" | sort >"$work/threads.after"
    awk -v d=$((after - before)) -v t="$tick" -v s="$seconds" 'BEGIN {printf "%.2f %% of a core", 100 * d / t / s}'
    # Threads by name, those of one name added up (a thread that came during the span counts whole).
    awk -v t="$tick" -v s="$seconds" 'FNR == NR {was[$1] = $3; next}
        {use[$2] += $3 - ($1 in was ? was[$1] : 0)}
        END {for (n in use) if (use[n] > 0) printf "  %s %.2f%%", n, 100 * use[n] / t / s}' \
        "$work/threads.before" "$work/threads.after"
}
rss() { awk '/VmRSS/ {printf "%.1f MB", $2 / 1024}' "/proc/$1/status"; }
private_dirty() { awk '/^Private_Dirty:/ {printf "%.1f MB", $2 / 1024}' "/proc/$1/smaps_rollup"; }
echo "A table that waits for players (a server without a table):"
starts=()
for run in 1 2 3 4 5; do
    start_client "$build"
    starts+=("$(first_window_ms)")
    if [ "$run" = 1 ]; then
        wait_for "$log.frames" "sent client=1 cmd=18 result=1" 30
        sleep "$(awk -v a="$(cat "$work/started")" -v n="$(date +%s.%N)" 'BEGIN {w = 10 - (n - a); print (w > 0 ? w : 0)}')"
        echo "  resident memory at 10 s:  $(rss "$client")"
        echo "  private dirty at 10 s:    $(private_dirty "$client")"
        echo "  at rest over 20 s:        $(cpu_over "$client" 20)"
        echo "  private dirty at rest:    $(private_dirty "$client")"
        if [ "${RAVOLT_FIGURES_PERF:-}" = 1 ] && command -v perf >/dev/null; then
            perf record -q -F 4999 -p "$client" -o "$work/perf.data" -- sleep 20 >/dev/null 2>&1
            echo "  profile at rest (20 s, self time, every thread; the top entries):"
            perf report -q -i "$work/perf.data" --sort comm,dso,symbol --percent-limit 1.5 \
                2>/dev/null | sed -e 's/ *$//' -e '/^$/d' | head -20 | cut -c1-110 | sed 's/^/    /'
        fi
    fi
    stop_client
done
sorted=$(printf '%s\n' "${starts[@]}" | sort -n | tr '\n' ' ')
echo "  exec to first window:     $(printf '%s\n' "${starts[@]}" | sort -n | sed -n 3p) ms (median; $sorted)"

echo "The stand-in table (--table --turn-seconds $turn --hands 1), the client left to its countdowns:"
start_client "$build" --table --seed 7 --turn-seconds "$turn" --hands 1
wait_for "$log.frames" "sent client=1 cmd=1 " 30
t0=$(date +%s.%N)
c0=$(cpu_ticks "$client")
wait_for "$log.out" "^hand 1:" 600
c1=$(cpu_ticks "$client")
t1=$(date +%s.%N)
awk -v d=$((c1 - c0)) -v t="$tick" -v a="$t0" -v b="$t1" \
    'BEGIN {printf "  one hand:                 %.2f s of CPU over %.0f s, %.2f %% of a core\n", d / t, b - a, 100 * d / t / (b - a)}'
# The client gets ready by itself after the result; the table then deals no further hand, and
# the client waits between two hands, the result's animations over.
wait_for "$log.frames" "no further hand" 60
sleep 3
echo "  between hands over 20 s:  $(cpu_over "$client" 20)"
echo "  resident memory:          $(rss "$client")"
echo "  private dirty:            $(private_dirty "$client")"
stop_client
