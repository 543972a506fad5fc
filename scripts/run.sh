#!/usr/bin/env bash
# Installs what is missing, builds the client and the stand-in peers, and starts them: the
# stand-in game server on loopback, then the stand-in lobby, which starts the client. The
# arguments go to the lobby (ravolt-lobby --help lists them). The exit status is the client's.
#
#   RAVOLT_PORT        the server's port (default 4000)
#   RAVOLT_BUILD       the build folder (default build)
#   RAVOLT_SERVER_LOG  where the server's frame log goes (default a file in the build folder;
#                      "-" for this terminal)
#   RAVOLT_SERVER_SCRIPT  a table script for the server instead of its table of stand-in
#                      players (the format is in peers/server/README.md; "none": no table)
#   RAVOLT_SEED        the stand-in table's shuffles (default: new ones each run)
#   RAVOLT_TURN_SECONDS  the stand-in table's countdowns (default 15)
set -euo pipefail
caller_dir=$PWD
cd "$(dirname "$0")/.."

# The client is a desktop program: without a display it cannot open its window.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display (DISPLAY is not set); run it on a desktop, or without one: scripts/install-deps.sh && xvfb-run -a scripts/run.sh" >&2
    exit 1
fi

scripts/install-deps.sh
build=${RAVOLT_BUILD:-build}
port=${RAVOLT_PORT:-4000}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

script=${RAVOLT_SERVER_SCRIPT:-}
# A relative path is taken from where run.sh was started, when it names a file there.
if [ -n "$script" ] && [ "$script" != "none" ] && [ "${script#/}" = "$script" ] &&
    [ -f "$caller_dir/$script" ]; then
    script=$caller_dir/$script
fi
log=${RAVOLT_SERVER_LOG:-$build/ravolt-server.log}
server_args=(--port "$port")
if [ -z "$script" ]; then
    # The table of stand-in players: its finished hands show in this terminal.
    server_args+=(--table --log "$log")
    if [ -n "${RAVOLT_SEED:-}" ]; then
        server_args+=(--seed "$RAVOLT_SEED")
    fi
    if [ -n "${RAVOLT_TURN_SECONDS:-}" ]; then
        server_args+=(--turn-seconds "$RAVOLT_TURN_SECONDS")
    fi
    # With a props plug-in for the client (the lobby's --props) the table settles each hand
    # for it.
    for arg in "$@"; do
        if [ "$arg" = "--props" ]; then
            server_args+=(--props)
        fi
    done
    if [ "$log" = "-" ]; then
        echo "The stand-in server plays its table and logs to this terminal."
    else
        echo "The stand-in server plays its table; its frame log goes to $log"
    fi
    "$build/peers/ravolt-server" "${server_args[@]}" &
else
    if [ "$script" != "none" ]; then
        server_args+=(--script "$script")
    fi
    if [ "$log" = "-" ]; then
        echo "The stand-in server logs to this terminal."
        "$build/peers/ravolt-server" "${server_args[@]}" &
    else
        echo "The stand-in server logs to $log"
        "$build/peers/ravolt-server" "${server_args[@]}" >"$log" 2>&1 &
    fi
fi
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
# A script it cannot read stops the server at once, with the line in its log.
sleep 0.3
if ! kill -0 "$server" 2>/dev/null; then
    if [ "$log" = "-" ] || [ -z "$script" ]; then
        echo "run.sh: the stand-in server did not start (see above)" >&2
    else
        echo "run.sh: the stand-in server did not start; see $log" >&2
    fi
    exit 1
fi
status=0
"$build/peers/ravolt-lobby" --client "$build/src/app/ravolt" --server 127.0.0.1 --port "$port" "$@" ||
    status=$?
exit "$status"
