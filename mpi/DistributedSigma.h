#pragma once
// The sigma command spread over the ranks of an MPI job. Every rank reads the same files into the
// same sequence of items; structure k of that sequence is measured by rank k % size, and rank 0
// prints every record in the sequence's order, its own and those it receives, through the same
// printer as kestrane-cli, so that what it prints is kestrane-cli's output byte for byte.
// The methods that follow gas particles share each structure's rotations among the ranks instead,
// with the same output.

#include "mpi/MpiSession.h"
#include "run/SigmaRequest.h"

namespace kestrane::mpi {

// The rank that measures the structure at index (counted over every file, from 0).
inline int OwnerOfStructure(long long index, int ranks) {
    return static_cast<int>(index % ranks);
}

// Runs this rank's part; every rank must call it with the same request. Returns the exit status
// (rank 0's is the job's: only rank 0 prints).
int RunDistributedSigma(const SigmaRequest& request, const MpiSession& session);

}  // namespace kestrane::mpi
