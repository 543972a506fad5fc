#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with, only those missing.
#
#   scripts/install-deps.sh [--help]
#   scripts/install-deps.sh --comma-locale
#
# Asks dpkg which of the packages listed in this script are installed and, when some are
# missing, installs them with apt-get (apt-get update first; with sudo when not root). Nothing
# else is changed; with every package present it ends at once and prints nothing.
# scripts/run.sh and scripts/test.sh run it first. The exit status is 0 when every package is
# installed.
#
# --comma-locale (scripts/test.sh passes it) also makes the locale de_DE.UTF-8, which some
# number tests run under, when it is missing (localedef; with sudo when not root). It is never
# fatal: when the locale cannot be made, one line on stderr says those tests are skipped.
set -euo pipefail
comma_locale=false
case "${1:-}" in
"") ;;
--comma-locale) comma_locale=true ;;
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
    # a VNC server on the virtual display, to see and click the client there (README)
    x11vnc
    # the stand-in lobby's phrase voices are encoded to mp3 at build time
    lame
    python3
    # the HTTP tests make a throwaway certificate for their TLS server
    openssl
    # the number tests also run under a locale that writes decimals with a comma
    locales
    # the program folder's rule reads the access lists of the folders and files it holds
    libacl1-dev
    # whether the X display answers is asked of the X library the window toolkit connects with
    libxcb1-dev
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
# The comma locale of the number tests: made once, only for the tests; a failure only skips
# them.
if $comma_locale && ! locale -a 2>/dev/null | grep -qx 'de_DE\.utf8'; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo -n"
    # localedef's status also counts warnings; whether the locale is there afterwards decides.
    $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
    if ! locale -a 2>/dev/null | grep -qx 'de_DE\.utf8'; then
        echo "no comma locale: those tests are skipped" >&2
    fi
fi
