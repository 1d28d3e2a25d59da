#pragma once
// One file of the sigma command: what an Open followed by "Calculate sigma" gives in the window,
// or the sphere averaging of the same molecule.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/ProgressBar.h"
#include "cli/Requests.h"
#include "engine/CrossSection.h"
#include "model/RadiusSet.h"
#include "transport/Mobility.h"

namespace kestrane::cli {

struct SigmaResult {
    std::string File;      // as given on the command line
    std::string PathLine;  // the results-log line of the load
    std::string Summary;   // the summary line of the grid scan, or the sphere's result line
    Averaging Average = Averaging::Grid;
    AreaKind Area = AreaKind::Grid;
    std::string Radii;
    int Atoms = 0;
    double FrameWidth = 0.0;  // grid area
    int GridSteps = 0;        // grid area
    int RequestedOrientations = 0;
    long long MeasuredOrientations = 0;
    double GasRadius = 0.0;
    double MeanSigma = 0.0;
    double StandardError = 0.0;  // sphere
    bool PrecisionReached = true;
    std::optional<MobilityResult> Mobility;    // with --mobility
    std::array<std::string, 3> MobilityLines;  // with --mobility
    std::vector<std::string> Warnings;         // the figure stands, but may mislead
    std::string LogFailure;  // why the orientation log could not be written; empty: it was
};

// Loads the file and computes its cross-section on at most threads threads, then writes its
// orientation log if asked. Throws OutputFileError for a log that cannot be opened (nothing is
// computed), FileError, ConversionError, FileFormatError, MissingRadiusError or CrossSectionError.
SigmaResult ComputeSigmaFile(const SigmaRequest& request, const RadiusSet& radii,
                             const std::string& path, int threads, FileProgress& progress);

}  // namespace kestrane::cli
