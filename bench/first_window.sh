#!/usr/bin/env bash
# Time from the client's exec to its first visible window, for one or more builds measured in
# turn (one start of each, round after round), so that the load of the machine falls on all of
# them alike. Each start logs in to the stand-in server on loopback under a virtual X server.
# Usage: bench/first_window.sh [-n ROUNDS] BUILD_FOLDER...   (default: 15 rounds of `build`)
# A folder of this source tree is configured and built as scripts/run.sh does; a folder of
# another tree (an older version, say) is measured as it stands.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=15
if [ "${1:-}" = -n ]; then
    rounds=$2
    shift 2
fi
[ $# -gt 0 ] || set -- build
. bench/process_harness.sh
harness_begin "$@"
builds=()
for b in "$@"; do builds+=("$(cd "$b" && pwd)"); done

for ((round = 1; round <= rounds; round++)); do
    for i in "${!builds[@]}"; do
        start_client "${builds[$i]}"
        first_window_ms >>"$work/starts.$i"
        echo >>"$work/starts.$i"
        stop_client
    done
done
echo "exec to first window, ms over $rounds starts (min, first quartile, median, third quartile):"
for i in "${!builds[@]}"; do
    sort -n "$work/starts.$i" | awk -v b="${builds[$i]}" -v t="$(build_type "${builds[$i]}")" \
        '{v[NR] = $1} END {printf "  %4d %4d %4d %4d  %s (%s)\n", v[1], v[int((NR + 3) / 4)], v[int((NR + 1) / 2)], v[int((3 * NR + 3) / 4)], b, t}'
done
