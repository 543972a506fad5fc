#!/usr/bin/env bash
# Two runs of run.sh, one after the other: the second keeps the first run's server log beside
# its own (".1"), says so in its first line, and a third replaces that one generation. The
# build, the server and the lobby are stand-ins here: cmake does nothing, the server passes
# every check and, started, writes a line naming its run into its log and waits, the lobby
# ends at once.
set -euo pipefail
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
printf '#!/bin/sh\nexit 0\n' >"$work/build/peers/ravolt-lobby"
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
run() {
    RUN_MARK=$1 PATH="$work/bin:$PATH" RAVOLT_PORT=$port RAVOLT_BUILD=$work/build \
        QT_QPA_PLATFORM=offscreen bash "$script" >"$work/out" 2>&1 </dev/null ||
        fail "run $1 failed"
}
log=$work/build/ravolt-server.log

run first
[ "$(cat "$log")" = "table start seed=first" ] || fail "the first run's log is not there"
[ ! -e "$log.1" ] || fail "a previous log without a previous run"
grep -q "previous" "$work/out" && fail "the first run names a previous log"

run second
[ "$(cat "$log")" = "table start seed=second" ] || fail "the second run's log is not there"
[ "$(cat "$log.1")" = "table start seed=first" ] || fail "the first run's log is not kept"
grep -qF "(the previous run's: $log.1)" "$work/out" || fail "the run does not name the kept log"

run third
[ "$(cat "$log")" = "table start seed=third" ] || fail "the third run's log is not there"
[ "$(cat "$log.1")" = "table start seed=second" ] || fail "the kept log is not the second run's"
[ "$(find "$work/build" -maxdepth 1 -name 'ravolt-server.log*' ! -name '*.lock' | wc -l)" -eq 2 ] ||
    fail "more than one generation kept"
