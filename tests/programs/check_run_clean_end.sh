#!/usr/bin/env bash
# A whole run of run.sh with the real client, lobby and server, ended cleanly: by "quit" typed
# into the lobby (status 0), by Ctrl+C (SIGINT to every process of the run, as a terminal sends
# it: status 130, as a shell's interrupted command), by Ctrl+\ (SIGQUIT likewise: status 131)
# or by SIGTERM to the script alone (status 143: the script hands it on to the lobby, which
# stops its client).
# Afterwards the port is free, the window folder (made here, with two folders missing above it,
# all closed to others) holds only the client's lock file "ravolt.lock", and the build folder
# holds only what the run keeps: the server's log (once a hand was dealt) and the one kept
# before it, its lock file and the base folder "run". The build is a stand-in (cmake does
# nothing; the programs are the built ones).
#   check_run_clean_end.sh RUN_SH RAVOLT RAVOLT_LOBBY RAVOLT_SERVER
script=$1
check="run.sh ended cleanly"
source "$(dirname "$0")/run_fixture.sh"

mkdir -p "$work/bin" "$work/build/peers" "$work/build/src/app"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/bin/cmake"
ln -s "$2" "$work/build/src/app/ravolt"
ln -s "$3" "$work/build/peers/ravolt-lobby"
ln -s "$4" "$work/build/peers/ravolt-server"
windows=$work/windows/deeper/w
export PATH="$work/bin:$PATH" RAVOLT_BUILD=$work/build RAVOLT_WINDOW_DIR=$windows
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
logged_in() { [ "$(grep -c '^received 771 ' "$work/out")" -ge 2 ]; }
run=""
finish() {
    if [ -n "$run" ]; then kill -KILL -- "-$run" 2>/dev/null || true; fi
    cleanup
}
trap finish EXIT

for end in quit ctrl-c ctrl-backslash term; do
    check="run.sh ended by $end"
    port=$(free_port)
    mkfifo "$work/input"
    # A process group of its own, as a terminal's foreground job, with SIGINT and SIGQUIT as a
    # terminal's job has them (a shell's background job ignores them); its input stays open.
    RAVOLT_PORT=$port python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
signal.signal(signal.SIGQUIT, signal.SIG_DFL)
os.setsid()
os.execvp(sys.argv[1], sys.argv[1:])
' bash "$script" <"$work/input" >"$work/out" 2>"$work/err" &
    run=$!
    exec 7>"$work/input"
    until_true "the client did not log in" logged_in
    case $end in
    quit) echo quit >&7 ;;
    ctrl-c) kill -INT -- "-$run" ;;
    ctrl-backslash) kill -QUIT -- "-$run" ;;
    term) kill -TERM "$run" ;;
    esac
    rc=0
    wait "$run" || rc=$?
    run=""
    exec 7>&-
    rm "$work/input"
    expected=0
    [ "$end" = ctrl-c ] && expected=130
    [ "$end" = term ] && expected=143
    [ "$end" = ctrl-backslash ] && expected=131
    [ "$rc" -eq "$expected" ] || fail "status $rc, not $expected"
    answers "$port" && fail "the server still holds the port"
    [ "$(ls -A "$windows")" = "ravolt.lock" ] || fail "the window folder holds: $(ls -A "$windows")"
    for folder in "$work/windows" "$work/windows/deeper" "$windows"; do
        [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is not closed to others"
    done
    kept=$(cd "$work/build" && ls -A | grep -v '^peers$\|^src$' | tr '\n' ' ')
    # The log once the first hand was dealt, and the one it kept once there was one before.
    [ "$kept" = "ravolt-server.log.lock run " ] ||
        [ "$kept" = "ravolt-server.log ravolt-server.log.lock run " ] ||
        [ "$kept" = "ravolt-server.log ravolt-server.log.1 ravolt-server.log.lock run " ] ||
        fail "the build folder holds: $kept"
done
