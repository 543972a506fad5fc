# The stand-in peers and a virtual X server for whole-process measurements of the client;
# sourced by the scripts of this folder from the root of the source tree.
#   harness_begin BUILD...   builds each BUILD of this tree as scripts/run.sh does (RelWithDebInfo;
#                            a folder of another tree is measured as it stands), builds the peers
#                            in this tree's `build`, and starts the X server
#   start_client BUILD [SERVER OPTION...]
#                            starts the stand-in server on a free port with the options, and a
#                            lobby that starts BUILD's client logged in to it; sets server,
#                            lobby, client and log
#   first_window_ms          ms from the exec of that client to its first window on the screen
#   stop_client, wait_for FILE PATTERN SECONDS
# $work is a fresh folder removed at the end (kept with RAVOLT_FIGURES_KEEP set).

this_tree() { [ ! -f "$1/CMakeCache.txt" ] || grep -q "^CMAKE_HOME_DIRECTORY:INTERNAL=$PWD\$" "$1/CMakeCache.txt"; }
make_build() {
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$1" -j "$(nproc)" --target "${@:2}" >/dev/null
}
build_type() { sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$1/CMakeCache.txt"; }

harness_begin() {
    local b
    for b in "$@"; do
        if this_tree "$b"; then
            make_build "$b" ravolt ravolt-client ravolt-server ravolt-lobby ravolt_sounds ravolt_goods_pictures
        fi
    done
    make_build build ravolt-server ravolt-lobby ravolt_sounds ravolt_goods_pictures
    peers=$(cd build && pwd)/peers
    work=$(mktemp -d /tmp/ravolt-figures-XXXXXX)
    pids=()
    trap harness_end EXIT
    # A display number nobody uses.
    local n=$((90 + RANDOM % 100))
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    export DISPLAY=:$n RAVOLT_HOME=$work/home
    unset QT_QPA_PLATFORM
    mkdir -p "$RAVOLT_HOME"
}
harness_end() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    [ -n "${RAVOLT_FIGURES_KEEP:-}" ] || rm -rf "$work"
}

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_for() {  # wait_for FILE PATTERN SECONDS
    for _ in $(seq $((10 * $3))); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "timed out waiting for \"$2\" in $1" >&2
    return 1
}

start_client() {
    local build=$1 port
    shift
    port=$(free_port)
    log=$work/server.$port
    "$peers/ravolt-server" --port "$port" "$@" --log "$log.frames" >"$log.out" 2>&1 &
    server=$!
    pids+=("$server")
    cat >"$work/timed-client" <<SCRIPT
#!/bin/sh
date +%s.%N >"$work/started"
exec "$build/src/app/ravolt" "\$@"
SCRIPT
    chmod +x "$work/timed-client"
    mkfifo "$work/lobby.in.$port"
    RAVOLT_TRACE_START=1 "$peers/ravolt-lobby" --client "$work/timed-client" \
        --server 127.0.0.1 --port "$port" --caption "ravolt-figures-$port" <"$work/lobby.in.$port" >"$log.lobby" 2>&1 &
    lobby=$!
    pids+=("$lobby")
    exec {lobby_in}>"$work/lobby.in.$port"
    wait_for "$log.lobby" "^started client" 30
    client=$(sed -n 's/^started client \([0-9]*\):.*/\1/p' "$log.lobby")
    pids+=("$client")
}
stop_client() {
    kill "$client" "$lobby" "$server" 2>/dev/null || true
    exec {lobby_in}>&-
    sleep 0.5
}
first_window_ms() {
    wait_for "$log.lobby" "^painted " 30
    local painted
    painted=$(sed -n 's/^painted [^ ]* \([0-9.]*\)$/\1/p' "$log.lobby" | head -1)
    awk -v a="$(cat "$work/started")" -v b="$painted" 'BEGIN {printf "%.0f", 1000 * (b - a)}'
}
