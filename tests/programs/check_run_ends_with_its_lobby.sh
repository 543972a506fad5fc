#!/usr/bin/env bash
# A run whose script is killed (SIGKILL, no trap runs) leaves no server once its lobby ends:
# the game goes on while the lobby lives, and then the port and the log's lock are free. While
# it goes on, a second run on a port and a log of its own but in the same window folder stops
# before it starts its server or copies the sounds into the base folder, with one line naming
# RAVOLT_WINDOW_DIR. The lobby and the server are the real ones; the build is a stand-in (cmake
# does nothing) and so is the client, which waits until it is ended.
#   check_run_ends_with_its_lobby.sh RUN_SH RAVOLT_LOBBY RAVOLT_SERVER
script=$1
check="run.sh ended by SIGKILL"
source "$(dirname "$0")/run_fixture.sh"

mkdir -p "$work/bin" "$work/build/peers" "$work/build/src/app"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho $$ >"%s/client-pid"\nexec sleep 600\n' "$work" >"$work/build/src/app/ravolt"
chmod +x "$work/bin/cmake" "$work/build/src/app/ravolt"
ln -s "$2" "$work/build/peers/ravolt-lobby"
ln -s "$3" "$work/build/peers/ravolt-server"
export PATH="$work/bin:$PATH" RAVOLT_BUILD=$work/build RAVOLT_WINDOW_DIR=$work/windows
export QT_QPA_PLATFORM=offscreen
port=$(free_port)
run=""
# A failed check ends what it started: the client (and with it the lobby and the server).
finish() {
    if [ -s "$work/client-pid" ]; then kill "$(cat "$work/client-pid")" 2>/dev/null || true; fi
    if [ -n "$run" ]; then kill -KILL "$run" 2>/dev/null || true; fi
    cleanup
}
trap finish EXIT

RAVOLT_PORT=$port bash "$script" >"$work/out" 2>"$work/err" </dev/null &
run=$!
until_true "the client did not start" test -s "$work/client-pid"
until_true "the server does not answer" answers "$port"
client=$(cat "$work/client-pid")

# The second run: its own port and log, the same window folder and base folder.
sounds_before=$(cd "$work/build/run" && find . -printf '%p %s %T@\n' | sort)
port2=$(free_port)
rc=0
RAVOLT_PORT=$port2 RAVOLT_SERVER_LOG=$work/second.log bash "$script" \
    >"$work/out2" 2>"$work/err2" </dev/null || rc=$?
[ "$rc" -eq 1 ] || fail "the second run: status $rc, not 1: $(cat "$work/err2")"
[ ! -s "$work/out2" ] || fail "the second run printed: $(cat "$work/out2")"
[ "$(wc -l <"$work/err2")" -eq 1 ] || fail "the second run: not one line: $(cat "$work/err2")"
grep -q "^ravolt-lobby: another lobby .*$work/windows: .*RAVOLT_WINDOW_DIR" "$work/err2" ||
    fail "the second run's line: $(cat "$work/err2")"
[ ! -e "$work/second.log" ] || fail "the second run wrote its log"
answers "$port2" && fail "the second run started a server"
[ "$sounds_before" = "$(cd "$work/build/run" && find . -printf '%p %s %T@\n' | sort)" ] ||
    fail "the second run changed the base folder"

kill -KILL "$run"
wait "$run" 2>/dev/null || true
run=""
# The lobby goes on, and with it the game.
kill -0 "$client" || fail "the client ended with the script"
answers "$port" || fail "the server ended while the lobby goes on"
lock_free() { flock -n "$work/build/ravolt-server.log.lock" true; }
lock_free && fail "the log's lock was let go while the server goes on"

# The lobby ends with its client; the server goes with it.
kill "$client"
server_gone() { ! answers "$port" && lock_free; }
until_true "the server still holds the port or the log's lock" server_gone
grep -q "until-closed any more: the server ends" "$work/out" ||
    fail "the server did not say why it ended"
