#pragma once
// Runs a stream of jobs on a bounded number of threads and hands their results over in the order
// the stream gave them. The jobs are not known in advance: a file of 100 000 structures is read as
// the workers need them, and at most `window` jobs are pulled ahead of the one being delivered, so
// that memory is bounded by the threads, not by the input.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "run/ThreadShare.h"

namespace kestrane {

// next() gives the jobs in order (called under a lock, one caller at a time); needsThreads(job)
// says whether a job computes (a job that only marks a place, such as a file's end, gets none);
// run(job, threads) computes it with at most threads threads of its own and must not throw;
// deliver(result) is called on the calling thread, in order.
template <typename Job, typename Result>
void RunOrderedStream(const std::function<std::optional<Job>()>& next,
                      const std::function<bool(const Job&)>& needsThreads, int maxThreads,
                      const std::function<Result(Job&, int threads)>& run,
                      const std::function<void(Result&)>& deliver) {
    const int workerCount = std::max(1, maxThreads);
    const long long window = 4LL * workerCount;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job>
        ahead;           // read, not yet started: at most one computing job and the marks before it
    bool ended = false;  // next() has given its last job
    long long pulled = 0, delivered = 0;
    std::map<long long, Result> results;
    int freeThreads = workerCount;
    int idleWorkers = workerCount;

    // Reads until a computing job is waiting or the stream ends, so that a job knows whether
    // another will follow it (the last one may take every free thread).
    const auto readAhead = [&] {
        for (;;) {
            for (const Job& job : ahead)
                if (needsThreads(job)) return;
            if (ended) return;
            std::optional<Job> job = next();
            if (!job) {
                ended = true;
                return;
            }
            ahead.push_back(std::move(*job));
        }
    };

    const auto work = [&] {
        for (;;) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return pulled - delivered < window; });
            readAhead();
            if (ahead.empty()) {
                changed.notify_all();  // the deliverer may be waiting to learn of the end
                return;
            }
            Job job = std::move(ahead.front());
            ahead.pop_front();
            const long long sequence = pulled++;
            int threads = 0;
            if (needsThreads(job)) {
                readAhead();
                bool more = !ended;
                for (const Job& waiting : ahead) more = more || needsThreads(waiting);
                threads = ThreadsForJob(freeThreads, idleWorkers, more ? workerCount : 1);
                freeThreads -= threads;
                --idleWorkers;
            }
            lock.unlock();
            Result result = run(job, threads);
            lock.lock();
            if (threads > 0) {
                freeThreads += threads;
                ++idleWorkers;
            }
            results.emplace(sequence, std::move(result));
            changed.notify_all();
        }
    };

    std::vector<std::jthread> workers;
    workers.reserve(workerCount);
    for (int i = 0; i < workerCount; ++i) workers.emplace_back(work);

    for (;;) {
        Result result;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] {
                return results.count(delivered) > 0 ||
                       (ended && ahead.empty() && delivered == pulled);
            });
            const auto found = results.find(delivered);
            if (found == results.end()) break;
            result = std::move(found->second);
            results.erase(found);
            ++delivered;
        }
        changed.notify_all();
        deliver(result);
    }
}

}  // namespace kestrane
