/*
 * Collects a scan's results lines under a mutex, so that several threads may append.
 */
#include "cli/CliScanHost.h"

namespace kestrane::cli {

CliScanHost::CliScanHost(int gridSteps, int alphaDegrees, int betaDegrees, ProgressBar& progress)
    : gridSteps_(gridSteps),
      alphaDegrees_(alphaDegrees),
      betaDegrees_(betaDegrees),
      progress_(progress) {}

void CliScanHost::AppendResultsLine(const std::string& line) {
    std::lock_guard lock(linesMutex_);
    lines_.push_back(line);
}

std::vector<std::string> CliScanHost::ResultsLines() const {
    std::lock_guard lock(linesMutex_);
    // The copy is made while the lock is held, so later appends cannot disturb the caller's list.
    return lines_;
}

}  // namespace kestrane::cli
