#pragma once
// One structure of the sigma command: what an Open followed by "Calculate sigma" gives in the
// window, or the sphere averaging of the same molecule.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/ProgressBar.h"
#include "cli/Requests.h"
#include "engine/CrossSection.h"
#include "model/RadiusSet.h"
#include "readers/StructureStream.h"
#include "transport/Mobility.h"

namespace kestrane::cli {

struct SigmaResult {
    std::string File;   // as given on the command line
    int Frame = 1;      // the structure's place in its file, from 1
    std::string Title;  // the structure's title, if its file gives one
    std::optional<double> EnergyHartree;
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

// Computes the cross-section of one structure of the file at path on at most threads threads,
// then writes its orientation log if asked. Throws OutputFileError for a log that cannot be opened
// (nothing is computed), FileError for a structure that failed or has no atoms, ConversionError,
// MissingRadiusError or CrossSectionError.
SigmaResult ComputeSigmaStructure(const SigmaRequest& request, const RadiusSet& radii,
                                  const std::string& path, const Structure& structure, int threads,
                                  FileProgress& progress);

}  // namespace kestrane::cli
