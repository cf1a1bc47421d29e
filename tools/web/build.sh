#!/usr/bin/env bash
# Builds the browser version into build-web/ (index.html, mindloom.js, mindloom.wasm,
# mindloom.data) from the static libraries of tools/web/deps.sh. Prints the page's folder.
#
#   tools/web/build.sh                  # configure when needed, build
#   MINDLOOM_WEB_BUILD=DIR ...          # another build folder (default build-web)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${MINDLOOM_WEB_BUILD:-$root/build-web}
jobs=${MINDLOOM_JOBS:-8}
log() { echo "web build: $*" >&2; }

# A Node.js from outside Debian does not see Debian's acorn, which emcc's optimiser needs.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

prefix=$("$root/tools/web/deps.sh")
[ -d "$prefix" ] || { log "no library prefix from deps.sh"; exit 1; }

# A new prefix (other library versions) needs a new configuration.
if [ ! -f "$out/CMakeCache.txt" ] || ! grep -qxF "MINDLOOM_WEB_PREFIX:PATH=$prefix" "$out/CMakeCache.txt"; then
    log "configuring $out"
    rm -rf "$out/CMakeCache.txt" "$out/CMakeFiles"
    launcher=()
    # A rebuild after a fresh configure (a new prefix, a fresh checkout's cache) compiles little.
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
        -DMINDLOOM_WEB_PREFIX:PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >&2 ||
        { rm -f "$out/CMakeCache.txt"; log "configuring failed"; exit 1; } # what it found is not kept
fi
log "building"
cmake --build "$out" -j "$jobs" --target mindloom >&2
for f in index.html mindloom.js mindloom.wasm mindloom.data; do
    [ -s "$out/$f" ] || { log "missing $out/$f"; exit 1; }
done
echo "$out"
