#pragma once
// The MPI environment of one process of kestrane-mpi: started on construction, finished on
// destruction. Only the main thread calls MPI; the measuring threads never do.

#include <span>

namespace kestrane::mpi {

class MpiSession {
  public:
    MpiSession(int& argc, char**& argv);
    ~MpiSession();
    MpiSession(const MpiSession&) = delete;
    MpiSession& operator=(const MpiSession&) = delete;

    int Rank() const { return rank_; }
    int Size() const { return size_; }

    // Rank 0's value, on every rank.
    int Broadcast(int value) const;
    // The sums over every rank, in place; every rank must ask, with as many values.
    void SumOnEveryRank(std::span<double> values) const;
    void SumOnEveryRank(std::span<long long> values) const;
    // The largest value of any rank; every rank must ask.
    double MaxOnEveryRank(double value) const;
    // Whether value is true on every rank; every rank must ask.
    bool AllTrue(bool value) const;

    // Says why on standard error and ends every process of the job with status. For faults of
    // the job itself (ranks that disagree), never for the user's files.
    [[noreturn]] void Abort(const char* message, int status) const;

  private:
    int rank_ = 0;
    int size_ = 1;
};

}  // namespace kestrane::mpi
