#!/usr/bin/env bash
# Under a real X server: the program opens a PDB protein, averages it over the sphere to the end
# and saves a screenshot. Exit 77 (skipped) when Xvfb cannot start here, or when the third-party
# protein is not beside the checkout (as the other tests of shared files skip).
# Usage: XvfbScreenshot.sh PROGRAM INPUT PICTURE
set -u
program=$1 input=$2 picture=$3
if [ ! -f "$input" ]; then
    echo "skipped: $input is not here"
    exit 77
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is not installed (Debian package xvfb)"
    exit 77
fi
if ! xvfb-run -a true >/dev/null 2>&1; then
    echo "skipped: Xvfb cannot start on this machine"
    exit 77
fi
rm -f "$picture"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" \
    "$program" --screenshot "$picture" --sphere --precision 1 --show plot "$input" || exit 1
[ -s "$picture" ] || { echo "no screenshot was written to $picture"; exit 1; }
echo "screenshot: $picture"
