/*
 * Shares one job list between the calling thread and its helpers through an atomic counter. Run
 * publishes the job under the mutex with a new generation, drains indices itself, then waits until
 * every helper has checked in, so none still reads the old job when the next is set. Calls to Run
 * must not overlap, as they share these fields.
 */
#include "engine/WorkerPool.h"

#include <utility>

namespace kestrane {

WorkerPool::WorkerPool(int threads) {
    // Worker 0 is the caller, so 4 threads start helpers 1 to 3, and 1 or less starts none.
    for (int worker = 1; worker < threads; ++worker)
        helpers_.emplace_back([this, worker] { Work(worker); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a helper between its test and its wait cannot miss it.
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void WorkerPool::Run(std::size_t count, const std::function<void(std::size_t, int)>& task) {
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_.store(0);
        busy_ = static_cast<int>(helpers_.size());
        failure_ = nullptr;
        ++generation_;
    }
    wake_.notify_all();
    Drain(0);
    std::exception_ptr failure;
    {
        // The helpers must be done with the task before it goes out of scope, thrown or not.
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        task_ = nullptr;
        failure = std::exchange(failure_, nullptr);
    }
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::Work(int worker) {
    std::size_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing generations keeps a spurious wake from starting a job that this helper has
            // already drained.
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
        }
        Drain(worker);
        std::lock_guard lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
    }
}

void WorkerPool::Drain(int worker) {
    for (std::size_t index = next_.fetch_add(1); index < count_; index = next_.fetch_add(1)) {
        try {
            (*task_)(index, worker);
        } catch (...) {
            next_.store(count_);  // hand out nothing more
            std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
        }
    }
}

}  // namespace kestrane
