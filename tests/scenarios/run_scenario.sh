#!/bin/sh
# Runs scenarios against the game in one fresh data folder, removed afterwards.
#   run_scenario.sh GAME SEED "SEED ARGS" "GAME ARGS" "SERVER [MODE]" SCENARIO [SCENARIO...]
# SEED writes the starting record and preferences (none when SEED ARGS is empty); each further
# scenario is a new start of the game on the same data, as a player reopening it. SERVER with a
# MODE starts a loopback service for the run and points the clock setting at it.
set -u
game=$1 seed=$2 seed_args=$3 game_args=$4 server_args=$5
shift 5
dir=$(mktemp -d "${TMPDIR:-/tmp}/mindloom-scenario.XXXXXX") || exit 1
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM
if [ -n "$seed_args" ]; then
    # shellcheck disable=SC2086 # the arguments are words on purpose
    "$seed" "$dir" $seed_args || exit 1
fi
case "$server_args" in
*" "*)
    mkfifo "$dir/server.in" || exit 1
    # shellcheck disable=SC2086
    $server_args <"$dir/server.in" >"$dir/server.port" &
    server_pid=$!
    exec 3>"$dir/server.in"
    tries=0
    while [ ! -s "$dir/server.port" ] && [ $tries -lt 500 ]; do
        sleep 0.01
        tries=$((tries + 1))
    done
    port=$(head -n 1 "$dir/server.port")
    [ -n "$port" ] || { echo "run_scenario.sh: the local service did not start" >&2; exit 1; }
    MINDLOOM_CLOCK_URL="http://127.0.0.1:$port/api/timezone/EST"
    export MINDLOOM_CLOCK_URL
    ;;
esac
for scenario in "$@"; do
    # shellcheck disable=SC2086
    "$game" --headless --seed 7 --data-dir "$dir" $game_args --scenario "$scenario" || exit $?
done
