#!/usr/bin/env bash
# Runs kestrane-mpi on two ranks and kestrane-cli sigma on the same table of inputs and options,
# and fails unless standard output, standard error and the exit status are the same, byte for byte.
#   scripts/compare-mpi.sh [KESTRANE_CLI [KESTRANE_MPI]]   (default: build/kestrane-cli, build/kestrane-mpi)
# MPIEXEC names the launcher (default: mpirun); RANKS the number of ranks (default: 2); KEEP_WORK=1
# keeps the generated inputs and outputs in their temporary folder.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/kestrane-cli}
mpi=${2:-$root/build/kestrane-mpi}
mpiexec=${MPIEXEC:-mpirun}
ranks=${RANKS:-2}

# -q: no launcher notice when rank 0 ends with a status other than 0; root, as CI runs, must be
# allowed explicitly.
launch=("$mpiexec" -q --oversubscribe -np "$ranks")
if [ "$(id -u)" -eq 0 ]; then launch+=(--allow-run-as-root); fi

work=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT

data=$root/tests/cli/data
naphthalene=$root/examples/naphthalene.xyz
two_sets=$root/tests/data/mfj/two-sets.mfj
trajectory=$root/tests/data/real/trajectory.xyz

# An ensemble of seven coordinate sets: naphthalene stretched a little more in each, so that every
# set has its own cross-section and the two ranks' results interleave.
ensemble=$work/ensemble.mfj
{
    printf 'naphthalene, stretched\n7\n18\nang\ncalc\n1.000\n'
    for set in 0 1 2 3 4 5 6; do
        [ "$set" -gt 0 ] && printf '\n'
        awk -v s="$set" 'NR > 6 && NF == 5 {
            printf "%.6f %.6f %.6f %d %s\n", $1 * (1 + 0.03 * s), $2 * (1 + 0.01 * s), $3, $4, $5 }' \
            "$root/../shared/data/mobcal/naph.mjf" 2>/dev/null || true
    done
} >"$ensemble"
if ! grep -q ' 12 ' "$ensemble"; then
    # Without the shared data folder: the same from the bundled water conformers.
    cp "$two_sets" "$ensemble"
fi

# The same ensemble with its fifth set cut short: a file that fails once its sets are read.
broken=$work/broken.mfj
awk 'BEGIN { set = 1 } /^$/ { ++set } !(set == 5 && /^ *[-0-9]/ && ++cut > 9) { print }' \
    "$ensemble" >"$broken"

files=("$naphthalene" "$ensemble" "$data/bad_coordinate.xyz" "$two_sets" "$work/missing.xyz"
    "$data/uranyl.xyz" "$broken" "$trajectory" "$data/no_atoms.xyz" "$data/one_carbon.xyz")
# A conformer ensemble with energies, for the Boltzmann weights, where the shared data is beside.
crest=$root/../shared/data/xyz/crest_conformers.xyz
[ -f "$crest" ] && files+=("$crest")
quick=(--average grid --angles 12 --steps 120)

# One run a line: the arguments after "sigma".
cases=(
    "${quick[*]} ${files[*]}"
    "${quick[*]} --format csv ${files[*]}"
    "${quick[*]} --format json --mobility ${files[*]}"
    "${quick[*]} --mobility --threads 1 $ensemble $naphthalene"
    # Warnings on either rank.
    "${quick[*]} $naphthalene $data/uranyl.xyz $data/far_apart.xyz $data/atom_at_1e308.xyz $data/uranyl.xyz"
    "${quick[*]} --format json $naphthalene $data/uranyl.xyz $data/far_apart.xyz $data/uranyl.xyz"
    "--average sphere --directions 64 --format csv $ensemble $two_sets $data/far_apart.xyz"
    "--average sphere --precision 2 --mobility $ensemble $naphthalene"
    # The methods that follow gas particles: every rank takes a share of each structure's rotations.
    "--method tm --precision 5 --mobility $data/water-cation.mfj $naphthalene $two_sets"
    "--method ehss --trajectories 3000 --format json $ensemble $data/water-cation.mfj"
    "--method tm --gas n2 --trajectories 256 --charge-distribution equal --format csv $naphthalene $data/water-cation.mfj"
    "${quick[*]} --frames 2-4,7 --radii mobcal-he --json $ensemble"
    # What each file gave, on standard error, whichever rank measured it.
    "${quick[*]} --verbose ${files[*]} $data/two_chains.pdb"
    "--method tm --trajectories 256 --verbose $data/water-cation.mfj $two_sets"
    "${quick[*]} --radii $data/radii_ch.txt $ensemble $data/one_carbon.xyz"
    "${quick[*]} --radii $work/no-such-radii.txt $ensemble"
    "${quick[*]} $work/missing.xyz $data/bad_coordinate.xyz"
    "--angles 0 $ensemble"
    "--average sphere --angles 20 $ensemble"
    "--format xml $ensemble"
    "--bogus $ensemble"
)

failed=0
printed=0
case_number=0
for arguments in "${cases[@]}"; do
    read -r -a words <<<"$arguments"
    "$cli" sigma "${words[@]}" >"$work/cli.out" 2>"$work/cli.err"
    cli_status=$?
    # kestrane-mpi takes the word "sigma" or goes without it: every other case gives it.
    word=()
    [ $((case_number++ % 2)) -eq 1 ] && word=(sigma)
    "${launch[@]}" "$mpi" "${word[@]}" "${words[@]}" >"$work/mpi.out" 2>"$work/mpi.err"
    mpi_status=$?
    if [ "$cli_status" -ne "$mpi_status" ] || ! cmp -s "$work/cli.out" "$work/mpi.out" ||
        ! cmp -s "$work/cli.err" "$work/mpi.err"; then
        failed=1
        echo "DIFFERENT: sigma $arguments"
        echo "  exit status: kestrane-cli $cli_status, kestrane-mpi $mpi_status"
        diff "$work/cli.out" "$work/mpi.out" | head -20
        diff "$work/cli.err" "$work/mpi.err" | head -20
    else
        echo "same (status $cli_status, $(wc -l <"$work/cli.out") lines): sigma $arguments"
    fi
    printed=$((printed + $(wc -l <"$work/cli.out")))
done
# The orientation log: the same path, written by each program in turn, must hold the same bytes.
"$cli" sigma "${quick[@]}" --log "$work/log.csv" "$naphthalene" >"$work/cli.out" 2>&1
mv "$work/log.csv" "$work/cli-log.csv"
"${launch[@]}" "$mpi" "${quick[@]}" --log "$work/log.csv" "$naphthalene" >"$work/mpi.out" 2>&1
if cmp -s "$work/cli-log.csv" "$work/log.csv" && cmp -s "$work/cli.out" "$work/mpi.out"; then
    echo "same orientation log and output: sigma ${quick[*]} --log LOG $naphthalene"
else
    echo "DIFFERENT: the orientation log or the output of sigma ${quick[*]} --log LOG $naphthalene"
    failed=1
fi

# Two programs that print nothing at all would agree too: the table must have measured something.
if [ "$printed" -lt 50 ]; then
    echo "kestrane-cli printed only $printed lines over the whole table"
    failed=1
fi
if [ "$failed" -eq 0 ]; then echo "kestrane-mpi on $ranks ranks printed what kestrane-cli printed"; fi
exit "$failed"
