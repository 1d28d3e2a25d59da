#pragma once
// The orientation-averaged projected area of the molecule: the projection approximation of its
// collision cross-section.

#include <string>

#include "engine/OrientationSets.h"
#include "engine/ScanHost.h"
#include "model/MoleculeState.h"

namespace kestrane {

struct ScanSettings {
    bool AddSummary = false;      // add the summary line to the results log at the end
    std::string LogPath;          // the orientation log; empty: no log
    char DecimalSeparator = '.';  // for the progress, scale and summary texts
};

// Turns the molecule through AngleSteps x AngleSteps orientations from the slider angles, measures
// each projected area, and leaves the running mean in MeanSigma.
void ScanOrientations(MoleculeState& state, ScanHost& host, const ScanSettings& settings);

}  // namespace kestrane
