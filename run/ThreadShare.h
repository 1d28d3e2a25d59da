#pragma once
// How the threads of a run are shared among the structures measured at the same time.

namespace kestrane {

// How many threads a job that starts now may use for itself: an even share of the free threads
// among the workers that may still start jobs, at least one.
int ThreadsForJob(int freeThreads, int idleWorkers, int jobsNotStarted);

}  // namespace kestrane
