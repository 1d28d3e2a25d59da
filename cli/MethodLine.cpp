/*
 * Builds one line of text that tells how a cross section is measured. MethodLine joins three
 * parts, each made from the request's settings: the method's name, the averaging, and the radii or
 * potential. The method's row, looked up with MethodOf, steers the wording through its Scatters,
 * UsesGrid and NeedsPotential flags.
 */
#include "cli/MethodLine.h"

#include "cli/EscapedText.h"
#include "engine/Methods.h"
#include "model/RadiusSet.h"
#include "text/TextConversions.h"

namespace kestrane::cli {

namespace {

std::string Number(double value) {
    return FormatGeneral(value, '.');
}

// "PA (projected area on a 300-step grid)", "TM (trajectory method) in he at 298 K": the row's
// short label, then what it measures.
std::string MethodName(const CrossSectionSettings& measure) {
    const MethodRow& row = MethodOf(measure.Method);
    std::string name = std::string(row.ShortLabel) + " (";
    // Scattering is tested first, so a row with both flags set is described by gas and
    // temperature, without its grid.
    if (row.Scatters)
        return name + std::string(row.OptionLabel) + ") in " + measure.BufferGas.Name + " at " +
               Number(measure.Temperature) + " K";
    if (row.UsesGrid)
        return name + "projected area on a " + std::to_string(measure.GridSteps) + "-step " +
               std::string(row.AreaName) + ")";
    return name + std::string(row.AreaName) + " projected area)";
}

std::string Averaging(const SigmaRequest& request) {
    const CrossSectionSettings& measure = request.Measure;
    // The grid comes before the other cases, so a direction count or precision in the same request
    // is not mentioned with it.
    if (measure.Average == Averaging::Grid)
        return "averaged over the Alpha/Beta grid of " + std::to_string(measure.OrientationCount) +
               (measure.OrientationCount == 1 ? " orientation" : " orientations") +
               " (the desktop window's figure; no standard error)";
    const MethodRow& row = MethodOf(measure.Method);
    // A positive count takes the place of the precision target; zero or less falls through to the
    // percentage.
    if (measure.Directions > 0) {
        if (!row.Scatters)
            return "averaged over at least " + std::to_string(measure.Directions) +
                   " sphere directions";
        // With 10 directions and 500 paths per rotation the text says at least 5000 paths.
        const long long count = measure.Directions * row.PathsPerRotation;
        return "following at least " + std::to_string(count) + " paths";
    }
    return (row.Scatters ? "over random rotations to " : "averaged over the sphere to ") +
           Number(measure.PrecisionPercent) + " % standard error";
}

std::string Sizes(const SigmaRequest& request) {
    if (MethodOf(request.Measure.Method).NeedsPotential) return "potential: " + request.Potential;
    // Only this exact name gets the wording with the gas radius; any other set is shown by name.
    if (request.Radii == DefaultRadiusSetName)
        return "radii: default (element radii + gas radius " +
               Number(request.Measure.BufferGas.Radius) + ")";
    return "radii: " + EscapedText(request.Radii);
}

}  // namespace

std::string MethodLine(const SigmaRequest& request) {
    return "Method: " + MethodName(request.Measure) + ", " + Averaging(request) + ";  " +
           Sizes(request);
}

}  // namespace kestrane::cli
