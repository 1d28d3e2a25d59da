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
