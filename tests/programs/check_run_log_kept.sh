#!/usr/bin/env bash
# Runs of run.sh one after the other, with the real server playing a table script: the server
# moves the logs when it deals the first hand, the previous run's log kept beside the new one
# (".1", named in the run's first line) and a third run replacing that one generation. A run
# that stops before the first hand changes neither log and leaves no log of its own: its lobby
# stopped before starting the client, its client ended before its login, or it was ended by
# Ctrl+C (SIGINT to every process of the run) or SIGTERM to the script alone after the login.
# The lobby's output comes to run.sh's as the lobby wrote it: its standard output and standard
# error lines keep their order in one file.
# The build and the lobby are stand-ins: cmake does nothing; the lobby, as its client would,
# logs in as account $RUN_MARK, says "received 771" once the login is answered, and then is
# ready for the first hand and ends once it is dealt, or does what $LOBBY_DOES says.
#   check_run_log_kept.sh RUN_SH RAVOLT_SERVER
script=$1
check="run log"
source "$(dirname "$0")/run_fixture.sh"

mkdir -p "$work/bin" "$work/build/peers"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/bin/cmake"
ln -s "$2" "$work/build/peers/ravolt-server"
# Seated, then the deal once the client is ready: a client that never says so is never dealt.
printf '0ms seat\n0ms await-ready\n0ms deal\n' >"$work/table.txt"
cat >"$work/build/peers/ravolt-lobby" <<'STANDIN'
#!/usr/bin/env python3
import os, signal, socket, sys, time
# Ended by SIGINT and SIGTERM, as the lobby is (a shell's background job ignores SIGINT).
signal.signal(signal.SIGINT, signal.SIG_DFL)
args = sys.argv[1:]
if "--check" in args:
    sys.exit(0)
does = os.environ.get("LOBBY_DOES", "")
if does == "stop":
    print("ravolt-lobby: the window folder cannot be made", file=sys.stderr)
    sys.exit(2)
print("started client 1: ravolt", flush=True)
if does == "end-early":
    print("client ended with code 1", flush=True)
    sys.exit(1)
server = socket.create_connection(("127.0.0.1", int(args[args.index("--port") + 1])))
def frame(command, **at):
    f = bytearray(272)
    f[3] = command
    for index, value in at.items():
        f[int(index[1:])] = value
    return bytes(f)
def received():
    got = b""
    while len(got) < 272:
        part = server.recv(272 - len(got))
        if not part:
            sys.exit(3)
        got += part
    return got
mark = os.environ["RUN_MARK"].encode()
server.sendall(frame(18, b14=1)[:16] + mark + bytes(256 - len(mark)))
received()
print("received 771 0 0 WM_HALL_LOGIN", flush=True)
if does == "wait":
    time.sleep(600)
if does == "interleave":
    for n in range(12):
        print("out", n, flush=True)
        print("err", n, file=sys.stderr, flush=True)
server.sendall(frame(16, b15=1))
while received()[3] != 1:
    pass
print("dealt", flush=True)
STANDIN
chmod +x "$work/build/peers/ravolt-lobby"
export RAVOLT_SERVER_SCRIPT=$work/table.txt QT_QPA_PLATFORM=offscreen PATH="$work/bin:$PATH"
log=$work/build/ravolt-server.log
# The account whose login a log holds: the run that wrote it.
run_of() { sed -n 's/^recv client=1 cmd=18 .* account=//p' "$1"; }
ended() { ! kill -0 "$run" 2>/dev/null; }
run=""
finish() {
    if [ -n "$run" ]; then kill -KILL -- "-$run" 2>/dev/null || true; fi
    cleanup
}
trap finish EXIT

# run MARK [STATUS [SIGNAL]]: one run, in a process group of its own as a terminal's foreground
# job (SIGINT as such a job has it), its output and errors in one file; with SIGNAL, sent once
# the login is answered: INT to every process of the run (Ctrl+C), TERM to the script alone.
run() {
    local rc=0
    check="run $1${3:+ ended by SIG$3}"
    RUN_MARK=$1 python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execvp(sys.argv[1], sys.argv[1:])
' bash "$script" >"$work/out" 2>&1 </dev/null &
    run=$!
    : >"$work/err"
    case ${3:-} in
    INT | TERM)
        until_true "the login was not answered" grep -q "^received 771 " "$work/out"
        if [ "$3" = INT ]; then kill -INT -- "-$run"; else kill -TERM "$run"; fi
        ;;
    esac
    wait "$run" || rc=$?
    run=""
    [ "$rc" -eq "${2:-0}" ] || fail "status $rc, not ${2:-0}"
    [ ! -e "$log.new" ] || fail "the run's own log was left"
}
# kept LOG KEPT: the runs whose logs the log and the kept log are.
kept() {
    [ "$(run_of "$log")" = "$1" ] || fail "the log is not the $1 run's: $(run_of "$log")"
    [ "$(run_of "$log.1" 2>/dev/null)" = "$2" ] || fail "the kept log is not the ${2:-no} run's"
}

run first
kept first ""
grep -q "previous" "$work/out" && fail "the first run names a previous log"

run second
kept second first
grep -qF "(the previous run's then moves to $log.1)" "$work/out" || fail "the run does not name the kept log"

# Runs that stop before the first hand: the lobby stops, the client ends before its login, or
# the run is ended after the login.
while read -r does status signal; do
    LOBBY_DOES=$does run "$does" "$status" "$signal"
    kept second first
done <<'ROWS'
stop 2
end-early 1
wait 130 INT
wait 143 TERM
ROWS

# The lobby's lines in the order it wrote them, its errors among its output.
LOBBY_DOES=interleave run third
kept third second
expected=$(for n in $(seq 0 11); do printf 'out %s\nerr %s\n' "$n" "$n"; done)
[ "$(grep -E '^(out|err) [0-9]+$' "$work/out")" = "$expected" ] ||
    fail "the lobby's lines are not in the order it wrote them"
[ "$(find "$work/build" -maxdepth 1 -name 'ravolt-server.log*' ! -name '*.lock' | wc -l)" -eq 2 ] ||
    fail "more than one generation kept"
