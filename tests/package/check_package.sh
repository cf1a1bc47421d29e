#!/bin/sh
# Builds the Debian package, unpacks it into a temporary root, validates what it ships and plays
# level 1 with the installed copy, started from elsewhere.
#   check_package.sh BUILD_DIR SCENARIO
set -eu
build=$1 scenario=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/mindloom-package.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
fail() { echo "package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/mindloom_*.deb) || fail "no package was made"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libcurl4 \
           fonts-noto-core fonts-noto-color-emoji; do
    case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done
dpkg -x "$deb" "$work/root"
root=$work/root/usr
desktop-file-validate "$root"/share/applications/*.desktop || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root"/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2; fail "the metainfo is not valid"; }
for size in 48 64 128 256 512; do
    [ -s "$root/share/icons/hicolor/${size}x$size/apps/mindloom.png" ] || fail "no ${size}px icon"
done
[ -x "$root/bin/mindloom" ] || fail "no program in bin/"

# The installed copy finds its own assets, whatever the working folder and the build tree.
cd /
env -u MINDLOOM_ASSETS "$root/bin/mindloom" --headless --seed 7 --data-dir "$work/data" --scenario "$scenario" ||
    fail "the installed game did not win level 1"
