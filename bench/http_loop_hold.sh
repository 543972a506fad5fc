#!/usr/bin/env bash
# The longest time the loop is held while a download meets a hostile network, per case
# (bench/http_loop_hold.cpp), on a RelWithDebInfo build: with the stand-in resolver, then, as
# root, with the system's resolver in a network namespace of its own (loopback only) whose
# resolv.conf names two name servers on loopback that never answer. Then good downloads from
# loopback servers (tests/support/http_server.py, over http and https with a certificate made
# here): a picture over TLS, a 3.9 MB picture and its gzip form, over http and https; each is
# to arrive whole.
# Usage: bench/http_loop_hold.sh [--client-share PERCENT [--load SPINNERS]] [BUILD_FOLDER]
#   (BUILD_FOLDER defaults to `build`; a folder without a build is configured here, as
#   RelWithDebInfo, and the program is built in it when it is this checkout's)
# With --client-share only the good downloads run, the client limited to PERCENT of one core
# (a cgroup: cgroup v2's cpu.max or v1's cpu quota, made under /sys/fs/cgroup when it is
# writable; else a SIGSTOP/SIGCONT duty cycle of 100 ms), while SPINNERS busy loops (default 0)
# load the machine, started a minute before so that the load average shows them. The servers
# are not limited.
set -euo pipefail
cd "$(dirname "$0")/.."
share=""
load=0
while [ $# -gt 0 ]; do
    case "$1" in
        --client-share) share=$2; shift 2 ;;
        --load) load=$2; shift 2 ;;
        *) break ;;
    esac
done
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if grep -q "^CMAKE_HOME_DIRECTORY:INTERNAL=$PWD\$" "$build/CMakeCache.txt"; then
    cmake --build "$build" -j "$(nproc)" --target http_loop_hold >/dev/null
fi
program=$(cd "$build/bench" && pwd)/http_loop_hold

work=$(mktemp -d /tmp/ravolt-loop-hold-XXXXXX)
spinners=()
servers=()
cgroup=""
cleanup() {
    for p in "${spinners[@]}" "${servers[@]}"; do kill "$p" 2>/dev/null || true; done
    [ -n "$cgroup" ] && rmdir "$cgroup" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Runs "$@" with at most $share % of one core.
limited() {
    local quota=$((share * 1000)) # of a period of 100 ms
    if [ -w /sys/fs/cgroup/cgroup.subtree_control ] &&
        { grep -qw cpu /sys/fs/cgroup/cgroup.subtree_control ||
            echo +cpu >/sys/fs/cgroup/cgroup.subtree_control; } 2>/dev/null &&
        mkdir "/sys/fs/cgroup/ravolt-hold-$$" 2>/dev/null; then
        cgroup=/sys/fs/cgroup/ravolt-hold-$$
        echo "$quota 100000" >"$cgroup/cpu.max"
        echo "(the client in a cgroup v2, cpu.max $quota 100000)"
    elif [ -w /sys/fs/cgroup/cpu ] && mkdir "/sys/fs/cgroup/cpu/ravolt-hold-$$" 2>/dev/null; then
        cgroup=/sys/fs/cgroup/cpu/ravolt-hold-$$
        echo 100000 >"$cgroup/cpu.cfs_period_us"
        echo "$quota" >"$cgroup/cpu.cfs_quota_us"
        echo "(the client in a cgroup v1, cpu.cfs_quota_us $quota of 100000)"
    fi
    if [ -n "$cgroup" ]; then
        bash -c 'echo $$ >"$1/cgroup.procs" && shift && exec "$@"' _ "$cgroup" "$@"
        return
    fi
    echo "(no writable cgroup: the client runs $share ms of every 100 ms, stopped between)"
    "$@" &
    local client=$!
    local run stop
    run=$(printf '0.%03d' "$share")
    stop=$(printf '0.%03d' $((100 - share)))
    while kill -0 "$client" 2>/dev/null; do
        sleep "$run"
        kill -STOP "$client" 2>/dev/null || break
        sleep "$stop"
        kill -CONT "$client" 2>/dev/null || break
    done
    wait "$client"
}

# The good downloads' servers, until this script ends (their input closes).
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
mkfifo "$work/input"
python3 tests/support/http_server.py <"$work/input" >"$work/plain" &
servers+=($!)
python3 tests/support/http_server.py --tls "$work/cert.pem" "$work/key.pem" \
    <"$work/input" >"$work/tls" &
servers+=($!)
exec 3>"$work/input"
for _ in $(seq 600); do
    [ -s "$work/plain" ] && [ -s "$work/tls" ] && break
    sleep 0.1
done
plain="http://127.0.0.1:$(head -1 "$work/plain")"
tls="https://127.0.0.1:$(head -1 "$work/tls")"
good=("$tls/ok" "$plain/picture/3900000" "$plain/picture-gzip/3900000"
    "$tls/picture/3900000" "$tls/picture-gzip/3900000")

if [ -n "$share" ]; then
    for _ in $(seq "$load"); do
        (while :; do :; done) &
        spinners+=($!)
    done
    [ "$load" -gt 0 ] && sleep 60
    echo "Good downloads, the client at $share % of a core, $load spinners, load $(cut -d' ' -f1 /proc/loadavg):"
    limited "$program" --downloads "$work/cert.pem" "${good[@]}" || true
    exit 0
fi

"$program"
echo "Good downloads:"
"$program" --downloads "$work/cert.pem" "${good[@]}" || true

if [ "$(id -u)" != 0 ]; then
    echo "(the system's resolver is measured as root only)"
    exit 0
fi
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
