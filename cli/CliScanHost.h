#pragma once
// The scan's host without a user interface: fixed angles, no picture, progress to the bar, and
// the results-log lines kept for printing.

#include <mutex>
#include <string>
#include <vector>

#include "cli/ProgressBar.h"
#include "engine/ScanHost.h"

namespace kestrane::cli {

class CliScanHost final : public ScanHost {
  public:
    CliScanHost(int gridSteps, int alphaDegrees, int betaDegrees, ProgressBar& progress);

    int GridStepsValue() override { return gridSteps_; }
    // The window's smallest picture; only the scale values depend on it, and nothing is painted.
    int PictureWidth() override { return 400; }
    int RadiusSliderPosition() override { return 30; }
    void ProcessPendingEvents() override {}
    int AlphaSliderDegrees() override { return alphaDegrees_; }
    int BetaSliderDegrees() override { return betaDegrees_; }
    bool ShowPicture() override { return false; }
    void PaintMolecule(const TurnedMolecule&, const PictureValues&) override {}
    // Called once per measured orientation; several files may be scanning at once.
    void SetProgressText(const std::string&) override { progress_.Advance(); }
    void SetScaleText(const std::string&) override {}
    void AppendResultsLine(const std::string& line) override;
    bool ViewIsFixed() const override { return true; }

    std::vector<std::string> ResultsLines() const;

  private:
    const int gridSteps_;
    const int alphaDegrees_;
    const int betaDegrees_;
    ProgressBar& progress_;
    mutable std::mutex linesMutex_;
    std::vector<std::string> lines_;
};

}  // namespace kestrane::cli
