/*
 * Turns one structure into a SigmaResult. It rejects a failed or empty structure, opens the
 * orientation log, builds a molecule state with atoms and radii, scans it, and then fills the
 * result from the scan. The two averagings fill different fields: the grid one reports requested
 * angles and may write the log, the sphere one reports a standard error and whether the precision
 * was reached. Problems before or during the scan leave as exceptions; later ones become warnings
 * or LogFailure beside the figure.
 */
#include "cli/SigmaFile.h"

#include <optional>

#include "cli/CollisionRadii.h"
#include "cli/ExitStatus.h"
#include "cli/OrientationLogFile.h"
#include "engine/ScanTexts.h"
#include "readers/LoadGeometry.h"

namespace kestrane::cli {

namespace {

// Copies the request's choices into the engine's settings. The thread count is the caller's share
// for this structure, not the request's own number.
CrossSectionSettings SettingsFor(const SigmaRequest& request, int threads) {
    CrossSectionSettings settings;
    settings.Average = request.Average;
    settings.Area = request.Area;
    settings.GridSteps = request.Steps;
    settings.OrientationCount = request.Angles;
    settings.AlphaDegrees = request.AlphaDegrees;
    settings.BetaDegrees = request.BetaDegrees;
    settings.PointSet = request.PointSet;
    settings.PrecisionPercent = request.PrecisionPercent;
    settings.Directions = request.Directions;
    settings.Seed = request.Seed;
    settings.Threads = threads;
    return settings;
}

}  // namespace

SigmaResult ComputeSigmaStructure(const SigmaRequest& request, const RadiusSet& radii,
                                  const std::string& path, const Structure& structure, int threads,
                                  FileProgress& progress) {
    // A structure that could not be read carries its reason in Failure; it becomes an exception
    // here, before a log is opened.
    if (!structure.Failure.empty()) throw FileError(structure.Failure);
    if (structure.Atoms.Atoms.empty()) throw FileError("no atoms were found in the file");
    // A log that cannot be written fails the file before the scan rather than after it.
    std::optional<OrientationLogFile> log;
    // The log belongs to the grid averaging; for the sphere it stays empty.
    if (!request.LogPath.empty() && request.Average == Averaging::Grid)
        log.emplace(request.LogPath);

    MoleculeState state;
    // The atoms go into the state before their radii, which are set on that same state.
    CommitAtoms(state, structure.Atoms);
    SetCollisionRadii(state, request, radii);

    const auto onProgress = [&](long long done, long long total) { progress.Report(done, total); };
    const CrossSectionResult computed =
        ComputeCrossSection(CollisionAtomsOf(state), SettingsFor(request, threads), {}, onProgress);

    SigmaResult result;
    result.File = path;
    result.Frame = structure.Frame;
    result.Title = structure.Title;
    result.EnergyHartree = structure.EnergyHartree;
    result.PathLine = path;
    result.Average = request.Average;
    result.Area = request.Area;
    result.Radii = request.Radii;
    result.Atoms = state.AtomCount;
    result.GasRadius = state.GasRadius;
    result.MeanSigma = computed.Mean;
    // Counts the areas actually computed, which is kept apart from the number of angles requested.
    result.MeasuredOrientations = static_cast<long long>(computed.Areas.size());
    // Atoms of no known element keep radius 0 under the default radii (any other set has refused
    // them already): the figure stands, but the user should know.
    for (const UnknownAtom& atom : state.UnknownAtoms)
        result.Warnings.push_back(UnknownAtomWarning(atom));
    if (request.Area == AreaKind::Grid) {
        result.FrameWidth = computed.Placement.FrameWidth;
        result.GridSteps = request.Steps;
        for (std::string& warning : GridFitWarnings(computed.Fit, "--average sphere"))
            result.Warnings.push_back(std::move(warning));
    }
    if (request.Average == Averaging::Grid) {
        result.RequestedOrientations = request.Angles;
        // The summary line names the last orientation scanned; a scan without orientations gives a
        // default one, because back() on an empty vector is undefined.
        const Orientation last =
            computed.Orientations.empty() ? Orientation{} : computed.Orientations.back();
        result.Summary =
            SummaryLine(request.Angles, state.GasRadius, last.Alpha, last.Beta, computed.Mean, '.');
        if (log) {
            // The figure stands even if its log cannot be put in place.
            try {
                log->Commit(OrientationLogText(computed));
            } catch (const OutputFileError& error) {
                result.LogFailure = error.what();
            }
        }
    } else {
        result.StandardError = computed.StandardError;
        result.PrecisionReached = computed.PrecisionReached;
        result.Summary = SphereSummaryLine(computed.Directions, state.GasRadius, computed.Mean,
                                           computed.StandardError, '.');
    }
    if (request.Mobility) {
        // The mobility is derived from the mean of this scan, so it follows whichever averaging
        // was chosen.
        result.Mobility = ComputeMobility(computed.Mean, request.Transport);
        result.MobilityLines = MobilityLines(*result.Mobility, request.Transport, '.');
    }
    return result;
}

}  // namespace kestrane::cli
