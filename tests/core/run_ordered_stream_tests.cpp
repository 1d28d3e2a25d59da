// The scheduler of the structures of a run: results in the order given, and never more threads at
// work than allowed, however the jobs finish.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "run/OrderedStream.h"
#include "run/ThreadShare.h"

namespace {

using kestrane::RunOrderedStream;
using kestrane::ThreadsForJob;

struct ShareCase {
    int FreeThreads, IdleWorkers, JobsNotStarted, Expected;
};

TEST(ThreadsForJob, SharesTheFreeThreadsAmongThoseStillToStart) {
    const ShareCase cases[] = {
        {8, 3, 10, 2},  // three workers about to start: a third each
        {8, 1, 1, 8},   // the last job takes everything free
        {8, 4, 2, 4},   // two jobs left for four idle workers: half each
        {2, 2, 5, 1},  {1, 1, 1, 1}, {3, 2, 2, 1}, {0, 1, 1, 1},  // never less than one
    };
    for (const ShareCase& c : cases) {
        EXPECT_EQ(ThreadsForJob(c.FreeThreads, c.IdleWorkers, c.JobsNotStarted), c.Expected)
            << c.FreeThreads << " free, " << c.IdleWorkers << " idle, " << c.JobsNotStarted
            << " to start";
    }
}

// A stream of jobs of random lengths, some of them marks that need no threads: the results come in
// the stream's order, the stream is read only a bounded way ahead of what is delivered, and the
// threads handed out never add up to more than allowed.
TEST(RunOrderedStream, DeliversInOrderReadingABoundedWayAhead) {
    constexpr int kJobs = 300, kThreads = 3;
    std::atomic<int> pulled{0}, delivered{0}, threadsInUse{0}, mostAhead{0}, mostThreads{0};
    std::vector<int> order;
    const std::function<std::optional<int>()> next = [&]() -> std::optional<int> {
        if (pulled == kJobs) return std::nullopt;
        mostAhead = std::max(mostAhead.load(), pulled - delivered);
        return pulled++;
    };
    const std::function<bool(const int&)> computes = [](const int& job) { return job % 5 != 4; };
    const std::function<int(int&, int)> run = [&](int& job, int threads) {
        EXPECT_EQ(threads > 0, computes(job)) << job;
        const int inUse = threadsInUse += threads;
        mostThreads = std::max(mostThreads.load(), inUse);
        std::this_thread::sleep_for(std::chrono::microseconds((job * 7919) % 300));
        threadsInUse -= threads;
        return job;
    };
    const std::function<void(int&)> deliver = [&](int& job) {
        order.push_back(job);
        ++delivered;
    };
    RunOrderedStream(next, computes, kThreads, run, deliver);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kJobs));
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(order[i], i);
    EXPECT_LE(mostAhead.load(), 4 * kThreads + 2) << "the stream was read too far ahead";
    EXPECT_LE(mostThreads.load(), kThreads);
}

TEST(RunOrderedStream, TheLastJobTakesEveryFreeThread) {
    // One structure, then the file's end: the structure is the last that computes.
    std::vector<int> jobs = {0, 1};
    std::size_t next_ = 0;
    int given = 0;
    RunOrderedStream<int, int>(
        [&]() -> std::optional<int> {
            if (next_ == jobs.size()) return std::nullopt;
            return jobs[next_++];
        },
        [](const int& job) { return job == 0; }, 4,
        [&](int& job, int threads) {
            if (job == 0) given = threads;
            return job;
        },
        [](int&) {});
    EXPECT_EQ(given, 4);
}

}  // namespace
