#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds, and runs every test: the main
# build (with the documentation site, built with warnings as errors and its links checked), the
# core tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the engine and command-line tests under
# ThreadSanitizer, and each fuzzer for a short while.
# FUZZ_SECONDS sets how long each fuzzer runs (default 30; 0 skips them); scripts/fuzz-long.sh runs
# them for longer.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-30}

echo "== source format"
./scripts/check-format.sh

echo "== main build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs"
# Among those tests the documentation site was built with warnings as errors and its links checked
# (kestrane_docs_site, kestrane_docs_links); they exist only when Sphinx and the module are there.
ctest --test-dir build -N -L docs | grep -q "Total Tests: 2" ||
    { echo "the documentation site's tests are missing (python3-sphinx, python3-myst-parser?)"; exit 1; }
echo "documentation site: build/docs-html/index.html"

echo "== kestrane-mpi on two ranks against kestrane-cli"
if command -v mpirun >/dev/null && [ -x build/kestrane-mpi ]; then
    ./scripts/compare-mpi.sh build/kestrane-cli build/kestrane-mpi
else
    echo "no mpirun or no kestrane-mpi (no MPI library found): skipped"
fi

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKESTRANE_SANITIZE=ON \
    -DKESTRANE_BUILD_GUI=OFF -DKESTRANE_BUILD_CLI=OFF -DKESTRANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE validation

echo "== engine, request-layer and command-line tests under ThreadSanitizer"
# Some kernels randomise mmap more than ThreadSanitizer's fixed layout allows ("unexpected memory
# mapping"); the build runs the tests to list them, so both steps then go without randomisation.
tsan_run=()
probe=$(mktemp -d)
printf 'int main() { return 0; }\n' >"$probe/probe.cpp"
if c++ -fsanitize=thread "$probe/probe.cpp" -o "$probe/probe" && ! "$probe/probe" >/dev/null 2>&1; then
    tsan_run=(setarch "$(uname -m)" -R)
fi
rm -rf "$probe"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DKESTRANE_BUILD_GUI=OFF -DKESTRANE_BUILD_BENCH=OFF -DKESTRANE_MPI=OFF >/dev/null
"${tsan_run[@]}" cmake --build build-tsan -j"$jobs" --target kestrane_engine_tests kestrane_run_tests kestrane_cli_tests
# The other core test programs are not built here; their placeholders are left out. The command-
# line tests run the instrumented kestrane-cli, so its threads are checked too.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "${tsan_run[@]}" \
    ctest --test-dir build-tsan --output-on-failure -j"$jobs" -E '_NOT_BUILT$'

if [ "$fuzz_seconds" -gt 0 ]; then
    echo "== fuzzers, ${fuzz_seconds} s each"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKESTRANE_BUILD_FUZZ=ON -DKESTRANE_BUILD_GUI=OFF -DKESTRANE_BUILD_CLI=OFF \
        -DKESTRANE_BUILD_TESTS=OFF -DKESTRANE_BUILD_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j"$jobs"
    ./fuzz/run-fuzzers.sh build-fuzz "$fuzz_seconds"
fi
echo "== Python module and Debian package"
# The pytest suite ran with the main build's ctest; here it runs once more against the module of
# the sanitizer build, then the package is built, unpacked into a scratch root and tried there.
# Python itself is not instrumented: the runtimes are preloaded, and its own leaks not counted.
LD_PRELOAD="$(c++ -print-file-name=libasan.so) $(c++ -print-file-name=libubsan.so)" \
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    PYTHONPATH="$PWD/build-sanitize/python" KESTRANE_CLI="$PWD/build/kestrane-cli" \
    /usr/bin/python3 -m pytest -q -p no:cacheprovider python/tests
rm -f build/kestrane_*.deb
(cd build && cpack -G DEB >/dev/null)
package_root=$(mktemp -d)
dpkg -x build/kestrane_*.deb "$package_root"
"$package_root/usr/bin/kestrane-cli" --version
(cd "$package_root" && PYTHONPATH="$package_root/usr/lib/python3/dist-packages" \
    /usr/bin/python3 -c "import kestrane; print('kestrane (Python)', kestrane.__version__, kestrane.__file__)")
rm -rf "$package_root"

echo "== all tests passed"
