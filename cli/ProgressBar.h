#pragma once
// One progress bar on standard error for all the scans of a command, drawn only when standard
// error is a terminal and only once the work has run for a second, so that quick runs and
// redirected output stay clean.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace kestrane::cli {

class ProgressBar {
  public:
    // enabled false: every call is a no-op apart from the counting.
    ProgressBar(bool enabled, int fileCount);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // A scan of this many orientations has started.
    void AddOrientations(long long count);
    // Orientations measured. Safe from any thread.
    void Advance(long long count = 1);
    // One file finished, whatever its outcome.
    void FileDone();

    // Runs write (which prints results) with the bar taken off the screen first.
    template <typename Write>
    void Around(Write&& write) {
        std::lock_guard lock(drawing_);
        EraseLocked();
        write();
    }

    // Takes the bar off the screen for good.
    void Finish();

    // Whether standard error is a terminal.
    static bool StderrIsTerminal();

  private:
    void MaybeDraw();
    void EraseLocked();

    const bool enabled_;
    const int fileCount_;
    const std::chrono::steady_clock::time_point start_;
    std::atomic<long long> total_{0};
    std::atomic<long long> done_{0};
    std::atomic<int> filesDone_{0};
    std::mutex drawing_;
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool shown_ = false;
};

}  // namespace kestrane::cli
