#pragma once
// The narrow channel between the window's orientation scan and the window (or a test standing in
// for it). The scan never touches a widget.

#include <string>

#include "engine/MoleculePicture.h"

namespace kestrane {

class ScanHost {
  public:
    virtual ~ScanHost() = default;

    // Read once, at the start of a scan.
    virtual int GridStepsValue() = 0;        // "Number of steps"
    virtual int PictureWidth() = 0;          // pixels
    virtual int RadiusSliderPosition() = 0;  // 0..100

    // Called once per orientation, before the stop flag is tested: let the user interface run.
    virtual void ProcessPendingEvents() = 0;

    // Read afresh for every orientation.
    virtual int AlphaSliderDegrees() = 0;
    virtual int BetaSliderDegrees() = 0;
    virtual bool ShowPicture() = 0;

    // Painting one orientation, far to near (only when ShowPicture() is true).
    virtual void PaintMolecule(const TurnedMolecule& molecule, const PictureValues& values) = 0;

    virtual void SetProgressText(const std::string& text) = 0;
    virtual void SetScaleText(const std::string& text) = 0;
    virtual void AppendResultsLine(const std::string& line) = 0;
};

}  // namespace kestrane
