#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kestrane. With a display it opens the desktop program
# (on FILE when one is given); without one it computes on the command line instead.
# ./run.sh docs builds the documentation site and opens it (or prints where it is without a display);
# a file named docs is ./docs.
set -euo pipefail

if [ "${1:-}" = docs ] && [ $# -eq 1 ]; then
    cd "$(dirname "$0")"
    ./scripts/install-deps.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$(nproc)" --target docs
    index="$PWD/build/docs-html/index.html"
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null; then
        exec xdg-open "$index"
    fi
    echo "The documentation site is built: $index"
    exit 0
fi

# Paths given by the caller are taken from the caller's folder.
files=()
for file in "$@"; do files+=("$(realpath -m -- "$file")"); done
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kestrane kestrane-cli

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/kestrane "${files[@]}"
fi
echo "No display is available, so the desktop program cannot open a window."
if [ ${#files[@]} -gt 0 ]; then
    echo "Computing ${files[*]} with the command-line tool instead:"
    exec build/kestrane-cli sigma --mobility "${files[@]}"
fi
echo "Computing the bundled example examples/naphthalene.xyz with the command-line tool instead:"
exec build/kestrane-cli sigma --mobility examples/naphthalene.xyz
