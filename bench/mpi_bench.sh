#!/usr/bin/env bash
# kestrane-mpi on two ranks of one thread each against kestrane-cli sigma on one thread, on the
# same ensemble; prints both wall times and their ratio, and checks that both printed the same.
#   bench/mpi_bench.sh [SETS [BUILD]]   (default: 16 sets of melittin, build/)
# The ensemble is melittin (201 atoms, the shared bench file) in SETS coordinate sets, each
# stretched a little more than the one before, so that every set is a structure of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sets=${1:-16}
build=${2:-$root/build}
source_mfj=$root/../shared/data/bench/melittin.mfj
ranks=2

if [ ! -f "$source_mfj" ]; then
    echo "mpi_bench: $source_mfj is missing (the shared data folder)" >&2
    exit 1
fi
launch=(mpirun -q --oversubscribe -np "$ranks")
if [ "$(id -u)" -eq 0 ]; then launch+=(--allow-run-as-root); fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ensemble=$work/melittin-ensemble.mfj
awk -v sets="$sets" '
    NR <= 6 { header[NR] = $0; next }
    NF >= 4 && $1 ~ /^-?[0-9.]+$/ { atoms[++n] = $0 }
    END {
        print header[1]; print sets; print header[3]; print header[4]; print header[5]; print header[6]
        for (s = 0; s < sets; ++s) {
            if (s > 0) print ""
            for (i = 1; i <= n; ++i) {
                split(atoms[i], f)
                printf "%.6f %.6f %.6f %s\n", f[1] * (1 + 0.002 * s), f[2], f[3], f[4]
            }
        }
    }' "$source_mfj" >"$ensemble"

seconds() { date +%s.%N; }
# a - b, and a / b, without bc.
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

start=$(seconds)
"$build/kestrane-cli" sigma --threads 1 --format csv "$ensemble" >"$work/cli.csv"
cli_time=$(minus "$(seconds)" "$start")

start=$(seconds)
"${launch[@]}" "$build/kestrane-mpi" --threads 1 --format csv "$ensemble" >"$work/mpi.csv"
mpi_time=$(minus "$(seconds)" "$start")

if ! cmp -s "$work/cli.csv" "$work/mpi.csv"; then
    echo "mpi_bench: kestrane-mpi printed other results than kestrane-cli" >&2
    exit 1
fi
printf 'ensemble: melittin, %d sets of 201 atoms (grid averaging, 100 angles, 300 steps)\n' "$sets"
printf 'kestrane-cli sigma --threads 1:           %8.2f s\n' "$cli_time"
printf 'kestrane-mpi on %d ranks, --threads 1 each: %8.2f s\n' "$ranks" "$mpi_time"
printf 'speed-up (kestrane-cli time / kestrane-mpi time): %s\n' "$(ratio "$cli_time" "$mpi_time")"
