#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build: first over its kept regression inputs, then for a while on a
# working corpus seeded from fuzz/seeds/<name>/ and the test fixtures.
# Usage: fuzz/run-fuzzers.sh BUILD_DIR SECONDS_EACH
set -euo pipefail
build=${1:?build folder}
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)

status=0
for fuzzer in "$build"/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    work="$build/corpus/$name"
    mkdir -p "$work" "$build/crashes/$name"
    if [ -d "$here/regressions/$name" ] && ls "$here/regressions/$name"/* >/dev/null 2>&1; then
        "$fuzzer" "$here/regressions/$name"/* >"$build/crashes/$name.regressions.log" 2>&1 ||
            { echo "$name: a kept regression input fails again (see $build/crashes/$name.regressions.log)"; status=1; continue; }
    fi
    seeds=()
    [ -d "$here/seeds/$name" ] && seeds+=("$here/seeds/$name")
    if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/crashes/$name/" "$work" "${seeds[@]}" >"$build/crashes/$name.log" 2>&1; then
        echo "$name: $(grep -E '^Done [0-9]+ runs' "$build/crashes/$name.log" || echo ran)"
    else
        echo "$name: FAILED; the input is in $build/crashes/$name/ (log: $build/crashes/$name.log)"
        tail -30 "$build/crashes/$name.log"
        status=1
    fi
done
exit $status
