#!/bin/sh
# The screenshots of the README and the metainfo, made by the game itself at phone size:
#   tools/screenshots/make.sh [BUILD_DIR]   writes docs/screenshots/{home,level,result}.png
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
out=$(pwd)/docs/screenshots
mkdir -p "$out"
for shot in home level result; do
    data=$(mktemp -d "${TMPDIR:-/tmp}/mindloom-shot.XXXXXX")
    # The result counts the IQ up only for a level won for the first time.
    level=12
    [ "$shot" = result ] && level=2
    "$build/tests/scenarios/scenario_seed" "$data" record.currentLevel=$level
    (cd "$out" && MINDLOOM_CONNECTIVITY_URL=http://127.0.0.1:9/ MINDLOOM_CLOCK_URL=http://127.0.0.1:9/ \
        SDL_AUDIODRIVER=dummy LC_ALL=C LANGUAGE= "$OLDPWD/$build/mindloom" --headless --size 540x960 --seed 7 \
        --data-dir "$data" --scenario "$OLDPWD/tools/screenshots/$shot.json" 2>/dev/null)
    rm -rf "$data"
done
ls -l "$out"
