# Sourced by the shell checks: how long a check waits for an outcome that must come, the bound
# of tests/support/waits.cmake (read from there), and the poll that waits for it.
outcome_wait_seconds=$(sed -n 's/^set(OUTCOME_WAIT_SECONDS \([0-9]*\))$/\1/p' \
    "$(dirname "${BASH_SOURCE[0]}")/waits.cmake")

# wait_for COMMAND...: runs the command every 0.2 s until it holds (status 0) or the bound has
# passed (status 1); it ends as soon as the command holds.
wait_for() {
    local end=$((SECONDS + outcome_wait_seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.2
    done
}
