/*
 * Gathers the MPI calls on MPI_COMM_WORLD behind one object. Apart from Abort, each of them is
 * collective: a rank may wait in it until its peers make the matching call, so every rank must go
 * through them in the same order.
 */
#include "mpi/MpiSession.h"

#include <cstdio>
#include <cstdlib>

#include <mpi.h>

namespace kestrane::mpi {

MpiSession::MpiSession(int& argc, char**& argv) {
    // Funneled: the measuring threads compute, the main thread alone sends and receives.
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

MpiSession::~MpiSession() {
    MPI_Finalize();
}

int MpiSession::Broadcast(int value) const {
    // Rank 0 is the root, so whatever another rank passes in is overwritten.
    MPI_Bcast(&value, 1, MPI_INT, 0, MPI_COMM_WORLD);
    return value;
}

void MpiSession::SumOnEveryRank(std::span<double> values) const {
    MPI_Allreduce(MPI_IN_PLACE, values.data(), static_cast<int>(values.size()), MPI_DOUBLE, MPI_SUM,
                  MPI_COMM_WORLD);
}

void MpiSession::SumOnEveryRank(std::span<long long> values) const {
    MPI_Allreduce(MPI_IN_PLACE, values.data(), static_cast<int>(values.size()), MPI_LONG_LONG,
                  MPI_SUM, MPI_COMM_WORLD);
}

double MpiSession::MaxOnEveryRank(double value) const {
    MPI_Allreduce(MPI_IN_PLACE, &value, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
    return value;
}

bool MpiSession::AllTrue(bool value) const {
    int mine = value ? 1 : 0, all = 0;
    // A logical and: with 1, 1 and 0 from three ranks, every rank gets 0, so all ranks take the
    // same branch afterwards.
    MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_LAND, MPI_COMM_WORLD);
    return all != 0;
}

void MpiSession::Abort(const char* message, int status) const {
    std::fprintf(stderr, "kestrane-mpi: rank %d: %s\n", rank_, message);
    // Flushed first, because MPI_Abort may kill the process before buffers are written.
    std::fflush(stderr);
    MPI_Abort(MPI_COMM_WORLD, status);
    std::exit(status);  // MPI_Abort does not return; this keeps the promise if it ever did
}

}  // namespace kestrane::mpi
