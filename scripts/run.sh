#!/usr/bin/env bash
# Installs what is missing, builds the client and the stand-in peers, and starts them: the
# stand-in game server on loopback, then the stand-in lobby, which starts the client. The
# arguments go to the lobby (ravolt-lobby --help lists them). The exit status is the client's.
#
#   RAVOLT_PORT        the server's port (default 4000)
#   RAVOLT_BUILD       the build folder (default build)
#   RAVOLT_SERVER_LOG  where the server's frame log goes (default a file in the build folder;
#                      "-" for this terminal)
set -euo pipefail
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

log=${RAVOLT_SERVER_LOG:-$build/ravolt-server.log}
if [ "$log" = "-" ]; then
    echo "The stand-in server logs to this terminal."
    "$build/peers/ravolt-server" --port "$port" &
else
    echo "The stand-in server logs to $log"
    "$build/peers/ravolt-server" --port "$port" >"$log" 2>&1 &
fi
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
status=0
"$build/peers/ravolt-lobby" --client "$build/src/app/ravolt" --server 127.0.0.1 --port "$port" "$@" ||
    status=$?
exit "$status"
