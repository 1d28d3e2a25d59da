#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the main build, the core tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzzer for a short while.
# FUZZ_SECONDS sets how long each fuzzer runs (default 10; 0 skips them).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-10}

echo "== main build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs"

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKESTRANE_SANITIZE=ON \
    -DKESTRANE_BUILD_GUI=OFF -DKESTRANE_BUILD_CLI=OFF -DKESTRANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

if [ "$fuzz_seconds" -gt 0 ]; then
    echo "== fuzzers, ${fuzz_seconds} s each"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKESTRANE_BUILD_FUZZ=ON -DKESTRANE_BUILD_GUI=OFF -DKESTRANE_BUILD_CLI=OFF \
        -DKESTRANE_BUILD_TESTS=OFF -DKESTRANE_BUILD_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j"$jobs"
    ./fuzz/run-fuzzers.sh build-fuzz "$fuzz_seconds"
fi
echo "== all tests passed"
