#!/bin/sh
# Builds the record tool with Mono and writes the reference records the tests compare against.
#   tools/nrbf/make-fixtures.sh [OUT_DIR]      (default: tests/storage/fixtures)
# The tool itself stays usable afterwards:  mono "$BUILD/Assembly-CSharp.exe" read FILE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/tests/storage/fixtures}
build=${BUILD:-$root/build/tools/nrbf}
mkdir -p "$build" "$out"
# The assembly name is part of every record, so it must be exactly this.
mcs -nologo -warnaserror -out:"$build/Assembly-CSharp.exe" "$here/RecordTool.cs"
mono "$build/Assembly-CSharp.exe" write "$out"
for f in "$out"/*.dat; do
    echo "== $(basename "$f")"
    mono "$build/Assembly-CSharp.exe" read "$f"
done
