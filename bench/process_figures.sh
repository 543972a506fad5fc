#!/usr/bin/env bash
# Whole-process figures of the client, on a Release build under a virtual X server:
#   - CPU while a reconnection waits for a server that never answers the handshake (30 s);
#   - CPU of a logged-in client at rest (30 s), with a short and with a 60 KB location;
#   - resident memory 10 s after the start;
#   - the time from starting the client to its main window's first paint;
#   - how long the password stays readable in the process listing.
# Usage: bench/process_figures.sh [BUILD_FOLDER]   (default build-release, built when needed)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
build=$(cd "$build" && pwd)

work=$(mktemp -d /tmp/ravolt-figures-XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display RAVOLT_WINDOW_DIR=$work/windows RAVOLT_HOME=$work/home
unset QT_QPA_PLATFORM
mkdir -p "$RAVOLT_HOME"
tick=$(getconf CLK_TCK)

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percent of one core the process used over the next N seconds.
cpu_over() {
    local pid=$1 seconds=$2 before after
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    awk -v d=$((after - before)) -v t="$tick" -v s="$seconds" 'BEGIN {printf "%.2f %% of a core", 100 * d / t / s}'
}

# Starts the stand-in server on $1 and a lobby whose client logs in; sets server, lobby, client.
start_table() {
    local port=$1
    shift
    "$build/peers/ravolt-server" --port "$port" >"$work/server.log" 2>&1 &
    server=$!
    pids+=("$server")
    mkfifo "$work/lobby.in.$port"
    "$build/peers/ravolt-lobby" --client "$build/src/app/ravolt" --server 127.0.0.1 \
        --port "$port" "$@" <"$work/lobby.in.$port" >"$work/lobby.log.$port" 2>&1 &
    lobby=$!
    pids+=("$lobby")
    exec {lobby_in}>"$work/lobby.in.$port"
    for _ in $(seq 100); do
        grep -q "started client" "$work/lobby.log.$port" && break
        sleep 0.1
    done
    client=$(sed -n 's/^started client \([0-9]*\):.*/\1/p' "$work/lobby.log.$port")
    for _ in $(seq 100); do
        grep -q "sent client=1 cmd=18 result=1" "$work/server.log" && break
        sleep 0.1
    done
}

echo "Client at rest, logged in (30 s each):"
port=$(free_port)
start_table "$port"
sleep 3
echo "  short location:   $(cpu_over "$client" 30)"
echo "  resident memory:  $(awk '/VmRSS/ {print $2, $3}' "/proc/$client/status") (after 33 s)"
kill "$lobby" "$server" "$client" 2>/dev/null || true
sleep 1

port=$(free_port)
start_table "$port" --location "$(head -c 61440 /dev/zero | tr '\0' 'x')"
sleep 3
echo "  60 KB location:   $(cpu_over "$client" 30)"

echo "A reconnection waiting for a server that never answers the handshake (30 s):"
kill "$server"
sleep 0.5
python3 - "$port" <<'EOF' &
import socket, sys, time
port = int(sys.argv[1])
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen(0)
fillers = []
for _ in range(4):  # the queue full: further connects are not answered
    s = socket.socket()
    s.setblocking(False)
    try:
        s.connect(("127.0.0.1", port))
    except BlockingIOError:
        pass
    fillers.append(s)
time.sleep(3600)
EOF
pids+=($!)
sleep 2
echo "  reconnecting:     $(cpu_over "$client" 30)"
kill "$lobby" "$client" 2>/dev/null || true

echo "Resident memory 10 s after the start:"
port=$(free_port)
start_table "$port"
sleep 10
echo "  $(awk '/VmRSS/ {print $2, $3}' "/proc/$client/status")"
kill "$lobby" "$server" "$client" 2>/dev/null || true

echo "From the start to the main window's first paint (5 runs):"
for run in 1 2 3 4 5; do
    port=$(free_port)
    "$build/peers/ravolt-server" --port "$port" >/dev/null 2>&1 &
    server=$!
    cat >"$work/timed-client" <<EOF
#!/bin/sh
date +%s.%N >"$work/started"
exec "$build/src/app/ravolt" "\$@"
EOF
    chmod +x "$work/timed-client"
    RAVOLT_TRACE_START=1 timeout 10 "$build/peers/ravolt-lobby" --client "$work/timed-client" \
        --server 127.0.0.1 --port "$port" </dev/null >"$work/start.log" 2>&1 &
    lobby=$!
    for _ in $(seq 100); do
        grep -q "painted MainForm" "$work/start.log" && break
        sleep 0.1
    done
    painted=$(sed -n 's/^painted MainForm \([0-9.]*\)$/\1/p' "$work/start.log" | head -1)
    awk -v a="$(cat "$work/started")" -v b="$painted" 'BEGIN {printf "  %.0f ms\n", 1000 * (b - a)}'
    kill "$lobby" "$server" 2>/dev/null || true
    pkill -f "$build/src/app/ravolt-client" 2>/dev/null || true
    sleep 0.5
done

echo "The password in the process listing:"
echo "  $("$build/bench/cmdline_window" "$build/src/app/ravolt" 200)"
