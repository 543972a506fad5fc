#!/usr/bin/env bash
# Installs what is missing, builds the client and the stand-in peers, and starts them: the
# stand-in game server on loopback, then the stand-in lobby, which starts the client.
#
#   scripts/run.sh [--match FILE] [--prizes] [--server-option OPTION]... [LOBBY OPTIONS]
#
# --match FILE plays a match script after the login (peers/server/scripts/match.txt),
# --prizes keeps the server's prize desk, --server-option passes one more word to the server
# (ravolt-server --help lists them); the other options go to the lobby, each with its value
# (ravolt-lobby --help lists them): --account NAME, --props FILE puts a props plug-in into
# the client's folder and lets the table settle each hand for it ("sample": the one the
# build makes), --caption TEXT, --base DIR, ... A relative FILE or DIR is taken from where
# run.sh was started, and so is a relative path in a variable below. The exit status is the client's (0 after quit); Ctrl+C (SIGINT), SIGTERM,
# SIGHUP or Ctrl+\ (SIGQUIT) ends the lobby and its client, and the run with 130, 143, 129 or
# 131, as a shell's command ended by that signal.
#
# A run stops at once, touching nothing, when another run holds its port, or when a variable
# below has a value it does not take (one line names the variable, its value and what it takes;
# a value holding a line break is shown quoted, $'...'). Runs build one at a time into a build
# folder: a second run waits for the first one's build, saying so ("Another run is building in
# ..."); a signal ends the wait and the run. After the build, the server checks every server
# option, its script and the server log (its name, its folder, and its lock: a log another run
# still writes), and the lobby every lobby option and its value, the display the client opens
# its window on (one that does not answer), and the lobby window's caption in the window folder
# (ravolt-server --check, then ravolt-lobby --check), before anything
# starts: a wrong one stops the run with one line saying which, and what chooses another. The previous run's log and the one kept before it stay as they are until
# the server deals the first hand: a run that stops before (the lobby cannot open its window,
# the client ends at once, Ctrl+C after the login, ...) leaves them so, and the base folder too
# when the lobby had not opened its window. The lobby's output comes to this terminal
# straight, as the lobby writes it.
#
# The server this run starts ends when the run's lobby ends, however the run itself ended
# (even killed): nothing is left holding the port or the log.
#
#   RAVOLT_PORT        the server's port, 1-65535 in at most 6 digits (default 4000)
#   RAVOLT_BUILD       the build folder (default build)
#   RAVOLT_SERVER_LOG  where the server's frame log goes (default ravolt-server.log in the
#                      build folder; "-" for this terminal): a file of the player's in a
#                      folder that is there (run.sh makes none for it), or a character device
#                      (/dev/null) written as it is; never a link (not /dev/stdout: "-" is
#                      this terminal), a folder, a pipe or a socket. The folder, and every
#                      folder on the way to it, can be changed by nobody but the player or
#                      root, as the client's program folder (a link on the way is followed
#                      only when it is the player's or root's, or stands in such a folder; a
#                      shared folder such as /tmp is refused, as logrotate does, and a folder
#                      of the player's below it is taken). The server writes it as <log>.new
#                      until it deals the first hand (a script that deals none: its first
#                      frame after the login; no table: the login's answer); then that
#                      becomes the log, and the previous run's log is kept beside it, with
#                      ".1" added to its name: its line "table start seed=N" names the seed
#                      that deals the same hands again (RAVOLT_SEED).
#                      A server that ends before removes <log>.new; a <log>.new an earlier
#                      server left (its move failed) is kept as <log>.new.N, and said. No name
#                      there is opened or moved through a link. The run's server holds the lock
#                      file beside it (".lock") while it writes it; the empty lock file stays.
#   RAVOLT_SERVER_SCRIPT  a table script for the server instead of its table of stand-in
#                      players (the format is in peers/server/README.md; "none": no table)
#   RAVOLT_SEED        the stand-in table's shuffles, 0-4294967295 (default: new ones each
#                      run)
#   RAVOLT_TURN_SECONDS  the stand-in table's countdowns in seconds, 1-99 (default 15)
#   RAVOLT_WINDOW_DIR  the window folder, where the lobby's and the client's windows are
#                      found by caption (default $XDG_RUNTIME_DIR/ravolt-windows, or
#                      /tmp/ravolt-windows-<uid> without XDG_RUNTIME_DIR), made closed to
#                      others when missing, with the folders missing above it; one client
#                      runs in each, so a second run at once needs another
#
# The lobby's base folder is <build>/run, kept from run to run (the pictures downloaded, the
# rules, the sounds), and the client's program folder <build>/run/ravolt (its settings, the
# stake), unless --base or RAVOLT_HOME names others (a RAVOLT_HOME that is not there is made,
# closed to others, with the folders missing above it). The hand history there holds only the
# current table's hands: leaving the table deletes it, and each run counts from hand 1.
set -euo pipefail
caller_dir=$PWD
cd "$(dirname "$0")/.."

show_help() {
    sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
}

# A relative path in a variable is taken from where run.sh was started, as an option's is;
# "-" (the terminal) stays as it is.
from_start() {
    case "$1" in
    "" | - | /*) echo "$1" ;;
    *) echo "$caller_dir/$1" ;;
    esac
}
for name in RAVOLT_BUILD RAVOLT_WINDOW_DIR RAVOLT_HOME; do
    if [ -n "${!name:-}" ]; then
        export "$name=$(from_start "${!name}")"
    fi
done

# A relative path is taken from where run.sh was started, when it names a file there.
from_caller() {
    if [ -n "$1" ] && [ "${1#/}" = "$1" ] && [ -e "$caller_dir/$1" ]; then
        echo "$caller_dir/$1"
    else
        echo "$1"
    fi
}

# Every option but --prizes takes one value, the lobby's as well (ravolt-lobby --help): they
# are taken in pairs, so that no option is ever taken for the value of the one before it. An
# option left without a value goes to the lobby, whose check refuses it.
server_extra=()
lobby_args=()
base_given=""
props=""
while [ $# -gt 0 ]; do
    case "$1" in
    -h | --help)
        show_help
        exit 0
        ;;
    --prizes)
        server_extra+=(--prizes)
        shift
        ;;
    --check)
        echo "run.sh: --check is the lobby's own; run.sh checks every option before it starts anything" >&2
        exit 2
        ;;
    --*)
        if [ $# -lt 2 ]; then
            case "$1" in
            --match | --server-option)
                echo "run.sh: $1 needs a value" >&2
                exit 2
                ;;
            esac
            # The lobby's check says which of its options has no value.
            lobby_args+=("$1")
            shift
            continue
        fi
        case "$1" in
        --match) server_extra+=(--match "$(from_caller "$2")") ;;
        --server-option) server_extra+=("$2") ;;
        --props)
            props=$2
            [ "$props" = sample ] || props=$(from_caller "$props")
            lobby_args+=(--props "$props")
            ;;
        --client | --sounds | --pictures) lobby_args+=("$1" "$(from_caller "$2")") ;;
        --base)
            case "$2" in
            /* | "") base_given=$2 ;;
            *) base_given=$caller_dir/$2 ;;
            esac
            lobby_args+=(--base "$base_given")
            ;;
        *) lobby_args+=("$1" "$2") ;;
        esac
        shift 2
        ;;
    *)
        # Not an option: the lobby's check refuses it, after the build.
        lobby_args+=("$1")
        shift
        ;;
    esac
done

# The client is a desktop program: without a display it cannot open its window. The virtual
# screen is as large as the window needs (xvfb-run's own is 640x480x8).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo 'run.sh: no display (DISPLAY is not set); run it on a desktop, or without one: scripts/install-deps.sh && xvfb-run -a -s "-screen 0 1280x1024x24" scripts/run.sh' >&2
    exit 1
fi

# The variables that become the peers' options are checked here, before anything is built, with
# a line naming the variable, its value and what it takes (the ranges are the peers' own). The
# digits are named one by one: a range such as 0-9 takes other scripts' digits too in some
# locales (de_DE.UTF-8 among them), which neither bash's arithmetic nor the peers read.
whole_number_in() {  # VALUE LOW HIGH [MOST_CHARACTERS]
    local digits
    [[ $1 =~ ^[0123456789]+$ ]] || return 1
    [ -z "${4:-}" ] || [ "${#1}" -le "$4" ] || return 1
    digits=${1#"${1%%[!0]*}"}
    [ "${#digits}" -le 10 ] || return 1
    [ "$((10#${digits:-0}))" -ge "$2" ] && [ "$((10#${digits:-0}))" -le "$3" ]
}
# A value as a refusal line shows it: as it is, or quoted as the shell quotes it ($'...') when
# it holds a line break or another control character, so that the line stays one line.
shown() {
    if [[ $1 == *[[:cntrl:]]* ]]; then
        printf '%q' "$1"
    else
        printf '%s' "$1"
    fi
}
check_number() {  # NAME LOW HIGH WHAT [MOST_CHARACTERS]
    local value=${!1:-} most=""
    [ -z "${5:-}" ] || most=" of at most $5 digits"
    if [ -n "$value" ] && ! whole_number_in "$value" "$2" "$3" "${5:-}"; then
        echo "run.sh: $1=$(shown "$value"): $4 takes a whole number from $2 to $3$most" >&2
        exit 2
    fi
}
# The port goes to the lobby as well, which reads at most 6 characters.
check_number RAVOLT_PORT 1 65535 "the stand-in server's port" 6
check_number RAVOLT_TURN_SECONDS 1 99 "the stand-in table's countdown (seconds)"
check_number RAVOLT_SEED 0 4294967295 "the stand-in table's shuffle"
if [ -n "${RAVOLT_SERVER_SCRIPT:-}" ] && [ "$RAVOLT_SERVER_SCRIPT" != none ]; then
    script_file=$(from_caller "$RAVOLT_SERVER_SCRIPT")
    if [ ! -f "$script_file" ] || [ ! -r "$script_file" ]; then
        echo "run.sh: RAVOLT_SERVER_SCRIPT=$(shown "$RAVOLT_SERVER_SCRIPT"): not a file to read: it takes a table script for the stand-in server (peers/server/README.md), or none" >&2
        exit 2
    fi
fi
# The server's log is a file (or a character device such as /dev/null, written as it is), in a
# folder that is there: run.sh makes no folder for it. A folder's name, a pipe, a socket or a
# disk can never be one.
if [ -n "${RAVOLT_SERVER_LOG:-}" ] && [ "$RAVOLT_SERVER_LOG" != - ]; then
    given_log=$(from_start "$RAVOLT_SERVER_LOG")
    log_folder=${given_log%/*}
    wrong=""
    case $RAVOLT_SERVER_LOG in
    */ | */. | */.. | . | ..) wrong="a folder's name" ;;
    esac
    if [ -n "$wrong" ]; then
        :
    elif [ -d "$given_log" ]; then
        wrong="a folder"
    elif [ -p "$given_log" ]; then
        wrong="a pipe"
    elif [ -S "$given_log" ]; then
        wrong="a socket"
    elif [ -b "$given_log" ]; then
        wrong="a disk"
    elif [ -e "$given_log" ] && [ ! -f "$given_log" ] && [ ! -c "$given_log" ]; then
        wrong="not a file"
    elif [ ! -d "${log_folder:-/}" ]; then
        wrong="its folder $(shown "${log_folder:-/}") is not there (run.sh makes none for the log)"
    elif [ ! -c "$given_log" ] && { [ ! -w "${log_folder:-/}" ] || [ ! -x "${log_folder:-/}" ]; }; then
        wrong="its folder $(shown "${log_folder:-/}") cannot be written"
    fi
    if [ -n "$wrong" ]; then
        echo "run.sh: RAVOLT_SERVER_LOG=$(shown "$RAVOLT_SERVER_LOG"): $wrong: it takes the file the server's frame log goes to, or - for this terminal" >&2
        exit 2
    fi
fi

build=${RAVOLT_BUILD:-build}
port=${RAVOLT_PORT:-4000}
# A run already using the port: nothing is touched (its log least of all).
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "run.sh: port $port is taken (another run?): end that run, or set RAVOLT_PORT to a free port" >&2
    exit 1
fi

# Named in full, as they are wherever run.sh was started from.
in_full() {
    case "$1" in
    - | /*) echo "$1" ;;
    *) echo "$PWD/$1" ;;
    esac
}
# A build folder whose path CMake cannot take stops the run here, with one line.
scripts/buildable_folder.sh run.sh "the build folder (RAVOLT_BUILD chooses another)" \
    "$(in_full "$build")"
# So does a base folder holding a "$": the lobby hands it to the client as a field of the
# client's start line, whose fields a "$" ends.
if [ -z "$base_given" ] && [[ $(in_full "$build") == *'$'* ]]; then
    echo "run.sh: the lobby's base folder $(shown "$(in_full "$build/run")") holds a \$, which the client's start line cannot carry: set RAVOLT_BUILD, or --base, to a folder without one" >&2
    exit 2
fi
if [ -n "${RAVOLT_SERVER_LOG:-}" ]; then
    log=$(from_start "$RAVOLT_SERVER_LOG")
else
    log=$(in_full "$build/ravolt-server.log")
fi
# The server log's folder is judged, and the log's lock taken, by the server itself, once it is
# built (--check, and then its start): the folder and every folder on the way to it are held to
# the rule the client holds its program folder to, and the server makes and moves the names
# beside the log (<log>.new, <log>.1, <log>.lock) in the folder it checked, through its
# descriptor. A file (or no file yet) is kept from run to run (--keep-last-log); a character
# device (/dev/null) or this terminal is written as it is.
keep_last=""
if [ "$log" != "-" ] && [ ! -c "$log" ]; then
    keep_last=yes
fi

script=${RAVOLT_SERVER_SCRIPT:-}
if [ -n "$script" ] && [ "$script" != "none" ]; then
    script=$(from_caller "$script")
fi
# The server moves the logs itself (--keep-last-log): it writes <log>.new, which becomes the
# log once it deals the first hand, the previous run's log moving to <log>.1; a server that ends
# before removes <log>.new, and the logs stay as they were, whatever stops the run. A character
# device (/dev/null) or this terminal is written as it is.
server_args=(--port "$port" "${server_extra[@]}" --log "$log")
if [ -n "$keep_last" ]; then
    server_args+=(--keep-last-log)
fi
if [ -z "$script" ]; then
    # The table of stand-in players: its finished hands show in this terminal.
    server_args+=(--table)
    if [ -n "${RAVOLT_SEED:-}" ]; then
        server_args+=(--seed "$RAVOLT_SEED")
    fi
    if [ -n "${RAVOLT_TURN_SECONDS:-}" ]; then
        server_args+=(--turn-seconds "$RAVOLT_TURN_SECONDS")
    fi
    # With a props plug-in for the client (the lobby's --props) the table settles each hand
    # for it.
    if [ -n "$props" ]; then
        server_args+=(--props)
    fi
elif [ "$script" != "none" ]; then
    server_args+=(--script "$script")
fi
# The server checks its options, its scripts and its log (the log's name, its folder and its
# lock) once it is built, before the lobby's check: a wrong one, or a log another run still
# writes, stops the run there with the server's line.
server_check() {
    "$build/peers/ravolt-server" "${server_args[@]}" --check || exit $?
}

# One run at a time installs and builds into a build folder: a run that finds another doing it
# (two first runs at once, say) waits for it, then finds everything there. The lock is on the
# build folder itself, so nothing is left behind for it, and it is let go once the build is done.
# The wait is a child's, which this script waits for: SIGINT, SIGTERM, SIGHUP or SIGQUIT sent to
# the script alone ends the wait and the run (130, 143, 129, 131), nothing built. (Not a command
# in the foreground: bash leaves a SIGINT to such a command, and goes on once it returns.)
mkdir -p "$build"
exec {building}<"$build"
if ! flock -n "$building"; then
    # The wait is this script's only background job by then. It is found in the job table, not
    # in $!, for a signal can come between the fork and the line that would note $!.
    stop_waiting() {  # STATUS
        local waiting
        waiting=$(jobs -p)
        if [ -n "$waiting" ]; then
            kill $waiting 2>/dev/null || true
            wait $waiting 2>/dev/null || true
        fi
        exit "$1"
    }
    trap 'stop_waiting 130' INT
    trap 'stop_waiting 143' TERM
    trap 'stop_waiting 129' HUP
    trap 'stop_waiting 131' QUIT
    echo "Another run is building in $build: this one waits for it."
    flock "$building" &
    wait $!
    trap - INT TERM HUP QUIT
fi
scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the run starts: the launcher and the client, the lobby (with its sounds, goods
# pictures and the sample plug-in) and the server; scripts/test.sh builds the rest.
cmake --build "$build" -j "$(nproc)" --target ravolt ravolt-client ravolt-lobby ravolt-server \
    ravolt_sounds ravolt_goods_pictures ravolt_sample_props
exec {building}<&-
server_check

# The base folder and the program folder in it last from run to run.
base=$(in_full "$build/run")
lobby=("$build/peers/ravolt-lobby" --client "$build/src/app/ravolt" --server 127.0.0.1
    --port "$port" --base "$base" "${lobby_args[@]}")
# The lobby checks its options, the files they name and its caption before the log moves or
# the server starts: a wrong one stops the run here, with the lobby's line saying which.
# --check comes first, so that no option can take it for its value.
"${lobby[0]}" --check "${lobby[@]:1}" || exit $?

# The server ends once nobody holds the write end of a pipe that only this script and the
# lobby hold (the lobby's client does not inherit it): it goes with the lobby, however this
# script ends, even killed.
pipe_dir=$(mktemp -d "${TMPDIR:-/tmp}/ravolt-run-XXXXXX")
mkfifo "$pipe_dir/pipe"
exec {hold}<>"$pipe_dir/pipe" {watch}<"$pipe_dir/pipe"
rm -rf "$pipe_dir"
server_args+=(--until-closed "$watch")

played="The stand-in server logs"
starts="its game starts"
if [ -z "$script" ]; then
    played="The stand-in server plays its table; it logs"
    starts="it deals the first hand"
fi
if [ "$log" = "-" ]; then
    echo "$played to this terminal."
elif [ -n "$keep_last" ]; then
    kept=""
    if [ -f "$log" ]; then
        kept=" (the previous run's then moves to $log.1)"
    fi
    echo "$played to $log.new, which becomes $log once $starts$kept"
else
    echo "$played to $log"
fi
"$build/peers/ravolt-server" "${server_args[@]}" {hold}>&- &
server=$!
exec {watch}<&-
# The server goes with the script, and with it its hold on the log's lock; the status stays
# the script's. Ended by SIGTERM before its first hand, it leaves the logs as they were.
stop_server() {
    local status=$?
    kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
    exit "$status"
}
trap stop_server EXIT
# A script it cannot read stops the server at once, with its line above.
sleep 0.3
if ! kill -0 "$server" 2>/dev/null; then
    echo "run.sh: the stand-in server did not start (see above)" >&2
    exit 1
fi

# The lobby and the client do not hold the log's lock. The lobby runs in the background of this
# script (with this script's input, and the terminal's Ctrl+C reaching it as before) so that a
# signal to the script alone is handed on at once: SIGINT (Ctrl+C), SIGTERM, SIGHUP and SIGQUIT
# (Ctrl+\, handed on as SIGTERM: a background lobby ignores SIGQUIT, and so does its client)
# end the lobby, which stops its client, and the script then ends with the status a shell gives
# a command ended by that signal (130, 143, 129, 131), never 0; otherwise with the lobby's
# status, which is its client's (0 after quit).
ended_by=0
lobby_pid=""
on_signal() {  # NUMBER, and the signal handed on to the lobby
    ended_by=$((128 + $1))
    if [ -n "$lobby_pid" ]; then
        kill "-$2" "$lobby_pid" 2>/dev/null || true
    fi
}
trap 'on_signal 2 INT' INT
trap 'on_signal 15 TERM' TERM
trap 'on_signal 1 HUP' HUP
trap 'on_signal 3 TERM' QUIT
"${lobby[@]}" 9>&- 0<&0 &
lobby_pid=$!
if [ "$ended_by" -ne 0 ]; then
    kill -TERM "$lobby_pid" 2>/dev/null || true  # a signal that came just before it started
fi
# A trapped signal ends the wait early; the lobby is waited for until it has ended.
while kill -0 "$lobby_pid" 2>/dev/null; do
    wait "$lobby_pid" 2>/dev/null || true
done
status=0
wait "$lobby_pid" 2>/dev/null || status=$?
if [ "$ended_by" -ne 0 ]; then
    status=$ended_by
fi
exit "$status"
