#!/usr/bin/env bash
# Adds deb-src entries for the machine's own Debian suites, so `apt-get source` can fetch the
# libraries the browser version is built from. Run as root; does nothing when they are there.
set -euo pipefail
list=/etc/apt/sources.list.d/mindloom-src.sources
if apt-get source --print-uris -qq zlib/bookworm 2>/dev/null | grep -q '\.dsc'; then
    exit 0
fi
out=
# deb822 files: copy each Debian stanza with its type changed to deb-src.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list" ] || continue
    out+=$(awk 'BEGIN { RS=""; ORS="\n\n" }
        /Types:[^\n]*deb/ && /URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")
    out+=$'\n\n'
done
# One-line lists.
if [ -f /etc/apt/sources.list ]; then
    while read -r type rest; do
        [ "$type" = deb ] && [[ $rest == *debian* ]] && out+="deb-src $rest"$'\n'
    done </etc/apt/sources.list
fi
if [ -z "${out//[$'\n ']/}" ]; then
    echo "no Debian entry in the apt sources to add deb-src for" >&2
    exit 1
fi
# One-line entries cannot go into a .sources file.
if [[ $out == deb-src\ * ]]; then
    list=/etc/apt/sources.list.d/mindloom-src.list
fi
printf '%s\n' "$out" >"$list"
apt-get update -qq
