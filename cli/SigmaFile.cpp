#include "cli/SigmaFile.h"

#include "cli/CliScanHost.h"
#include "cli/LoadMolecule.h"
#include "engine/CollisionGeometry.h"
#include "engine/OrientationScan.h"

namespace kestrane::cli {

SigmaResult ComputeSigmaFile(const SigmaRequest& request, const std::string& path, int threads,
                             ProgressBar& progress) {
    LoadedMolecule loaded = LoadMolecule(path, request.Variant);
    MoleculeState& state = loaded.State;

    // The Open command's one-orientation view scan is left out: "Calculate sigma" prepares the
    // atoms afresh and its scan replaces every value and the log that the view scan would leave.
    PrepareAtoms(state, request.Angles, request.GasRadiusText, '.');
    CliScanHost host(request.Steps, request.AlphaDegrees, request.BetaDegrees, progress);
    const long long angleSteps = AngleStepsFor(request.Angles);
    progress.AddOrientations(angleSteps * angleSteps);
    ScanSettings settings;
    settings.AddSummary = true;
    settings.LogPath = request.LogPath;
    settings.DecimalSeparator = '.';
    settings.Threads = threads;
    ScanOrientations(state, host, settings);

    SigmaResult result;
    result.File = path;
    result.PathLine = loaded.PathLine;
    const std::vector<std::string> lines = host.ResultsLines();
    if (!lines.empty()) result.Summary = lines.back();
    result.Atoms = state.AtomCount;
    result.FrameWidth = state.FrameWidth;
    result.GridSteps = state.GridSteps;
    result.RequestedOrientations = state.OrientationCount;
    result.MeasuredOrientations = state.CompletedOrientations;
    result.GasRadius = state.GasRadius;
    result.MeanSigma = state.MeanSigma;
    if (request.Mobility) {
        result.Mobility = ComputeMobility(state.MeanSigma, request.Transport);
        result.MobilityLines = MobilityLines(*result.Mobility, request.Transport, '.');
    }
    return result;
}

}  // namespace kestrane::cli
