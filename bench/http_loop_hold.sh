#!/usr/bin/env bash
# The longest time the loop is held while a download meets a hostile network, per case
# (bench/http_loop_hold.cpp), on a RelWithDebInfo build: with the stand-in resolver, then, as
# root, with the system's resolver in a network namespace of its own (loopback only) whose
# resolv.conf names two name servers on loopback that never answer.
# Usage: bench/http_loop_hold.sh [BUILD_FOLDER]   (default `build`, configured and built here)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ] || grep -q "^CMAKE_HOME_DIRECTORY:INTERNAL=$PWD\$" "$build/CMakeCache.txt"; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j "$(nproc)" --target http_loop_hold >/dev/null
fi
program=$(cd "$build/bench" && pwd)/http_loop_hold
"$program"

if [ "$(id -u)" != 0 ]; then
    echo "(the system's resolver is measured as root only)"
    exit 0
fi
work=$(mktemp -d /tmp/ravolt-loop-hold-XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'nameserver 127.0.0.2\nnameserver 127.0.0.3\n' >"$work/resolv.conf"
echo "The system's resolver, its name servers silent:"
unshare --net --mount bash -c '
    set -e
    ip link set lo up
    mount --bind "$1/resolv.conf" /etc/resolv.conf
    # Name servers that take the queries and never answer.
    python3 -c "
import socket, sys, time
held = []
for host in (\"127.0.0.2\", \"127.0.0.3\"):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((host, 53))
    held.append(s)
print(\"ready\", flush=True)
time.sleep(3600)
" >"$1/servers" &
    servers=$!
    for _ in $(seq 50); do grep -q ready "$1/servers" && break; sleep 0.1; done
    "$2" --real-resolver
    kill "$servers"
' _ "$work" "$program"
