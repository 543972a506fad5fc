#!/usr/bin/env bash
# run.sh on a free port while another run goes on (it holds its port, its server log and the
# log's lock): it stops once the server's check finds the log's lock held, before the lobby's
# check or the server starts, and the other run's log and the one kept before it stay as they
# are. Once no other run goes on, a wrong lobby option stops it before the log moves or the
# server starts, with the lobby's line saying which option: an unknown one, a wrong value, a
# missing value or a props plug-in that is not there or is no library. So does a wrong server
# option; neither makes the log's lock file or folder when they are not there yet. A variable
# that becomes an option (RAVOLT_PORT, RAVOLT_SEED, ...) with a value it does not take stops it
# before anything is built, with a line naming the variable, its value and what it takes, on
# one line even when the value holds a line break: a port the lobby would refuse (more than 6
# characters), digits of other scripts under a locale whose ranges take them, a log name that
# can never be a log (a folder, a name ending in "/", a pipe) or one in a folder that is not
# there. The server's check refuses, with its one line, a link at the log's name and a log
# folder the client's rule refuses on the way to it (another user's folder, link or access
# list, a sticky or open folder above it; another user's links at the log's names there are
# not followed), and takes what that rule takes (an access list with only a mask, a group
# whose one member is the player); a relative path in a variable is taken from where run.sh
# was started. A run its lobby stops once the server has started leaves the logs and the base
# folder as they are. The lobby is the real one (its --check), and so is the server's check;
# the build and the started server are stand-ins: cmake does nothing, the server notes that it
# started.
#   check_run_options.sh RUN_SH RAVOLT_LOBBY RAVOLT_SERVER
script=$1
check="run.sh"
source "$(dirname "$0")/run_fixture.sh"

mkdir -p "$work/bin" "$work/build/peers" "$work/build/src/app"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\nexit 0\n' >"$work/build/src/app/ravolt"
chmod +x "$work/build/src/app/ravolt"
# The real server through a link in $work: its own path, which may hold a quote or a $, is
# never written into the stand-in's text.
ln -s "$3" "$work/real-server"
cat >"$work/build/peers/ravolt-server" <<EOF
#!/bin/sh
for arg; do [ "\$arg" = --check ] && exec "$work/real-server" "\$@"; done
echo started >"$work/started"
exec sleep 30
EOF
chmod +x "$work/bin/cmake" "$work/build/peers/ravolt-server"
ln -s "$2" "$work/build/peers/ravolt-lobby"
log=$work/build/ravolt-server.log
start_other_run "$log"
printf 'the other run'"'"'s log\n' >"$log"
printf 'the run before it\n' >"$log.1"

# One run on a free port: the status and the line (a pattern) expected, then its arguments;
# the variables in `vars` (NAME=VALUE) are set for it, and it is started through `runner`.
vars=()
runner=()
run() {
    local status=$1 line=$2
    shift 2
    local before after port rc=0
    before=$(cd "$work/build" && find . -printf '%p %s %T@\n' | sort)
    port=$(free_port)
    PATH="$work/bin:$PATH" RAVOLT_PORT=$port RAVOLT_BUILD=$work/build QT_QPA_PLATFORM=offscreen \
        env "${vars[@]}" "${runner[@]}" bash "$script" "$@" >"$work/out" 2>"$work/err" </dev/null || rc=$?
    set -- "${vars[@]}" "$@"
    [ "$rc" -eq "$status" ] || fail "$*: status $rc, not $status"
    [ ! -s "$work/out" ] || fail "$*: it printed on standard output"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$*: not one line on standard error"
    grep -qE "$line" "$work/err" || fail "$*: the line does not match \"$line\""
    [ ! -e "$work/started" ] || fail "$*: the server was started"
    after=$(cd "$work/build" && find . -printf '%p %s %T@\n' | sort)
    [ "$before" = "$after" ] || fail "$*: the build folder changed: $after"
    [ "$(cat "$log")" = "the other run's log" ] || fail "$*: the log changed"
    [ "$(cat "$log.1")" = "the run before it" ] || fail "$*: the kept log changed"
}

taken="^ravolt-server: the log $log is written by another server still going \\(it holds $log.lock\\): end it, or choose another log\$"
run 1 "$taken" --bogus
run 1 "$taken" --account bob

end_other_run
run 2 '^ravolt-lobby: unknown option --bogus \(try --help\)$' --bogus
run 2 '^ravolt-lobby: bad number for --site: x: it takes a whole number from 0 to 32767 \(try --help\)$' \
    --account bob --site x
run 2 '^ravolt-server: .*--bogus' --server-option --bogus
# A value is checked too, and a missing one is never taken from the next word.
run 2 '^ravolt-lobby: missing value for --props \(try --help\)$' --props
run 2 '^ravolt-lobby: --props nosuch: No such file' --props nosuch
run 2 '^ravolt-lobby: --props .*check_run_options.sh: the system'"'"'s loader cannot load it through /proc/self/fd/' \
    --props "$0"

# A variable that becomes an option: a value it does not take is named, with the variable and
# what it takes, before anything is built (the ranges are the peers'); the ends of the ranges
# pass the server's check, which then refuses only the script beside its table.
port_takes="the stand-in server's port takes a whole number from 1 to 65535 of at most 6 digits"
seconds_take="the stand-in table's countdown \(seconds\) takes a whole number from 1 to 99"
seed_takes="the stand-in table's shuffle takes a whole number from 0 to 4294967295"
log_takes="it takes the file the server's frame log goes to, or - for this terminal"
mkfifo "$work/fifo"
while IFS='|' read -r variable line; do
    vars=("$variable")
    run 2 "^run.sh: $variable: $line\$"
done <<ROWS
RAVOLT_PORT=abc|$port_takes
RAVOLT_PORT=0|$port_takes
RAVOLT_PORT=65536|$port_takes
RAVOLT_TURN_SECONDS=120|$seconds_take
RAVOLT_TURN_SECONDS=abc|$seconds_take
RAVOLT_TURN_SECONDS=0|$seconds_take
RAVOLT_TURN_SECONDS=-5|$seconds_take
RAVOLT_SEED=abc|$seed_takes
RAVOLT_SEED=4294967296|$seed_takes
RAVOLT_SEED=99999999999999999999|$seed_takes
RAVOLT_SERVER_SCRIPT=nosuch|not a file to read: it takes a table script for the stand-in server .*, or none
RAVOLT_PORT=$(printf %07d "$(free_port)")|$port_takes
RAVOLT_SERVER_LOG=$work|a folder: $log_takes
RAVOLT_SERVER_LOG=newdir/|a folder's name: $log_takes
RAVOLT_SERVER_LOG=$work/fifo|a pipe: $log_takes
RAVOLT_SERVER_LOG=$work/none/dir/x.log|its folder $work/none/dir is not there \(run.sh makes none for the log\): $log_takes
ROWS
[ ! -e "$work/none" ] || fail "a folder was made for the log"
# A log folder another user owns or can write is refused before anything is built, as logrotate
# refuses one: sticky as /tmp, written by a group that is not the player's own, or another
# user's. As root the last two are made here; as another user only the first can be.
mkdir -p "$work/shared/sticky" "$work/shared/group" "$work/shared/theirs"
chmod 1777 "$work/shared/sticky"
chmod 0775 "$work/shared/group"
shared_folders=sticky
if [ "$(id -u)" -eq 0 ]; then
    chgrp nogroup "$work/shared/group"
    chown 5001 "$work/shared/theirs"
    shared_folders="sticky group theirs"
else
    echo "$check: a folder of another group's or user's is not checked: it needs root to be made"
fi
# A folder of the player's own group whose access list lets uid 5001 write (set as setfacl
# would, without needing it): the group's bits show the list's mask.
mkdir -p "$work/shared/listed"
chmod 0770 "$work/shared/listed"
python3 -c '
import os, struct, sys
undefined = 0xFFFFFFFF
entries = [(1, 7, undefined), (2, 7, 5001), (4, 0, undefined), (0x10, 7, undefined), (0x20, 0, undefined)]
os.setxattr(sys.argv[1], "system.posix_acl_access",
            struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *e) for e in entries))
' "$work/shared/listed" 2>/dev/null && shared_folders="$shared_folders listed" ||
    echo "$check: a folder with an access list is not checked: this file system keeps none"
kept_only=": a log is kept only in a folder nobody but you or root can change\$"
for folder in $shared_folders; do
    vars=("RAVOLT_SERVER_LOG=$work/shared/$folder/x.log")
    run 2 "^ravolt-server: the log $work/shared/$folder/x.log is in $work/shared/$folder, which (is|belongs) .*$kept_only"
done
# Another user's links at the log's names in a sticky folder: the run is refused before it opens
# or makes anything through them, and the player's log there stays.
if [ "$(id -u)" -eq 0 ]; then
    chmod 0711 "$work"
    chmod 0755 "$work/shared"
    shared=$work/shared/sticky
    echo "the player's log" >"$shared/x.log"
    echo "the player's file" >"$work/target"
    for planted in "x.log.new $work/target" "x.log.1 $work/target" "x.log.lock $work/made"; do
        read -r name target <<<"$planted"
        setpriv --reuid=5001 --regid=5001 --clear-groups ln -s "$target" "$shared/$name"
    done
    vars=("RAVOLT_SERVER_LOG=$shared/x.log")
    run 2 "^ravolt-server: the log $shared/x.log is in $shared, which is writable by other users$kept_only"
    [ ! -e "$work/made" ] || fail "the lock was made through another user's link"
    [ "$(cat "$work/target")" = "the player's file" ] || fail "a file was written through a link"
    [ "$(cat "$shared/x.log")" = "the player's log" ] || fail "the player's log changed"
else
    echo "$check: another user's links in a shared log folder are not checked: it needs root"
fi
# The log's folder is held to the client's rule on the whole way to it, links followed as its
# walk follows them: a folder of the player's below another user's open folder, or reached
# through another user's link in a sticky folder, is refused. A link at the log's name (as
# /dev/stdout is one) is refused too, and neither moved nor written through.
echo "the player's file" >"$work/linked-target"
ln -s "$work/linked-target" "$work/linked.log"
vars=("RAVOLT_SERVER_LOG=$work/linked.log")
run 2 "^ravolt-server: the log $work/linked.log is a link: a log is never written through one, nor moved"
{ [ -L "$work/linked.log" ] && [ "$(cat "$work/linked-target")" = "the player's file" ]; } ||
    fail "the link at the log's name or its target changed"
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$work/shared/open/mine" "$work/reached"
    chmod 0777 "$work/shared/open"
    chown 5001:5001 "$work/shared/open"
    vars=("RAVOLT_SERVER_LOG=$work/shared/open/mine/x.log")
    run 2 "^ravolt-server: the log $work/shared/open/mine/x.log is in $work/shared/open/mine, which cannot be used: $work/shared/open belongs to another user \\(uid 5001\\)$kept_only"
    setpriv --reuid=5001 --regid=5001 --clear-groups ln -s "$work/reached" "$work/shared/sticky/their-link"
    vars=("RAVOLT_SERVER_LOG=$work/shared/sticky/their-link/x.log")
    run 2 "^ravolt-server: the log $work/shared/sticky/their-link/x.log is in $work/shared/sticky/their-link, which cannot be used: $work/shared/sticky/their-link .*$kept_only"
    [ -z "$(ls -A "$work/reached")" ] || fail "a file was made through another user's link"
else
    echo "$check: log folders below another user's folder or link are not checked: it needs root"
fi
# What the client takes, the log's folder is taken in: a folder of the player's whose access list
# has only a mask (the group's bits then show the mask's write, the group itself having none),
# and a folder a group may write whose one listed member is the player (as root, in a mount
# namespace of this check's own whose group database lists such a group). The run goes on to
# the lobby's check.
lobby_refuses='^ravolt-lobby: unknown option --bogus \(try --help\)$'
mkdir -m 0755 "$work/masked"
if python3 -c '
import os, struct, sys
undefined = 0xFFFFFFFF
entries = [(1, 7, undefined), (4, 5, undefined), (0x10, 7, undefined), (0x20, 5, undefined)]
os.setxattr(sys.argv[1], "system.posix_acl_access",
            struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *e) for e in entries))
' "$work/masked" 2>/dev/null; then
    vars=("RAVOLT_SERVER_LOG=$work/masked/x.log")
    run 2 "$lobby_refuses" --bogus
else
    echo "$check: a log folder with an access list is not checked: this file system keeps none"
fi
group_of_one=""
if [ "$(id -u)" -eq 0 ]; then
    for gid in $(seq 4343 5343); do
        if ! getent group "$gid" >/dev/null && ! awk -F: -v g="$gid" '$4 == g { found = 1 } END { exit !found }' /etc/passwd; then
            group_of_one=$gid
            break
        fi
    done
fi
bind_group=(unshare -m --propagation private sh -c 'mount --bind "$0" /etc/group && exec "$@"' "$work/group")
if [ -n "$group_of_one" ] && cp /etc/group "$work/group" &&
    echo "ravolt-check:x:$group_of_one:$(id -un)" >>"$work/group" &&
    "${bind_group[@]}" true 2>/dev/null; then
    mkdir "$work/grouped"
    chgrp "$group_of_one" "$work/grouped"
    chmod 0775 "$work/grouped"
    vars=("RAVOLT_SERVER_LOG=$work/grouped/x.log")
    runner=("${bind_group[@]}")
    run 2 "$lobby_refuses" --bogus
    runner=()
else
    echo "$check: a log folder of a group whose one member is the player is not checked: it needs root and a mount namespace"
fi
vars=()
# A relative path in a variable is taken from where run.sh was started, as an option's is.
mkdir -p "$work/start/here"
: >"$work/start/win"
vars=(RAVOLT_SERVER_LOG=here)
(cd "$work/start" && run 2 "^run.sh: RAVOLT_SERVER_LOG=here: a folder: $log_takes\$") || exit 1
vars=(RAVOLT_WINDOW_DIR=win)
(cd "$work/start" && run 2 "^ravolt-lobby: the window folder $work/start/win .*RAVOLT_WINDOW_DIR") ||
    exit 1
# A line break in a value is shown quoted: the line stays one line.
vars=("RAVOLT_SEED=12
3")
run 2 "^run.sh: RAVOLT_SEED=\\\$'12\\\\n3': $seed_takes\$"
vars=("RAVOLT_SERVER_LOG=$work/a
b/x.log")
run 2 "^run.sh: RAVOLT_SERVER_LOG=\\\$'$work/a\\\\nb/x.log': its folder .*: $log_takes\$"
# Digits of other scripts are no digits, in a locale whose ranges take them too.
if locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
    for digits in ٥١٢٣ １２３ ²; do
        vars=(LC_ALL=de_DE.UTF-8 "RAVOLT_PORT=$digits")
        run 2 "^run.sh: RAVOLT_PORT=$digits: $port_takes\$"
    done
else
    echo "$check: the Arabic-Indic, full-width and superscript digits are not checked: no locale de_DE.UTF-8 (scripts/install-deps.sh --comma-locale makes it)"
fi
# The helps give the same ranges: run.sh's for its variables, the server's and the lobby's for
# their options.
help=$(bash "$script" --help)
for part in "RAVOLT_PORT        the server's port, 1-65535" "RAVOLT_SEED        the stand-in table's shuffles, 0-4294967295" \
    "RAVOLT_TURN_SECONDS  the stand-in table's countdowns in seconds, 1-99"; do
    grep -qF "$part" <<<"$help" || fail "run.sh --help does not say \"$part\""
done
help=$("$3" --help)
for part in "--port 0-65535" "--seed 0-4294967295" "--turn-seconds 1-99 (default 15)"; do
    grep -qF -- "$part" <<<"$help" || fail "ravolt-server --help does not say \"$part\""
done
grep -qF -- "--port 1-65535 (default 4000)" <<<"$("$2" --help)" ||
    fail "ravolt-lobby --help does not give --port's range"
for edges in "RAVOLT_TURN_SECONDS=99 RAVOLT_SEED=4294967295" "RAVOLT_TURN_SECONDS=1 RAVOLT_SEED=0" \
    "RAVOLT_TURN_SECONDS=015 RAVOLT_SEED=0000000000004294967295" "RAVOLT_PORT=$(printf %06d "$(free_port)")"; do
    read -r -a vars <<<"$edges"
    run 2 "^ravolt-server: --table and --script exclude each other$" \
        --server-option --script --server-option "$0"
done
vars=()

# A log whose lock file is not there yet: a run its checks stop makes neither the lock file nor
# the log's folder.
fresh=$work/fresh/ravolt-server.log
for option in --bogus --server-option; do
    rc=0
    PATH="$work/bin:$PATH" RAVOLT_SERVER_LOG=$fresh RAVOLT_BUILD=$work/build \
        RAVOLT_PORT="$(free_port)" RAVOLT_WINDOW_DIR=$work/windows QT_QPA_PLATFORM=offscreen \
        bash "$script" "$option" --bogus >"$work/out" 2>"$work/err" </dev/null || rc=$?
    [ "$rc" -eq 2 ] || fail "$option --bogus with a new log: status $rc, not 2"
    [ ! -e "$work/fresh" ] || fail "$option --bogus with a new log made $(find "$work/fresh")"
done

# A run its lobby stops once the server has started leaves the logs as they are, and no log of
# its own: as root the lobby's check finds that the window folder /proc/nope could be made, and
# only the lobby itself then finds it cannot. The base folder stays as it is too.
check="run.sh with RAVOLT_WINDOW_DIR=/proc/nope"
mkdir -p "$work/build/run/ravolt"
echo "the last game's" >"$work/build/run/ravolt/chat.ini"
base_before=$(cd "$work/build/run" && find . -printf '%p %s %T@\n' | sort)
rc=0
PATH="$work/bin:$PATH" RAVOLT_BUILD=$work/build RAVOLT_PORT="$(free_port)" \
    RAVOLT_WINDOW_DIR=/proc/nope QT_QPA_PLATFORM=offscreen \
    bash "$script" >"$work/out" 2>"$work/err" </dev/null || rc=$?
[ "$rc" -eq 2 ] || fail "status $rc, not 2"
grep -q '^ravolt-lobby: the window folder /proc/nope .*RAVOLT_WINDOW_DIR' "$work/err" ||
    fail "the lobby's line does not name the window folder"
[ "$(cat "$log")" = "the other run's log" ] || fail "the log changed"
[ "$(cat "$log.1")" = "the run before it" ] || fail "the kept log changed"
[ ! -e "$log.new" ] || fail "the run's own log was left"
[ "$base_before" = "$(cd "$work/build/run" && find . -printf '%p %s %T@\n' | sort)" ] ||
    fail "the base folder changed"
