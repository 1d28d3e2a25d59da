#pragma once
// A few threads kept for the length of one job list: the caller works too, so a pool of n runs n
// tasks at once with n - 1 extra threads.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrane {

class WorkerPool {
  public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Size() const { return static_cast<int>(helpers_.size()) + 1; }

    // Runs task(index, worker) for every index below count, worker being 0..Size()-1; returns
    // when all are done. Indices are handed out one at a time, in increasing order. When a task
    // throws, on any thread, no further index is handed out, the tasks already running finish,
    // and the first exception is rethrown here; the pool stays usable.
    void Run(std::size_t count, const std::function<void(std::size_t, int)>& task);

  private:
    void Work(int worker);
    void Drain(int worker);

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(std::size_t, int)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t generation_ = 0;
    int busy_ = 0;
    bool quit_ = false;
    std::exception_ptr failure_;  // the first exception of this Run, under mutex_
};

}  // namespace kestrane
