#pragma once
// A computation that Ctrl+C can stop: it runs on a worker with the GIL released, while the calling
// thread wakes every 50 ms to let Python handle its signals. KeyboardInterrupt (or whatever a
// signal handler raises) asks the computation to stop, waits for it and passes on.

#include <chrono>
#include <future>
#include <stop_token>
#include <thread>

#include <pybind11/pybind11.h>

namespace kestrane::python {

// compute(std::stop_token) runs on a worker thread and must not touch Python objects. Its result
// is returned and its exception rethrown here; a Python error raised while waiting is thrown as
// pybind11::error_already_set once the worker has ended.
template <typename Compute>
auto RunInterruptibly(Compute compute) {
    using Result = decltype(compute(std::stop_token{}));
    std::stop_source stop;
    std::packaged_task<Result()> task([&] { return compute(stop.get_token()); });
    std::future<Result> done = task.get_future();
    bool interrupted = false;
    {
        pybind11::gil_scoped_release release;
        std::thread worker(std::move(task));
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            pybind11::gil_scoped_acquire acquire;
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
                break;
            }
        }
        if (interrupted) stop.request_stop();
        worker.join();
    }
    if (interrupted) throw pybind11::error_already_set();  // the signal handler's error, still set
    return done.get();
}

}  // namespace kestrane::python
