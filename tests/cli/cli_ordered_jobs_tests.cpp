// The scheduler of kestrane-cli: results in the order given, and never more threads at work than
// allowed, however the jobs finish.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/OrderedJobs.h"
#include "cli/OrderedStream.h"

namespace {

using kestrane::cli::JobOutput;
using kestrane::cli::RunOrderedJobs;
using kestrane::cli::ThreadsForJob;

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

TEST(RunOrderedJobs, DeliversInOrderWithinTheThreadBound) {
    for (int maxThreads : {1, 2, 3, 5, 16}) {
        for (int jobCount : {1, 2, 7, 20}) {
            SCOPED_TRACE(std::to_string(maxThreads) + " threads, " + std::to_string(jobCount) +
                         " jobs");
            std::atomic<int> inUse{0};
            std::atomic<int> mostInUse{0};
            std::vector<int> delivered;
            auto run = [&](int index, int threads) {
                EXPECT_GE(threads, 1);
                const int now = inUse += threads;
                for (int seen = mostInUse;
                     now > seen && !mostInUse.compare_exchange_weak(seen, now);) {
                }
                // Later jobs finish first, so the results come back out of order.
                std::this_thread::sleep_for(std::chrono::milliseconds((jobCount - index) % 4));
                inUse -= threads;
                if (index % 5 == 3) throw std::runtime_error("job " + std::to_string(index));
                return JobOutput{std::to_string(index), "", false};
            };
            auto deliver = [&](const JobOutput& output) {
                if (output.Failed) {
                    EXPECT_EQ(output.Out, "");
                    delivered.push_back(std::stoi(output.Err.substr(4)));
                } else {
                    delivered.push_back(std::stoi(output.Out));
                }
            };
            RunOrderedJobs(jobCount, maxThreads, run, deliver);

            ASSERT_EQ(static_cast<int>(delivered.size()), jobCount);
            for (int i = 0; i < jobCount; ++i) EXPECT_EQ(delivered[i], i);
            EXPECT_LE(mostInUse.load(), maxThreads);
            // A single job gets every thread.
            if (jobCount == 1) {
                EXPECT_EQ(mostInUse.load(), maxThreads);
            }
        }
    }
}

}  // namespace

namespace {

using kestrane::cli::RunOrderedStream;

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
