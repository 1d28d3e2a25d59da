// The worker pool: every index once, and a task that throws on any thread reaches the caller.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/WorkerPool.h"

namespace kestrane {
namespace {

TEST(WorkerPool, RunsEveryIndexOnceOnEveryPoolSize) {
    for (const int threads : {1, 2, 4}) {
        WorkerPool pool(threads);
        for (const std::size_t count : {0u, 1u, 7u, 1000u}) {
            std::vector<std::atomic<int>> runs(count);
            pool.Run(count, [&](std::size_t index, int worker) {
                EXPECT_GE(worker, 0);
                EXPECT_LT(worker, pool.Size());
                ++runs[index];
            });
            for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
        }
    }
}

TEST(WorkerPool, ATaskThatThrowsOnAnyThreadReachesTheCallerAndThePoolGoesOn) {
    for (const int threads : {1, 2, 4}) {
        WorkerPool pool(threads);
        // Throwing on the last worker, a helper thread whenever there is one; the helpers keep
        // throwing until one of them has had an index.
        for (const std::size_t count : {1u, 500u}) {
            std::atomic<bool> thrown{false};
            try {
                pool.Run(count, [&](std::size_t index, int worker) {
                    if (worker == pool.Size() - 1 || index + 1 == count) {
                        thrown = true;
                        throw std::runtime_error("bad index " + std::to_string(index));
                    }
                });
                ADD_FAILURE() << "no exception with " << threads << " threads";
            } catch (const std::runtime_error& error) {
                EXPECT_TRUE(thrown.load());
                EXPECT_EQ(std::string(error.what()).rfind("bad index ", 0), 0u);
            }
        }
        // The pool still works, and no helper calls the task of the failed run.
        std::atomic<int> count{0};
        pool.Run(100, [&](std::size_t, int) { ++count; });
        EXPECT_EQ(count.load(), 100);
    }
}

}  // namespace
}  // namespace kestrane
