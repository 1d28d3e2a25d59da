#!/usr/bin/env bash
# kestrane-mpi on two ranks of one thread each against kestrane-cli sigma on one thread, on the
# same ensemble; prints the wall and processor times and the ratio of the wall times, and checks
# that both printed the same. On a machine busy with other work the ratio falls short of the ranks'
# count; the processor times show whether the ranks wasted any.
#   bench/mpi_bench.sh [SETS [BUILD]]   (default: 512 sets of melittin, build/)
# The ensemble is melittin (201 atoms, the shared bench file) in SETS coordinate sets, each
# stretched a little more than the one before, so that every set is a structure of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sets=${1:-512}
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

# Runs a command and sets wall and cpu: its wall time and the processor time of it and its
# children (for mpirun: the ranks), both in seconds.
TIMEFORMAT='%R %U %S'
timed() {
    local times
    times=$({ time "$@" >"$output"; } 2>&1)
    read -r wall user system <<<"$times"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

output=$work/cli.csv
timed "$build/kestrane-cli" sigma --average grid --threads 1 --format csv "$ensemble"
cli_time=$wall cli_cpu=$cpu

output=$work/mpi.csv
timed "${launch[@]}" "$build/kestrane-mpi" --average grid --threads 1 --format csv "$ensemble"
mpi_time=$wall mpi_cpu=$cpu

# What starting the job alone costs: two ranks that only print the version.
output=/dev/null
timed "${launch[@]}" "$build/kestrane-mpi" --version
launch_time=$wall launch_cpu=$cpu

if ! cmp -s "$work/cli.csv" "$work/mpi.csv"; then
    echo "mpi_bench: kestrane-mpi printed other results than kestrane-cli" >&2
    exit 1
fi
printf 'ensemble: melittin, %d sets of 201 atoms (grid averaging, 100 angles, 300 steps)\n' "$sets"
printf '                                           wall s    CPU s\n'
printf 'kestrane-cli sigma --threads 1:           %8.2f %8.2f\n' "$cli_time" "$cli_cpu"
printf 'kestrane-mpi on %d ranks, --threads 1 each: %8.2f %8.2f\n' "$ranks" "$mpi_time" "$mpi_cpu"
printf 'of which starting the MPI job:            %8.2f %8.2f\n' "$launch_time" "$launch_cpu"
printf 'speed-up (kestrane-cli time / kestrane-mpi time): %s\n' "$(ratio "$cli_time" "$mpi_time")"
