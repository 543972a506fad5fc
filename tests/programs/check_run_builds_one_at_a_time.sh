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
# What the build folder holds afterwards: the logs are elsewhere, so only the base folder the
# runs use (no lock file of the build is left behind).
[ "$(cd "$work/build" && ls -A | grep -v '^peers$' | tr '\n' ' ')" = "run " ] ||
    fail "the build folder holds: $(ls -A "$work/build")"
