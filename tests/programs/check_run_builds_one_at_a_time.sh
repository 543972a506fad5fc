#!/usr/bin/env bash
# Two runs of run.sh started at once into the same build folder (two first runs: no log and no
# lock file yet) build one at a time: the second waits for the first one's build, and both then
# go on. The build and the peers are stand-ins: cmake notes when it starts and ends, the lobby
# ends at once, the server waits until it is ended.
#   check_run_builds_one_at_a_time.sh RUN_SH
script=$1
check="two runs at once"
source "$(dirname "$0")/run_fixture.sh"

mkdir -p "$work/bin" "$work/build/peers"
# A build that takes a moment, and notes when another build was under way as it started.
cat >"$work/bin/cmake" <<STANDIN
#!/bin/sh
mkdir "$work/building" 2>/dev/null || echo "\$*" >>"$work/overlapped"
sleep 1
rmdir "$work/building" 2>/dev/null
echo "\$*" >>"$work/built"
exit 0
STANDIN
cat >"$work/build/peers/ravolt-server" <<'STANDIN'
#!/bin/sh
for arg; do [ "$arg" = --check ] && exit 0; done
exec sleep 30
STANDIN
printf '#!/bin/sh\nexit 0\n' >"$work/build/peers/ravolt-lobby"
chmod +x "$work/bin/cmake" "$work/build/peers/ravolt-server" "$work/build/peers/ravolt-lobby"

runs=()
for run in first second; do
    PATH="$work/bin:$PATH" RAVOLT_PORT=$(free_port) RAVOLT_SERVER_LOG=$work/$run.log \
        RAVOLT_WINDOW_DIR=$work/windows-$run QT_QPA_PLATFORM=offscreen \
        bash "$script" >"$work/out-$run" 2>&1 </dev/null &
    runs+=($!)
done
for i in 0 1; do
    rc=0
    wait "${runs[$i]}" || rc=$?
    [ "$rc" -eq 0 ] || { cp "$work/out-first" "$work/out"; cp "$work/out-second" "$work/err"; fail "a run ended with status $rc"; }
done
cp "$work/out-first" "$work/out"
cp "$work/out-second" "$work/err"
[ ! -e "$work/overlapped" ] || fail "a build started while another was under way: $(cat "$work/overlapped")"
[ "$(wc -l <"$work/built")" -eq 4 ] || fail "not two builds of two steps each: $(cat "$work/built")"
# What the build folder holds afterwards: nothing, the logs being elsewhere and the base folder
# the lobby's to make (no lock file of the build is left behind).
[ "$(cd "$work/build" && ls -A | grep -v '^peers$' | tr '\n' ' ')" = "" ] ||
    fail "the build folder holds: $(ls -A "$work/build")"

# A run waiting for another's build, sent SIGINT, SIGTERM or SIGHUP alone (not its process
# group), ends at once with the status a shell gives (130, 143, 129), builds nothing and leaves
# nothing waiting on the build folder. The other build is this check holding the folder's lock.
# Whether a child has ended (it is not there, or only its exit status is).
ended() {
    local state
    state=$(ps -o stat= -p "$1") || return 0
    [[ $state == Z* ]]
}
# A run left waiting (a check that failed) goes with the check.
waiting=""
finish() {
    if [ -n "$waiting" ]; then kill -KILL "$waiting" 2>/dev/null || true; fi
    cleanup
}
trap finish EXIT
exec {held}<"$work/build"
flock -n "$held" || fail "the build folder is locked"
rm -f "$work/built"
for row in "INT 130" "TERM 143" "HUP 129"; do
    read -r signal status <<<"$row"
    check="a run waiting for another's build, sent SIG$signal"
    : >"$work/out"  # no line of the run before
    # SIGINT as a terminal's job has it (a shell's background job ignores it).
    (
        exec {held}<&-
        exec env PATH="$work/bin:$PATH" RAVOLT_PORT="$(free_port)" \
            RAVOLT_SERVER_LOG="$work/waiting.log" RAVOLT_WINDOW_DIR="$work/windows-waiting" \
            QT_QPA_PLATFORM=offscreen python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.execvp(sys.argv[1], sys.argv[1:])
' bash "$script" >"$work/out" 2>"$work/err" </dev/null
    ) &
    waiting=$!
    until_true "the run does not wait" grep -q "^Another run is building in $work/build" "$work/out"
    kill "-$signal" "$waiting"
    until_true "the run did not end" ended "$waiting"
    rc=0
    wait "$waiting" 2>/dev/null || rc=$?
    [ "$rc" -eq "$status" ] || fail "status $rc, not $status"
    [ ! -e "$work/built" ] || fail "it built"
    # Every process but this one with the build folder open.
    find /proc/[0-9]*/fd -maxdepth 1 -lname "$work/build" {held}<&- >"$work/holders" 2>/dev/null || true
    grep -v "^/proc/$$/" "$work/holders" >"$work/others" || true
    [ ! -s "$work/others" ] || fail "still waiting on the build folder: $(cat "$work/others")"
done
exec {held}<&-
