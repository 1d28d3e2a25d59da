#pragma once
// One progress bar on standard error for all the scans of a command, drawn only when standard
// error is a terminal and only once the work has run for a second, so that quick runs and
// redirected output stay clean. It counts structures (items), whose number may grow as files are
// read, and the orientations within each; once the count is final it shows the part done and
// estimates the time left.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

namespace kestrane::cli {

class ProgressBar {
  public:
    // enabled false: every call is a no-op apart from the counting. orientationsPerFile: what one
    // structure's scan measures, when that is known before it starts (the grid averaging); 0 when
    // each scan only tells as it goes. itemCount: the structures known from the start; a count of
    // 0 grows with AddItems until AllItemsKnown.
    ProgressBar(bool enabled, int fileCount, long long orientationsPerFile);

    // More structures to measure, as the files are read.
    void AddItems(int count);
    // Every structure has been read: the count is final.
    void AllItemsKnown();
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // The part of the whole run done, 0 to 1: every file weighs the same, a file that has not
    // started counts as nothing done. It never goes down, though a scan that raises its count
    // (the sphere averaging adding directions) lowers its own part. None while structures are
    // still being read: a part of an unknown whole would be a guess that jumps as they come.
    std::optional<double> Fraction();

    // What the bar says, without the time left: "[####......] 40%  2/5 structures", or while
    // the structures are still being read, "structures: 2 done, 3 read so far".
    std::string Text();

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
    friend class FileProgress;
    void AddOrientations(long long count);
    void Advance(long long count, long long parts);
    void FileDone();
    void MaybeDraw();
    std::optional<double> FractionLocked();
    std::string TextLocked(std::optional<double> fraction);
    void EraseLocked();

    const bool enabled_;
    std::atomic<int> fileCount_;
    std::atomic<bool> countFinal_;
    const long long orientationsPerFile_;
    const std::chrono::steady_clock::time_point start_;
    std::atomic<long long> total_;  // orientations, for the count shown
    std::atomic<long long> done_{0};
    std::atomic<long long> parts_{0};  // the files' parts done, kFilePart for a whole file
    std::atomic<int> filesDone_{0};
    std::mutex drawing_;
    std::chrono::steady_clock::time_point lastDrawn_{};
    double shownFraction_ = 0.0;
    bool shown_ = false;
};

// One file's part of the bar, reported by the thread that computes the file. When it ends, what
// the file did not measure (it failed or stopped) counts as done, so the bar reaches its end.
class FileProgress {
  public:
    explicit FileProgress(ProgressBar& bar) : bar_(bar), budget_(bar.orientationsPerFile_) {}
    ~FileProgress();
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    // The file's scan has measured done of total orientations.
    void Report(long long done, long long total);

  private:
    ProgressBar& bar_;
    long long budget_;  // the file's share of the bar's total
    long long done_ = 0;
    long long parts_ = 0;
};

}  // namespace kestrane::cli
