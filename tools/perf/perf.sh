#!/usr/bin/env bash
# Runs the perf driver (arguments passed on). Without a display it starts Xvfb, installing Debian's
# xvfb the way ./play installs the game's packages, and stops it afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    if ! command -v Xvfb >/dev/null 2>&1; then
        # shellcheck source=../setup.sh
        source "$here/../setup.sh"
        mindloom_install xvfb
    fi
    # A free display number: the first without a lock file.
    n=90
    while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    export DISPLAY=":$n" MINDLOOM_PERF_XVFB=1
fi
"$@"
