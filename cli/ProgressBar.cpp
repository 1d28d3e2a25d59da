/*
 * Keeps count of work done by several threads and draws it as one line on standard error. Each
 * FileProgress turns its scan's reports into differences and adds them to the bar's atomic totals,
 * and each such update may redraw. The lock drawing_ guards the screen and the fields that
 * describe what is on it, so a draw, an erase and results printed through Around do not mix.
 */
#include "cli/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

namespace kestrane::cli {

namespace {

constexpr auto kDelay = std::chrono::seconds(1);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;
// A whole file's part: whole numbers, so that the finished files add up to exactly 1.
constexpr long long kFilePart = 1'000'000;

}  // namespace

ProgressBar::ProgressBar(bool enabled, int fileCount, long long orientationsPerFile)
    : enabled_(enabled),
      fileCount_(fileCount),
      countFinal_(fileCount > 0),
      orientationsPerFile_(orientationsPerFile),
      start_(std::chrono::steady_clock::now()),
      total_(fileCount * orientationsPerFile) {}

ProgressBar::~ProgressBar() {
    Finish();
}

bool ProgressBar::StderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void ProgressBar::AddItems(int count) {
    fileCount_ += count;
    total_ += count * orientationsPerFile_;
}

void ProgressBar::AllItemsKnown() {
    countFinal_ = true;
}

void ProgressBar::AddOrientations(long long count) {
    total_ += count;
}

void ProgressBar::Advance(long long count, long long parts) {
    done_ += count;
    parts_ += parts;
    MaybeDraw();
}

void ProgressBar::FileDone() {
    ++filesDone_;
    MaybeDraw();
}

std::optional<double> ProgressBar::Fraction() {
    std::lock_guard lock(drawing_);
    return FractionLocked();
}

std::string ProgressBar::Text() {
    std::lock_guard lock(drawing_);
    return TextLocked(FractionLocked());
}

std::optional<double> ProgressBar::FractionLocked() {
    if (!countFinal_) return std::nullopt;
    if (fileCount_ > 0) {
        // Two finished files and one at half, out of five, give 2,500,000 / 5,000,000 = 0.5.
        const double fraction = static_cast<double>(parts_.load()) / (kFilePart * fileCount_);
        // This raises the floor for later calls, which is why the caller must hold drawing_ even
        // to ask for the fraction.
        shownFraction_ = std::clamp(fraction, shownFraction_, 1.0);
    }
    return shownFraction_;
}

std::string ProgressBar::TextLocked(std::optional<double> fraction) {
    const int items = fileCount_.load();
    if (!fraction)
        return "structures: " + std::to_string(filesDone_.load()) + " done, " +
               std::to_string(items) + " read so far";
    const long long total = total_.load();
    const long long done = std::min(done_.load(), total);
    // At 0.5 this fills 15 of 30 cells; a fraction above 1 would make the count of dots negative.
    const int filled = static_cast<int>(*fraction * kBarWidth);
    std::string text = "[";
    text.append(filled, '#');
    text.append(kBarWidth - filled, '.');
    text += "] " + std::to_string(static_cast<int>(*fraction * 100)) + "%  ";
    if (items <= 1)
        return text + std::to_string(done) + "/" + std::to_string(total) + " orientations";
    return text + std::to_string(filesDone_.load()) + "/" + std::to_string(items) + " structures";
}

void ProgressBar::MaybeDraw() {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < kDelay) return;
    // A thread that finds the bar busy skips this update; the next orientation draws it.
    std::unique_lock lock(drawing_, std::try_to_lock);
    // Lock ownership is tested first, since shown_ and lastDrawn_ may be read only under the lock.
    if (!lock.owns_lock() || (shown_ && now - lastDrawn_ < kRedrawInterval)) return;
    lastDrawn_ = now;

    const std::optional<double> fraction = FractionLocked();
    std::string line = "\r" + TextLocked(fraction);
    if (fraction && *fraction > 0.0 && *fraction < 1.0) {
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        // 30 seconds for a quarter of the work gives 30 * 0.75 / 0.25 = 90, shown as "1:30 left";
        // a fraction of 0 is kept out above because it is the divisor.
        const long long left =
            static_cast<long long>(elapsed * (1.0 - *fraction) / *fraction + 0.5);
        line += ", " + std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") +
                std::to_string(left % 60) + " left";
    }
    // Clears what a longer earlier line left to the right.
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

FileProgress::~FileProgress() {
    // Whatever Report has added so far, this brings the file's contribution to exactly kFilePart
    // and its whole budget.
    bar_.Advance(budget_ - done_, kFilePart - parts_);
    bar_.FileDone();
}

void FileProgress::Report(long long done, long long total) {
    if (total > budget_) {
        bar_.AddOrientations(total - budget_);
        budget_ = total;
    }
    // 50 of 200 is 250,000 parts; if the total then rises to 400, 60 of 400 is 150,000 and the
    // difference sent is -100,000.
    const long long parts = total > 0 ? std::min(done, total) * kFilePart / total : 0;
    bar_.Advance(done - done_, parts - parts_);
    done_ = done;
    parts_ = parts;
}

}  // namespace kestrane::cli
