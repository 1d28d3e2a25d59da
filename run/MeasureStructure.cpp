/*
 * Measures one structure from start to finish and words the outcome. MeasureStructure checks the
 * structure, settles its charges, prepares its atoms, runs ComputeCrossSection and copies what
 * came back into a SigmaResult, with warnings and, if asked for, a mobility. Problems that spoil
 * the figure are thrown with the file and frame attached; lesser ones are collected as warnings in
 * the result. The remaining public functions mostly turn a finished SigmaResult into text and
 * choose their wording by its method and averaging.
 */
#include "run/MeasureStructure.h"

#include <cmath>

#include "engine/ScanTexts.h"
#include "model/ElementMasses.h"
#include "model/PairPotentials.h"
#include "readers/LoadGeometry.h"
#include "run/CollisionRadii.h"
#include "run/Composition.h"
#include "run/IonCharge.h"
#include "run/OrientationLogFile.h"
#include "run/RunErrors.h"
#include "text/TextConversions.h"

namespace kestrane {

namespace {

// Where a structure's failure lies: its file and its place in it.
ErrorPlace PlaceOf(const std::string& path, const Structure& structure) {
    return {path, std::nullopt, structure.Frame};
}

// The trajectory method's pair terms, and the charges its ion-induced dipole needs: a structure
// without them is refused rather than measured as if neutral.
void AddPotential(PreparedStructure& prepared, const SigmaRequest& request,
                  const Structure& structure, const std::string& path, const IonCharge& ion) {
    // Fills the per-atom arrays of the prepared atoms in place. Charges are set first, since a
    // structure without them is refused whatever the potential.
    std::vector<double>& charges = prepared.Atoms.Charge;
    charges = ion.Charges;
    if (charges.empty())
        throw FileError(
            "the trajectory method needs partial charges, and this structure has none: use a "
            "MOBCAL input (calc or equal), a PQR file, an XYZ file with a fifth column of "
            "charges, " +
                request.ChargesAdvice,
            PlaceOf(path, structure));
    // Looked up by name at run time, so a name the table lacks is reported as an error of this
    // structure.
    const PairPotential* potential = FindPairPotential(request.Potential);
    if (!potential)
        throw FileError("no potential named " + request.Potential, PlaceOf(path, structure));
    // MobCal-MPI's terms come from each atom's own parameters, which are never guessed.
    if (potential->FromMmff) {
        // The parameters must match the atoms one for one. A partly filled list is refused like an
        // empty one, since the terms are taken by position.
        if (structure.Mmff.size() != prepared.Atoms.X.size())
            throw FileError("the potential " + potential->Name +
                                " needs each atom's MMFF94 parameters (alpha, N, A, G), which "
                                "MobCal-MPI's nine-column .mfj atom lines give (x y z mass charge "
                                "alpha N A G) or Python's Structure(mmff=...); " +
                                path + " has none",
                            PlaceOf(path, structure));
        // The missing-term error knows nothing of the file, so it is thrown again as a FileError
        // that carries the path and frame.
        try {
            AtomPairTerms terms = MmffPairTermsOf(structure.Mmff, request.Measure.BufferGas.Name);
            prepared.Atoms.PairEpsilon = std::move(terms.Epsilon);
            prepared.Atoms.PairSigma = std::move(terms.Sigma);
        } catch (const MissingPairTermError& error) {
            throw FileError(error.what(), PlaceOf(path, structure));
        }
        return;
    }
    // Tabulated potentials take their terms from the atomic numbers alone; an element the table
    // lacks ends here as a FileError.
    try {
        AtomPairTerms terms = PairTermsOf(prepared.State.AtomicNumber, *potential);
        prepared.Atoms.PairEpsilon = std::move(terms.Epsilon);
        prepared.Atoms.PairSigma = std::move(terms.Sigma);
    } catch (const MissingPairTermError& error) {
        throw FileError(error.what(), PlaceOf(path, structure));
    }
}

}  // namespace

// Returns an empty text for a figure that can stand, otherwise the full message. NaN and infinite
// values fail for any method. A mean of 0 or less fails only for scattering methods, so a
// projected area of 0 passes.
std::string UntrustworthyFigure(const SigmaResult& result) {
    const bool scatters = MethodOf(result.Method).Scatters;
    if (std::isfinite(result.MeanSigma) && std::isfinite(result.StandardError) &&
        (!scatters || result.MeanSigma > 0.0))
        return {};
    std::string figure = "Sigma = " + FormatFixed(result.MeanSigma, 3, '.') +
                         ", SE = " + FormatFixed(result.StandardError, 3, '.');
    if (scatters) figure += ", from " + std::to_string(result.Trajectories) + " paths";
    return "the " + std::string(MethodOf(result.Method).Label) + " gave no trustworthy figure (" +
           figure +
           "): a cross-section is a positive number; follow more paths, or look for atoms far "
           "from the rest or charges beyond any chemistry";
}

// Returns an empty text when the precision was reached. Too many failed paths are reported first,
// because the standard error does not include their error and comparing it with the target would
// then mislead.
std::string MissedPrecisionWarning(const SigmaResult& result, double precisionPercent) {
    if (result.PrecisionReached) return {};
    const auto percent = [](double value) { return FormatGeneral(value, '.') + " %"; };
    // The share is compared by multiplying instead of dividing, and the test for paths above 0
    // keeps methods that follow none out of this branch.
    if (result.Trajectories > 0 && static_cast<double>(result.FailedTrajectories) >
                                       MostFailedShare * static_cast<double>(result.Trajectories))
        return "the precision is not claimed: more than " + percent(100.0 * MostFailedShare) +
               " of the paths failed, and their error is not in the standard error";
    // A standard error of 1.5 on a mean of 200 gives 0.750 %. MeasureStructure calls
    // UntrustworthyFigure first, so for a scattering method the mean is above 0 here.
    const double relative = 100.0 * result.StandardError / result.MeanSigma;
    return "the precision was not reached: the standard error is " + FormatFixed(relative, 3, '.') +
           " % of the mean, " + percent(precisionPercent) + " was asked for";
}

// Sums standard atomic masses, not those of particular isotopes. MeasureStructure uses it as the
// ion's mass when none was given.
double StructureMass(const Structure& structure) {
    double mass = 0.0;
    for (const AtomRecord& atom : structure.Atoms.Atoms)
        mass += StandardAtomicMass(atom.AtomicNumber);
    return mass;
}

// Refusals come before the costly scan, then the result is filled, then the figure is judged, and
// the mobility follows last. It throws instead of returning a result for input it cannot measure,
// so a returned result always holds a figure, though one from a stopped run covers only part of
// the work.
SigmaResult MeasureStructure(const SigmaRequest& request, const RadiusSet& radii,
                             const std::string& path, const Structure& structure, int threads,
                             const ProgressCallback& progress, std::stop_token stop,
                             MeasureWatch* watch) {
    // A reader can hand over a structure that already failed. Its message is raised before the
    // test for atoms, which would otherwise hide the real cause.
    if (!structure.Failure.empty()) throw FileError(structure.Failure, PlaceOf(path, structure));
    if (structure.Atoms.Atoms.empty())
        throw FileError("no atoms were found in the file", PlaceOf(path, structure));
    const CrossSectionSettings& measure = request.Measure;
    const bool grid = measure.Average == Averaging::Grid;
    // A log that cannot be written fails the structure before the scan rather than after it.
    std::optional<OrientationLogFile> log;
    // The log belongs to grid averaging; with sphere averaging a given path is ignored and no file
    // is opened.
    if (!request.LogPath.empty() && grid) log.emplace(request.LogPath);

    // Charges that cannot be the ion's fail the structure before any work.
    const IonCharge ion = ResolveIonCharge(structure, request);
    // AddPotential needs the prepared atoms and writes into them, so it has to follow this call
    // and precede the scan.
    PreparedStructure prepared =
        PrepareStructure(structure, measure.OrientationCount, measure.BufferGas, radii);
    if (MethodOf(measure.Method).NeedsPotential)
        AddPotential(prepared, request, structure, path, ion);
    const MoleculeState& state = prepared.State;
    CrossSectionSettings settings = measure;
    // Works on a copy, so the request can serve further structures. A thread count of 0 or below
    // becomes 1.
    settings.Threads = std::max(1, threads);
    settings.KeepAreas = request.KeepAreas;
    // Without a watch an empty callback is passed.
    CrossSectionResult computed = ComputeCrossSection(prepared.Atoms, settings, stop, progress,
                                                      watch ? watch->OnSet : SetFinishedCallback{});
    // Tells the caller that the figure comes from an unfinished run, since the result itself does
    // not record it.
    if (watch) watch->Stopped = computed.Stopped;

    SigmaResult result;
    result.File = path;
    result.Frame = structure.Frame;
    result.Title = structure.Title;
    result.EnergyHartree = structure.EnergyHartree;
    result.Average = measure.Average;
    result.Method = measure.Method;
    // Radii that the structure brings with it take the place of the requested set, so the set's
    // name must not be shown for them.
    result.Radii = structure.CollisionRadii.empty() ? request.Radii : "given";
    result.Atoms = state.AtomCount;
    result.Composition = CompositionOf(structure);
    result.GasRadius = state.GasRadius;
    // The count beside the mean depends on the averaging: the grid counts the areas it holds, the
    // sphere the directions it followed. The areas must therefore still be in computed at this
    // point.
    result.MeanSigma = computed.Mean;
    result.MeasuredOrientations =
        grid ? static_cast<long long>(computed.Areas.size()) : computed.Directions;
    // Atoms of no known element keep radius 0 under the default radii (any other set has refused
    // them already): the figure stands, but the user should know.
    for (const UnknownAtom& atom : state.UnknownAtoms)
        result.Warnings.push_back(UnknownAtomWarning(atom));
    result.ChargeSource = ion.Source;
    // NetCharge is set only when a source was named, which tells a charge of 0 from a charge that
    // was never asked for.
    if (!ion.Source.empty()) result.NetCharge = ion.Net;
    result.Warnings.insert(result.Warnings.end(), ion.Warnings.begin(), ion.Warnings.end());
    // UsesGrid concerns how a method measures an area, while the variable grid concerns how
    // orientations are averaged; the two are tested apart.
    if (MethodOf(measure.Method).UsesGrid) {
        result.FrameWidth = computed.Placement.FrameWidth;
        result.GridSteps = measure.GridSteps;
        for (std::string& warning : GridFitWarnings(computed.Fit, request.SphereOption))
            result.Warnings.push_back(std::move(warning));
    }
    if (grid) {
        result.RequestedOrientations = measure.OrientationCount;
        // A run stopped before its first orientation has no last one, and calling back on an empty
        // list is undefined, so default angles stand in.
        const Orientation last =
            computed.Orientations.empty() ? Orientation{} : computed.Orientations.back();
        result.LastAlpha = last.Alpha;
        result.LastBeta = last.Beta;
        if (log) {
            // The figure stands even if its log cannot be put in place.
            try {
                log->Commit(OrientationLogText(computed));
            } catch (const OutputFileError& error) {
                result.LogFailure = error.what();
            }
        }
    } else {
        // Grid averaging sets no standard error, so these two fields keep their defaults there.
        result.StandardError = computed.StandardError;
        result.PrecisionReached = computed.PrecisionReached;
    }
    if (MethodOf(measure.Method).Scatters) {
        result.Gas = measure.BufferGas.Name;
        result.Potential = request.Potential;
        result.Temperature = measure.Temperature;
        result.Trajectories = computed.Scattering.Trajectories;
        result.FailedTrajectories = computed.Scattering.Failed;
        // Needs both path counts, so it comes after they are copied into the result.
        if (std::string failed = FailedPathsWarning(result); !failed.empty())
            result.Warnings.push_back(std::move(failed));
    }
    // A stopped run is not held to these checks, as its figure is partial by the user's choice.
    // For a finished one the trust check goes first: it throws, and the precision warning divides
    // by the mean it has just tested.
    if (!grid && !computed.Stopped) {
        if (std::string untrustworthy = UntrustworthyFigure(result); !untrustworthy.empty())
            throw CrossSectionError(untrustworthy, PlaceOf(path, structure));
        if (std::string missed = MissedPrecisionWarning(result, measure.PrecisionPercent);
            !missed.empty())
            result.Warnings.push_back(std::move(missed));
    }
    if (request.Mobility) {
        // A copy again, because mass and charge are replaced per structure.
        MobilityInputs transport = request.Transport;
        // Unless given, the ion weighs what its atoms weigh.
        if (request.IonMassFromStructure) transport.IonMass = StructureMass(structure);
        // The settled charge replaces the stated one, so the mobility describes the same ion as
        // the cross-section.
        transport.Charge = ion.Net;
        result.Mobility = ComputeMobility(computed.Mean, transport);
        // Keeps the inputs actually used, from which the mobility lines are worded later.
        result.Transport = transport;
    }
    // Done last, because moving the areas empties the list that the orientation count and the log
    // text read.
    if (request.KeepAreas) result.Areas = std::move(computed.Areas);
    return result;
}

// Scattering is tested first, as those methods need their own line with gas, temperature and paths
// whatever the averaging; the others split by averaging.
std::string ResultSummary(const SigmaResult& result, char decimalSeparator) {
    if (MethodOf(result.Method).Scatters) return ScatteringSummaryLine(result, decimalSeparator);
    if (result.Average == Averaging::Grid)
        return SummaryLine(result.RequestedOrientations, result.GasRadius, result.LastAlpha,
                           result.LastBeta, result.MeanSigma, decimalSeparator);
    return SphereSummaryLine(result.MeasuredOrientations, result.GasRadius, result.MeanSigma,
                             result.StandardError, decimalSeparator);
}

std::array<std::string, 3> ResultMobilityLines(const SigmaResult& result, char decimalSeparator) {
    // Without a mobility the three strings are empty, so callers need no test of their own.
    if (!result.Mobility) return {};
    return MobilityLines(*result.Mobility, result.Transport, decimalSeparator);
}

std::string ResultDriftMobilityLine(const SigmaResult& result, char decimalSeparator) {
    if (!result.Mobility) return {};
    return DriftMobilityLine(*result.Mobility, result.Transport, decimalSeparator);
}

std::string ScatteringSummaryLine(const SigmaResult& result, char decimalSeparator) {
    // A mean and standard error that are both 0 make this NaN, which is printed as "n/a" instead
    // of a percentage.
    const double relative = 100.0 * result.StandardError / result.MeanSigma;
    std::string line = std::string(MethodOf(result.Method).ShortLabel) + " in " + result.Gas;
    if (!result.Potential.empty()) line += " (" + result.Potential + ")";
    line += ", T = " + FormatGeneral(result.Temperature, decimalSeparator) +
            " K,  Sigma = " + FormatFixed(result.MeanSigma, 3, decimalSeparator) +
            ",  SE = " + FormatFixed(result.StandardError, 3, decimalSeparator) + " (" +
            (std::isnan(relative) ? "n/a" : FormatFixed(relative, 3, decimalSeparator) + " %") +
            "),  " + std::to_string(result.Trajectories) + " paths";
    // Failed paths are mentioned only when there are some, so the usual line stays short.
    if (result.FailedTrajectories > 0)
        line += ", " + std::to_string(result.FailedTrajectories) + " failed";
    return line;
}

// Returns an empty text when no path failed. The total includes the failed paths: 3 failed out of
// 1000 reads "3 of 1000 paths failed".
std::string FailedPathsWarning(const SigmaResult& result) {
    if (result.FailedTrajectories <= 0) return {};
    return std::to_string(result.FailedTrajectories) + " of " +
           std::to_string(result.Trajectories) +
           " paths failed (orbiting or losing energy); they are counted as they stood";
}

}  // namespace kestrane
