#pragma once
// A computation, or the read of a file, that Ctrl+C can stop. It runs on the calling thread with
// the GIL released; the progress callback it calls now and then takes the GIL back at most every
// 50 ms to let Python handle its signals. KeyboardInterrupt (or whatever a signal handler raises)
// asks the computation to stop and is raised once it has. A short computation never takes the GIL
// back, and no thread is started: a structure costs what it costs the command line.

#include <chrono>
#include <stop_token>

#include <pybind11/pybind11.h>

#include "engine/CrossSection.h"

namespace kestrane::python {

// compute(std::stop_token, const ProgressCallback&) must not touch Python objects; its result is
// returned and its exception passed on. A Python error raised by a signal handler is thrown as
// pybind11::error_already_set after the computation has stopped.
template <typename Compute>
auto RunInterruptibly(Compute compute) {
    using Clock = std::chrono::steady_clock;
    constexpr auto Interval = std::chrono::milliseconds(50);
    std::stop_source stop;
    bool interrupted = false;
    Clock::time_point lastLook = Clock::now();
    const ProgressCallback lookAtSignals = [&](long long, long long) {
        if (interrupted || Clock::now() - lastLook < Interval) return;
        pybind11::gil_scoped_acquire acquire;
        if (PyErr_CheckSignals() != 0) {
            interrupted = true;
            stop.request_stop();
        }
        lastLook = Clock::now();
    };
    decltype(compute(stop.get_token(), lookAtSignals)) result;
    {
        pybind11::gil_scoped_release release;
        result = compute(stop.get_token(), lookAtSignals);
    }
    if (interrupted) throw pybind11::error_already_set();  // the signal handler's error, still set
    return result;
}

}  // namespace kestrane::python
