#!/usr/bin/env bash
# Cross-sections of every structure of a conformer ensemble on a Slurm cluster: 4 nodes, 8 ranks
# on each, 4 threads per rank. Submit with: sbatch examples/slurm-kestrane.sh ensemble.xyz
#SBATCH --job-name=kestrane-ccs
#SBATCH --nodes=4
#SBATCH --ntasks-per-node=8
#SBATCH --cpus-per-task=4
#SBATCH --time=02:00:00
#SBATCH --output=kestrane-%j.log
set -euo pipefail

# kestrane-mpi as built (build/kestrane-mpi) or installed; the input files must be readable from
# every node at the same path.
kestrane_mpi=${KESTRANE_MPI:-$PWD/build/kestrane-mpi}

# --threads: each rank's threads, the cores Slurm gave it. Results go to results.csv in the order
# of the input, exactly as kestrane-cli sigma would print them; messages go to the job's log.
srun --cpu-bind=cores "$kestrane_mpi" --threads "${SLURM_CPUS_PER_TASK:-1}" \
    --average sphere --precision 0.5 --mobility --format csv "$@" >results.csv

# Without Slurm's PMI support in the MPI library, launch with mpirun instead:
#   mpirun -np "$SLURM_NTASKS" --map-by "ppr:${SLURM_NTASKS_PER_NODE}:node:pe=${SLURM_CPUS_PER_TASK}" \
#       "$kestrane_mpi" --threads "$SLURM_CPUS_PER_TASK" --format csv "$@" >results.csv
