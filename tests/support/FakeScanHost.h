/*
 * Lets a test script the input a scan reads and inspect the output it sends. The plain fields
 * answer the getters, and the vectors collect what the scan paints or writes, in call order. A
 * test gets control in the middle of a scan through OnEvents, where it can change those fields
 * before the scan reads them again.
 */
#pragma once
// A scan host without a user interface that records what the scan tells it.

#include <functional>
#include <string>
#include <vector>

#include "engine/ScanHost.h"

namespace kestrane::testing {

class FakeScanHost : public ScanHost {
  public:
    int Steps = 100;
    int Width = 500;
    int RadiusSlider = 30;
    int AlphaDegrees = 0;
    int BetaDegrees = 0;
    bool Picture = true;
    // Runs inside ProcessPendingEvents with the 1-based number of the call.
    std::function<void(int)> OnEvents;

    int EventCalls = 0;
    std::vector<std::string> ProgressTexts, ScaleTexts, ResultsLines;
    std::vector<std::vector<DiscRect>> Paintings;

    int GridStepsValue() override { return Steps; }
    int PictureWidth() override { return Width; }
    int RadiusSliderPosition() override { return RadiusSlider; }
    void ProcessPendingEvents() override {
        // Counted before the callback, so inside OnEvents the field already equals the number
        // passed.
        ++EventCalls;
        if (OnEvents) OnEvents(EventCalls);
    }
    int AlphaSliderDegrees() override { return AlphaDegrees; }
    int BetaSliderDegrees() override { return BetaDegrees; }
    bool ShowPicture() override { return Picture; }
    void PaintMolecule(const TurnedMolecule& molecule, const PictureValues& values) override {
        // Keeps the discs as computed now, not the molecule.
        Paintings.push_back(DiscsFarToNear(molecule, values));
    }
    void SetProgressText(const std::string& text) override { ProgressTexts.push_back(text); }
    void SetScaleText(const std::string& text) override { ScaleTexts.push_back(text); }
    void AppendResultsLine(const std::string& line) override { ResultsLines.push_back(line); }
};

}  // namespace kestrane::testing
