#!/usr/bin/env bash
# A long run of every fuzzer, beyond what ./test.sh gives them: builds the fuzz targets with clang
# (as ./test.sh does) and runs each for SECONDS (default 3600), keeping what they find in
# build-fuzz/corpus/ and build-fuzz/crashes/. A crash's input belongs in fuzz/regressions/<fuzzer>/
# once it is fixed, so that every ./test.sh replays it.
# Usage: scripts/fuzz-long.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRANE_BUILD_FUZZ=ON -DKESTRANE_BUILD_GUI=OFF -DKESTRANE_BUILD_CLI=OFF \
    -DKESTRANE_BUILD_TESTS=OFF -DKESTRANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
./fuzz/run-fuzzers.sh build-fuzz "$seconds"
