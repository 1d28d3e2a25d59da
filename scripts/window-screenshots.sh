#!/usr/bin/env bash
# Writes the window screenshots of the README and docs/window.md: the main window after the
# bundled example's grid scan, with the convergence plot after a sphere average, and an ensemble's
# table. Usage: scripts/window-screenshots.sh [MOLECULE] [ENSEMBLE]
# (defaults: ubiquitin from the PDB and CREST's 55 conformers of fluoxetine). Needs build/kestrane.
set -euo pipefail
cd "$(dirname "$0")/.."
molecule=${1:-../shared/data/pdb/1ubq.pdb}
ensemble=${2:-../shared/data/xyz/crest_conformers.xyz}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
build/kestrane --screenshot docs/screenshot.png
build/kestrane --screenshot docs/screenshot-sphere.png --sphere --precision 0.05 --show plot \
    "$molecule"
build/kestrane --screenshot docs/screenshot-ensemble.png --sphere --precision 0.5 \
    --show ensemble "$ensemble"
echo "docs/screenshot.png docs/screenshot-sphere.png docs/screenshot-ensemble.png"
