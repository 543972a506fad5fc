#!/usr/bin/env bash
# A second run.sh while a first one holds the port: it stops at once with one line naming
# RAVOLT_PORT, a failing status, and touches no file of the first run (its log least of all).
set -euo pipefail
script=$1
work=$(mktemp -d /tmp/ravolt-second-run-XXXXXX)
listener=""
cleanup() {
    [ -n "$listener" ] && kill "$listener" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The first run: a listener on a free port, and its log in the build folder.
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
print(s.getsockname()[1], flush=True)
time.sleep(60)
' >"$work/port" &
listener=$!
for _ in $(seq 50); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
port=$(cat "$work/port")
mkdir "$work/build"
printf 'the first run'"'"'s log\n' >"$work/build/ravolt-server.log"
before=$(cd "$work/build" && find . -printf '%p %s %T@\n' | sort)

status=0
RAVOLT_PORT=$port RAVOLT_BUILD=$work/build QT_QPA_PLATFORM=offscreen \
    bash "$script" >"$work/out" 2>"$work/err" </dev/null || status=$?
fail() {
    echo "second run: $1" >&2
    echo "stdout:" >&2
    cat "$work/out" >&2
    echo "stderr:" >&2
    cat "$work/err" >&2
    exit 1
}
[ "$status" -eq 1 ] || fail "status $status, not 1"
[ ! -s "$work/out" ] || fail "it printed on standard output"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line on standard error"
grep -q "port $port is taken" "$work/err" || fail "the line does not name the port"
grep -q "RAVOLT_PORT" "$work/err" || fail "the line does not name RAVOLT_PORT"
after=$(cd "$work/build" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the build folder changed: $after"
[ "$(cat "$work/build/ravolt-server.log")" = "the first run's log" ] || fail "the log changed"
