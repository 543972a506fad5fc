# Sourced by the checks of run.sh: a work folder removed at the end, another run (one process
# holding a port on loopback and the lock on its server log, as a run's server does), a
# failure that shows what run.sh printed ($work/out, $work/err), and the ports and waits of
# the checks that start real programs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/waits.sh"
work=$(mktemp -d /tmp/ravolt-run-check-XXXXXX)
other=""
cleanup() {
    [ -n "$other" ] && kill "$other" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# start_other_run LOG: the other run, its process in $other and its port in $other_port.
start_other_run() {
    mkdir -p "$(dirname "$1")"
    python3 -c '
import fcntl, socket, sys, time
lock = open(sys.argv[1] + ".lock", "a")
fcntl.flock(lock, fcntl.LOCK_EX)
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
print(s.getsockname()[1], flush=True)
time.sleep(600)  # as long as a check may last; ended by the check
' "$1" >"$work/other-port" &
    other=$!
    wait_for test -s "$work/other-port" || { echo "the other run did not start" >&2; exit 1; }
    other_port=$(cat "$work/other-port")
}

end_other_run() {
    kill "$other"
    wait "$other" 2>/dev/null || true
    other=""
}

# fail WHAT: the check fails, saying what and showing run.sh's output.
fail() {
    echo "$check: $1" >&2
    echo "stdout:" >&2
    cat "$work/out" >&2
    echo "stderr:" >&2
    cat "$work/err" >&2
    exit 1
}

# A free port on loopback.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Nothing of the user's own game, which may be running beside the tests on the default port
# 4000 in the default folders: every variable run.sh and the programs read is this check's
# own, its folders in $work and its port a free one (a check sets others where it needs them).
unset RAVOLT_SERVER_LOG RAVOLT_SERVER_SCRIPT RAVOLT_SEED RAVOLT_TURN_SECONDS RAVOLT_HOME \
    RAVOLT_WINDOW_PROC RAVOLT_PASSWORD RAVOLT_PROXY_PASSWORD
RAVOLT_PORT=$(free_port)
export RAVOLT_PORT RAVOLT_BUILD=$work/build RAVOLT_WINDOW_DIR=$work/windows

# answers PORT: whether something accepts connections there.
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# until_true WHAT COMMAND...: polls the command (wait_for); fails saying WHAT when it never
# holds.
until_true() {
    local what=$1
    shift
    wait_for "$@" || fail "$what"
}
