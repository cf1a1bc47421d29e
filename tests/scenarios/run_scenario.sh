#!/bin/sh
# Runs scenarios against the game in one fresh data folder, removed afterwards.
#   run_scenario.sh GAME SEED "SEED ARGS" "GAME ARGS" SCENARIO [SCENARIO...]
# SEED writes the starting record and preferences (none when SEED ARGS is empty); each further
# scenario is a new start of the game on the same data, as a player reopening it.
set -u
game=$1 seed=$2 seed_args=$3 game_args=$4
shift 4
dir=$(mktemp -d "${TMPDIR:-/tmp}/mindloom-scenario.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT INT TERM
if [ -n "$seed_args" ]; then
    # shellcheck disable=SC2086 # the arguments are words on purpose
    "$seed" "$dir" $seed_args || exit 1
fi
for scenario in "$@"; do
    # shellcheck disable=SC2086
    "$game" --headless --seed 7 --data-dir "$dir" $game_args --scenario "$scenario" || exit $?
done
