#pragma once
// One file of the sigma command: what an Open followed by "Calculate sigma" gives in the window.

#include <array>
#include <optional>
#include <string>

#include "cli/ProgressBar.h"
#include "cli/Requests.h"
#include "transport/Mobility.h"

namespace kestrane::cli {

struct SigmaResult {
    std::string File;      // as given on the command line
    std::string PathLine;  // the results-log line of the load
    std::string Summary;   // the results-log line of the full scan
    int Atoms = 0;
    double FrameWidth = 0.0;
    int GridSteps = 0;
    int RequestedOrientations = 0;
    int MeasuredOrientations = 0;
    double GasRadius = 0.0;
    double MeanSigma = 0.0;
    std::optional<MobilityResult> Mobility;    // with --mobility
    std::array<std::string, 3> MobilityLines;  // with --mobility
};

// Loads the file and runs the full scan on at most threads threads. Throws FileError or
// ConversionError.
SigmaResult ComputeSigmaFile(const SigmaRequest& request, const std::string& path, int threads,
                             ProgressBar& progress);

}  // namespace kestrane::cli
