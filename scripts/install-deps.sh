#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with, only those missing.
#
#   scripts/install-deps.sh [--help]
#
# Asks dpkg which of the packages listed in this script are installed and, when some are
# missing, installs them with apt-get (apt-get update first; with sudo when not root). It also
# generates the locale de_DE.UTF-8, which the number tests run under, when it is missing. Nothing
# else is changed; with every package present it ends at once. scripts/run.sh and
# scripts/test.sh run it first. The exit status is 0 when every package is installed.
set -euo pipefail
case "${1:-}" in
"") ;;
-h | --help)
    sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
    exit 0
    ;;
*)
    echo "install-deps.sh: unknown option \"$1\" (scripts/install-deps.sh --help says what it does)" >&2
    exit 2
    ;;
esac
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
    # the number tests also run under a locale that writes decimals with a comma
    locales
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
# The comma locale of the number tests, generated once when it is missing.
if ! locale -a 2>/dev/null | grep -qx 'de_DE\.utf8'; then
    echo "Generating the locale de_DE.UTF-8"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen
fi
