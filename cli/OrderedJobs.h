#pragma once
// Runs independent jobs on a bounded number of threads and hands their results over in the order
// the jobs were given, each as soon as it and every job before it have finished.

#include <functional>
#include <string>

namespace kestrane::cli {

struct JobOutput {
    std::string Out;  // for standard output
    std::string Err;  // for standard error
    bool Failed = false;
};

// How many threads a job that starts now may use for itself: an even share of the free threads
// among the workers that may still start jobs, at least one.
int ThreadsForJob(int freeThreads, int idleWorkers, int jobsNotStarted);

// run(index, threads) computes job index with at most threads threads of its own; deliver(output)
// is called on the calling thread, in index order. At most maxThreads threads work at any time
// (the calling thread only waits). An exception from run becomes a failed output with its message.
void RunOrderedJobs(int jobCount, int maxThreads,
                    const std::function<JobOutput(int index, int threads)>& run,
                    const std::function<void(const JobOutput&)>& deliver);

}  // namespace kestrane::cli
