#!/usr/bin/env bash
# Builds the fuzzing harnesses (clang, libFuzzer, ASan and UBSan) into build-fuzz/ and runs them.
#   tools/fuzz.sh            each harness once over its committed corpus (./check does this)
#   tools/fuzz.sh SECONDS    each harness for SECONDS; new inputs go to build-fuzz/corpus/<name>/,
#                            crashes to build-fuzz/crash-<name>-*
# A crash found is a test case: minimise it and commit it to tests/fuzz/corpus/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-0}
if [ ! -f build-fuzz/CMakeCache.txt ]; then
    cmake --preset fuzz >/dev/null
fi
cmake --build build-fuzz --target fuzzers -j "$(nproc 2>/dev/null || echo 2)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for corpus in tests/fuzz/corpus/*/; do
    name=$(basename "$corpus")
    bin=build-fuzz/tests/fuzz/fuzz_$name
    if [ "$seconds" -gt 0 ]; then
        work=build-fuzz/corpus/$name
        mkdir -p "$work"
        echo "== fuzz_$name for ${seconds}s"
        "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="build-fuzz/crash-$name-" "$work" "$corpus" 2>&1 | tail -n 12 || status=1
    else
        # Given files rather than a folder, libFuzzer runs each one whole, exactly once.
        if ! out=$("$bin" "$corpus"* 2>&1); then
            echo "$out" >&2
            echo "fuzz_$name: an input of $corpus fails" >&2
            status=1
        else
            echo "fuzz_$name: $(ls "$corpus" | wc -l) inputs pass"
        fi
    fi
done
exit $status
