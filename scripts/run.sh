#!/usr/bin/env bash
# Installs what is missing, builds the client and the stand-in peers, and starts them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${RAVOLT_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/peers/ravolt-lobby" ]; then
    exec "$build/peers/ravolt-lobby" --client "$build/src/app/ravolt" "$@"
fi
echo "The stand-in lobby is not built yet; the client is at $build/src/app/ravolt" >&2
