#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kestrane. With a display it opens the desktop program
# (on FILE when one is given); without one it computes a bundled example on the command line.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kestrane kestrane-cli

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/kestrane ]; then
    exec build/kestrane "$@"
fi
echo "No display is available, so the desktop program cannot open a window."
if [ $# -gt 0 ]; then
    echo "Computing $* with the command-line tool instead:"
    exec build/kestrane-cli sigma --mobility "$@"
fi
echo "Computing the bundled example examples/naphthalene.xyz with the command-line tool instead:"
exec build/kestrane-cli sigma --mobility examples/naphthalene.xyz
