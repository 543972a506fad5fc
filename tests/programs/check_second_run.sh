#!/usr/bin/env bash
# A second run.sh while a first one holds the port: it stops at once with one line naming
# RAVOLT_PORT, a failing status, and touches no file of the first run (its log least of all).
script=$1
check="second run"
source "$(dirname "$0")/run_fixture.sh"

# The first run: its port, and its log in the build folder.
log=$work/build/ravolt-server.log
start_other_run "$log"
printf 'the first run'"'"'s log\n' >"$log"
before=$(cd "$work/build" && find . -printf '%p %s %T@\n' | sort)

status=0
RAVOLT_PORT=$other_port RAVOLT_BUILD=$work/build QT_QPA_PLATFORM=offscreen \
    bash "$script" >"$work/out" 2>"$work/err" </dev/null || status=$?
[ "$status" -eq 1 ] || fail "status $status, not 1"
[ ! -s "$work/out" ] || fail "it printed on standard output"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line on standard error"
grep -q "port $other_port is taken" "$work/err" || fail "the line does not name the port"
grep -q "RAVOLT_PORT" "$work/err" || fail "the line does not name RAVOLT_PORT"
after=$(cd "$work/build" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the build folder changed: $after"
[ "$(cat "$log")" = "the first run's log" ] || fail "the log changed"
