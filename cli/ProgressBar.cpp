#include "cli/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace kestrane::cli {

namespace {

constexpr auto kDelay = std::chrono::seconds(1);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

}  // namespace

ProgressBar::ProgressBar(bool enabled, int fileCount)
    : enabled_(enabled), fileCount_(fileCount), start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
    Finish();
}

bool ProgressBar::StderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void ProgressBar::AddOrientations(long long count) {
    total_ += count;
}

void ProgressBar::Advance(long long count) {
    done_ += count;
    MaybeDraw();
}

void ProgressBar::FileDone() {
    ++filesDone_;
    MaybeDraw();
}

void ProgressBar::MaybeDraw() {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < kDelay) return;
    // A thread that finds the bar busy skips this update; the next orientation draws it.
    std::unique_lock lock(drawing_, std::try_to_lock);
    if (!lock.owns_lock() || (shown_ && now - lastDrawn_ < kRedrawInterval)) return;
    lastDrawn_ = now;

    const long long total = total_.load();
    const long long done = std::min(done_.load(), total);
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    const int filled = total > 0 ? static_cast<int>(done * kBarWidth / total) : 0;
    std::string line = "\r[";
    line.append(filled, '#');
    line.append(kBarWidth - filled, '.');
    line += "] " + std::to_string(percent) + "%  " + std::to_string(done) + "/" +
            std::to_string(total) + " orientations";
    if (fileCount_ > 1) {
        line +=
            ", " + std::to_string(filesDone_.load()) + "/" + std::to_string(fileCount_) + " files";
    }
    line += "\033[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressBar::EraseLocked() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

void ProgressBar::Finish() {
    std::lock_guard lock(drawing_);
    EraseLocked();
}

}  // namespace kestrane::cli
