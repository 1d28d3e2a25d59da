#pragma once
// The main window's side of the orientation scan: the scan reads the controls and writes the
// labels, the picture and the results log through this, and yields to the event loop once per
// orientation.

#include "engine/ScanHost.h"

namespace kestrane {

class TForm1;

class WindowScanHost : public ScanHost {
  public:
    explicit WindowScanHost(TForm1& form) : form_(form) {}

    int GridStepsValue() override;
    int PictureWidth() override;
    int RadiusSliderPosition() override;
    void ProcessPendingEvents() override;
    int AlphaSliderDegrees() override;
    int BetaSliderDegrees() override;
    bool ShowPicture() override;
    void PaintMolecule(const TurnedMolecule& molecule, const PictureValues& values) override;
    void SetProgressText(const std::string& text) override;
    void SetScaleText(const std::string& text) override;
    void AppendResultsLine(const std::string& line) override;

  private:
    TForm1& form_;
};

}  // namespace kestrane
