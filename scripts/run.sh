#!/usr/bin/env bash
# Installs what is missing, builds the client and the stand-in peers, and starts them: the
# stand-in game server on loopback, then the stand-in lobby, which starts the client.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${RAVOLT_BUILD:-build}
port=${RAVOLT_PORT:-4000}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
"$build/peers/ravolt-server" --port "$port" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
"$build/peers/ravolt-lobby" --client "$build/src/app/ravolt" --server 127.0.0.1 --port "$port" "$@"
