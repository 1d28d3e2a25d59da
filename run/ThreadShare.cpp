#include "run/ThreadShare.h"

#include <algorithm>

namespace kestrane {

int ThreadsForJob(int freeThreads, int idleWorkers, int jobsNotStarted) {
    // At least 1, so the division is defined when either count is zero. With 8 free threads, 3
    // idle workers and 2 jobs, each gets 4.
    const int sharers = std::max(1, std::min(idleWorkers, jobsNotStarted));
    return std::max(1, freeThreads / sharers);
}

}  // namespace kestrane
