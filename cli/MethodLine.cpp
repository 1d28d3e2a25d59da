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

std::string MethodName(const CrossSectionSettings& measure) {
    switch (measure.Method) {
        case MethodKind::ProjectionGrid:
            return "PA (projected area on a " + std::to_string(measure.GridSteps) + "-step grid)";
        case MethodKind::ProjectionExact:
            return "PA (exact projected area)";
        case MethodKind::HardSphere:
            return "EHSS (exact hard-sphere scattering) in " + measure.BufferGas.Name + " at " +
                   Number(measure.Temperature) + " K";
        case MethodKind::Trajectory:
            return "TM (trajectory method) in " + measure.BufferGas.Name + " at " +
                   Number(measure.Temperature) + " K";
    }
    return {};
}

std::string Averaging(const SigmaRequest& request) {
    const CrossSectionSettings& measure = request.Measure;
    if (measure.Average == Averaging::Grid)
        return "averaged over the Alpha/Beta grid of " + std::to_string(measure.OrientationCount) +
               (measure.OrientationCount == 1 ? " orientation" : " orientations") +
               " (the desktop window's figure; no standard error)";
    const bool paths = measure.Method == MethodKind::HardSphere ||
                       measure.Method == MethodKind::Trajectory;
    if (measure.Directions > 0) {
        if (!paths)
            return "averaged over at least " + std::to_string(measure.Directions) +
                   " sphere directions";
        const long long count = measure.Directions * MethodOf(measure.Method).PathsPerRotation;
        return "following at least " + std::to_string(count) + " paths";
    }
    return (paths ? "over random rotations to " : "averaged over the sphere to ") +
           Number(measure.PrecisionPercent) + " % standard error";
}

std::string Sizes(const SigmaRequest& request) {
    if (request.Measure.Method == MethodKind::Trajectory) return "potential: " + request.Potential;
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
