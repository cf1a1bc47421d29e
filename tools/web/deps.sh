#!/usr/bin/env bash
# Builds the libraries the browser version links, from Debian's own source packages, static, into a
# prefix kept between runs. The prefix is named by the source versions, the compiler's version and
# this script, so it is rebuilt only when one of them changes. Prints the prefix on stdout.
#
#   tools/web/deps.sh            # build when missing, print the prefix
#   MINDLOOM_WEB_CACHE=DIR ...   # where prefixes are kept (default ~/.cache/mindloom/web)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${MINDLOOM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mindloom/web}
# The security suite's copies of zlib and libpng are missing on some mirrors: ask for bookworm's.
sources=(zlib/bookworm libpng1.6/bookworm freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer
         box2d nlohmann-json3)
log() { echo "web deps: $*" >&2; }

# A Node.js from outside Debian does not see Debian's acorn, which emcc's optimiser needs.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

versions=()
for s in "${sources[@]}"; do
    dsc=$(apt-get source --print-uris -qq "$s" 2>/dev/null | grep -o "'[^']*\.dsc'" | head -1 | tr -d "'")
    if [ -z "$dsc" ]; then
        log "no source package for $s (is there a deb-src entry? tools/web/sources.sh adds one)"
        exit 1
    fi
    versions+=("$(basename "$dsc")")
done
key=$( { printf '%s\n' "${versions[@]}"; emcc --version 2>/dev/null | sed -n 1p; cat "$0"; } | sha256sum | cut -c1-16)
prefix=$cache/$key/prefix
if [ -f "$cache/$key/done" ]; then
    echo "$prefix"
    exit 0
fi

log "building into $prefix (${versions[*]})"
work=$cache/$key/src
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
for s in "${sources[@]}"; do
    # One fetch per package: a failed download would stop the extraction of the others.
    apt-get source -qq --download-only "$s" >>"$work/fetch.log" 2>&1 ||
        { log "cannot fetch $s"; tail -5 "$work/fetch.log" >&2; exit 1; }
done
for d in *.dsc; do
    dpkg-source -x --no-check "$d" >/dev/null 2>&1 || { log "cannot unpack $d"; exit 1; }
done
src() { find "$work" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

jobs=$(nproc 2>/dev/null || echo 2)
# emcmake's own emulator flag is refused by Node 20, which breaks try_run.
emu="-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$emu"
        -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
cmake_build() { # name source-dir options...
    local name=$1 dir=$2
    shift 2
    log "$name"
    emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
        cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
        cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
        { log "$name failed; see $work/$name.log"; tail -20 "$work/$name.log" >&2; exit 1; }
}

log zlib
(cd "$(src zlib)" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" >"$work/zlib.log" 2>&1 &&
    emmake make -j "$jobs" install >>"$work/zlib.log" 2>&1) || { log "zlib failed"; exit 1; }
cmake_build libpng "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
cmake_build freetype "$(src freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"
# Shapes emoji sequences (ZWJ) into their one picture, as the desktop's SDL_ttf does.
cmake_build harfbuzz "$(src harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF
cmake_build sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_build sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
cmake_build sdl2_image "$(src libsdl2-image)" -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
cmake_build sdl2_mixer "$(src libsdl2-mixer)" -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_SAMPLES=OFF
cmake_build box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_build json "$(src nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON

rm -rf "$work"
# Prefixes of other versions stay: another checkout may be building against one of them.
touch "$cache/$key/done"
log "done"
echo "$prefix"
