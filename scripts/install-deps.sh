#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with (only what is missing).
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    qt6-base-dev libgl-dev libpugixml-dev libsdl2-mixer-dev libcurl4-openssl-dev
    fonts-wqy-microhei microsocks xvfb
    # the stand-in lobby's phrase voices are encoded to mp3 at build time
    lame
    python3
    # the HTTP tests make a throwaway certificate for their TLS server
    openssl
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
