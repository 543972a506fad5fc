#!/usr/bin/env bash
# Two runs of run.sh, one after the other: the second keeps the first run's server log beside
# its own (".1"), says so in its first line, and a third replaces that one generation. A run
# that stops before its game starts (the client's login went out) changes neither log and
# leaves no log of its own: its lobby stopped before starting the client, its client ended
# before its login, or it was ended by a signal. The build, the server and the lobby are
# stand-ins here: cmake does nothing, the server passes every check and, started, writes a line
# naming its run into its log and waits; the lobby says it started the client and that the
# client's login went out, and ends, or does what $LOBBY_DOES says.
set -euo pipefail
source "$(dirname "$0")/../support/waits.sh"
script=$1
work=$(mktemp -d /tmp/ravolt-run-log-XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/build/peers"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
cat >"$work/build/peers/ravolt-server" <<'EOF'
#!/usr/bin/env bash
log=""
while [ $# -gt 0 ]; do
    [ "$1" = "--check" ] && exit 0
    [ "$1" = "--log" ] && log=$2
    shift
done
echo "table start seed=$RUN_MARK" >"$log"
exec sleep 30
EOF
cat >"$work/build/peers/ravolt-lobby" <<'STANDIN'
#!/usr/bin/env bash
for arg; do [ "$arg" = --check ] && exit 0; done
case ${LOBBY_DOES:-} in
stop) echo "ravolt-lobby: the window folder cannot be made" >&2; exit 2 ;;
end-early) echo "started client 1: ravolt"; echo "client ended with code 1"; exit 1 ;;
wait) echo "started client 1: ravolt"; exec sleep 30 ;;
esac
echo "started client 1: ravolt"
echo "received 771 0 0 WM_HALL_LOGIN"
STANDIN
chmod +x "$work/bin/cmake" "$work/build/peers/ravolt-server" "$work/build/peers/ravolt-lobby"

# Nothing of the user's own game, which may be running beside the tests in the default
# folders: the variables run.sh reads are this check's own.
unset RAVOLT_SERVER_LOG RAVOLT_SERVER_SCRIPT RAVOLT_SEED RAVOLT_TURN_SECONDS RAVOLT_HOME
export RAVOLT_WINDOW_DIR=$work/windows
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
fail() {
    echo "run log: $1" >&2
    cat "$work/out" >&2
    exit 1
}
run() {  # MARK [STATUS]
    local rc=0
    RUN_MARK=$1 PATH="$work/bin:$PATH" RAVOLT_PORT=$port RAVOLT_BUILD=$work/build \
        QT_QPA_PLATFORM=offscreen bash "$script" >"$work/out" 2>&1 </dev/null || rc=$?
    [ "$rc" -eq "${2:-0}" ] || fail "run $1: status $rc, not ${2:-0}"
}
log=$work/build/ravolt-server.log

run first
[ "$(cat "$log")" = "table start seed=first" ] || fail "the first run's log is not there"
[ ! -e "$log.1" ] || fail "a previous log without a previous run"
grep -q "previous" "$work/out" && fail "the first run names a previous log"

run second
[ "$(cat "$log")" = "table start seed=second" ] || fail "the second run's log is not there"
[ "$(cat "$log.1")" = "table start seed=first" ] || fail "the first run's log is not kept"
grep -qF "(the previous run's then moves to $log.1)" "$work/out" || fail "the run does not name the kept log"

# Runs that stop before their game starts: the lobby stops, the client ends before its login.
for row in "stop 2" "end-early 1"; do
    read -r does status <<<"$row"
    LOBBY_DOES=$does run "$does" "$status"
    [ "$(cat "$log")" = "table start seed=second" ] || fail "$does: the log changed"
    [ "$(cat "$log.1")" = "table start seed=first" ] || fail "$does: the kept log changed"
    [ ! -e "$log.new" ] || fail "$does: the run's own log was left"
done
# And one ended by SIGTERM before the client's login (sent to the script alone, which ends its
# lobby: a Ctrl+C reaches all of the run's processes).
LOBBY_DOES=wait RUN_MARK=ended PATH="$work/bin:$PATH" RAVOLT_PORT=$port RAVOLT_BUILD=$work/build \
    QT_QPA_PLATFORM=offscreen bash "$script" >"$work/out" 2>&1 </dev/null &
ended=$!
wait_for grep -q "^started client" "$work/out" ||
    fail "ended by SIGTERM: the lobby did not start its client"
kill -TERM "$ended"
rc=0
wait "$ended" || rc=$?
[ "$rc" -eq 143 ] || fail "ended by SIGTERM: status $rc, not 143"
[ "$(cat "$log")" = "table start seed=second" ] || fail "ended by SIGTERM: the log changed"
[ "$(cat "$log.1")" = "table start seed=first" ] || fail "ended by SIGTERM: the kept log changed"
[ ! -e "$log.new" ] || fail "ended by SIGTERM: the run's own log was left"

run third
[ "$(cat "$log")" = "table start seed=third" ] || fail "the third run's log is not there"
[ "$(cat "$log.1")" = "table start seed=second" ] || fail "the kept log is not the second run's"
[ "$(find "$work/build" -maxdepth 1 -name 'ravolt-server.log*' ! -name '*.lock' | wc -l)" -eq 2 ] ||
    fail "more than one generation kept"
