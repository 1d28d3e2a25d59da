#pragma once
// The per-structure step every front end goes through: prepare one structure's atoms, measure it
// as the request says, and make its record with its warnings. For the grid averaging this is what
// an Open followed by "Calculate sigma" gives in the window.

#include <array>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/CrossSection.h"
#include "model/RadiusSet.h"
#include "readers/StructureStream.h"
#include "run/Composition.h"
#include "run/SigmaRequest.h"
#include "transport/Mobility.h"

namespace kestrane {

struct SigmaResult {
    std::string File;   // as the front end names it
    int Frame = 1;      // the structure's place in its file, from 1
    std::string Title;  // the structure's title, if its file gives one
    std::optional<double> EnergyHartree;
    Averaging Average = Averaging::Grid;
    MethodKind Method = MethodKind::ProjectionGrid;
    std::string Radii;  // the radius set's name or file; "given" for the structure's own radii
    int Atoms = 0;
    kestrane::Composition Composition;  // what the structure's load gave
    double FrameWidth = 0.0;            // methods on the grid
    int GridSteps = 0;                  // methods on the grid
    int RequestedOrientations = 0;
    long long MeasuredOrientations = 0;
    // The grid's last orientation, radians, which its summary line names.
    double LastAlpha = 0.0, LastBeta = 0.0;
    double GasRadius = 0.0;
    double MeanSigma = 0.0;
    double StandardError = 0.0;  // sphere
    bool PrecisionReached = true;
    // The methods that follow gas particles: the gas, the potential (tm), the temperature and
    // the paths followed.
    std::string Gas;
    std::string Potential;
    double Temperature = 0.0;
    long long Trajectories = 0;
    long long FailedTrajectories = 0;
    std::optional<MobilityResult> Mobility;  // when asked for
    // What the mobility took, when asked for: the ion mass given or the structure's own, and the
    // ion's charge state.
    MobilityInputs Transport;
    // What the trajectory method and the mobility took the ion's charges from (IonCharge.h's
    // Source) and its charge state; empty and 0 when neither was asked for.
    std::string ChargeSource;
    int NetCharge = 0;
    std::vector<std::string> Warnings;  // the figure stands, but may mislead
    std::string LogFailure;     // why the orientation log could not be written; empty: it was
    std::vector<double> Areas;  // every orientation's figure, when the request keeps them

    bool operator==(const SigmaResult&) const = default;
};

// The sum of the atoms' standard atomic masses, u: the ion mass unless one is given.
double StructureMass(const Structure& structure);

// Measures one structure of the file at path on at most threads threads, then writes its
// orientation log if asked. Throws OutputFileError for a log that cannot be opened (nothing is
// computed), FileError for a structure that failed or has no atoms, MissingRadiusError or
// CrossSectionError.
// What a caller that draws the averaging as it goes (the window's convergence plot) also wants:
// each set of directions or rotations as it finishes, and whether the run was stopped.
struct MeasureWatch {
    SetFinishedCallback OnSet;
    bool Stopped = false;  // set by the step
};

SigmaResult MeasureStructure(const SigmaRequest& request, const RadiusSet& radii,
                             const std::string& path, const Structure& structure, int threads,
                             const ProgressCallback& progress = {}, std::stop_token stop = {},
                             MeasureWatch* watch = nullptr);

// The lines a result is printed as, made from its numbers when they are printed: the summary
// line of the grid scan, the sphere's or the scattering's result line; with the mobility its
// separator, "Ko = " and "D = " lines, and the drift gas's "K = " line.
std::string ResultSummary(const SigmaResult& result, char decimalSeparator = '.');
std::array<std::string, 3> ResultMobilityLines(const SigmaResult& result,
                                               char decimalSeparator = '.');
std::string ResultDriftMobilityLine(const SigmaResult& result, char decimalSeparator = '.');

// "TM in he (mobcal2000), T = 298 K,  Sigma = 61.452,  SE = 0.164 (0.267 %),  131072 paths", as
// every front end writes it, with the given decimal separator.
std::string ScatteringSummaryLine(const SigmaResult& result, char decimalSeparator);

// The warning of paths that failed, or empty when none did.
std::string FailedPathsWarning(const SigmaResult& result);

// Why the figure of a sphere or rotation average is no result, or empty when it is one: a
// cross-section is a positive, finite area, and anything else is the noise of too few samples (a
// sparse ion met by too few paths) or arithmetic gone beyond the doubles. MeasureStructure throws
// it as a CrossSectionError.
std::string UntrustworthyFigure(const SigmaResult& result);

// The warning of a sphere or rotation average that did not reach (or does not claim) the
// precision asked for, or empty when it did.
std::string MissedPrecisionWarning(const SigmaResult& result, double precisionPercent);

}  // namespace kestrane
