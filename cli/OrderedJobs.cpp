/*
 * Lets a pool of workers take jobs in index order and compute them in parallel while the calling
 * thread passes the outputs on in that same order. Workers and caller share the counters and
 * result slots under one mutex: a worker fills its job's slot and signals, and the caller waits
 * for the slot it needs next.
 */
#include "cli/OrderedJobs.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kestrane::cli {

int ThreadsForJob(int freeThreads, int idleWorkers, int jobsNotStarted) {
    // With 8 free threads, 3 idle workers and 3 jobs the first gets 8 / 3 = 2, the next 6 / 2 = 3
    // and the last 3 / 1 = 3, which uses all 8.
    const int sharers = std::max(1, std::min(idleWorkers, jobsNotStarted));
    return std::max(1, freeThreads / sharers);
}

void RunOrderedJobs(int jobCount, int maxThreads,
                    const std::function<JobOutput(int index, int threads)>& run,
                    const std::function<void(const JobOutput&)>& deliver) {
    if (jobCount <= 0) return;
    const int workerCount = std::max(1, std::min(jobCount, maxThreads));

    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::optional<JobOutput>> results(jobCount);
    int nextJob = 0;
    int freeThreads = std::max(maxThreads, workerCount);
    int idleWorkers = workerCount;

    auto work = [&] {
        for (;;) {
            int index = 0;
            int threads = 0;
            {
                std::lock_guard lock(mutex);
                if (nextJob == jobCount) return;
                index = nextJob++;
                // Every idle worker keeps at least one free thread for itself, so the shares
                // never add up to more than maxThreads.
                threads = ThreadsForJob(freeThreads, idleWorkers, jobCount - index);
                // Taken in the same locked step as the job, so that two workers starting together
                // cannot both count the same free threads.
                freeThreads -= threads;
                --idleWorkers;
            }
            JobOutput output;
            try {
                output = run(index, threads);
            } catch (const std::exception& error) {
                output = JobOutput{"", std::string(error.what()) + "\n", true};
            }
            {
                std::lock_guard lock(mutex);
                results[index] = std::move(output);
                freeThreads += threads;
                ++idleWorkers;
            }
            finished.notify_all();
        }
    };

    // Declared last, so destroyed first: the threads are joined before the mutex, counters and
    // results they refer to go away, also when deliver throws.
    std::vector<std::jthread> workers;
    workers.reserve(workerCount);
    for (int i = 0; i < workerCount; ++i) workers.emplace_back(work);

    for (int index = 0; index < jobCount; ++index) {
        JobOutput output;
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return results[index].has_value(); });
            output = std::move(*results[index]);
            results[index].reset();
        }
        // Called outside the lock, so that slow output does not hold up workers storing results.
        deliver(output);
    }
}

}  // namespace kestrane::cli
