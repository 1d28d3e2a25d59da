#include "cli/SigmaOutput.h"

#include "cli/EscapedText.h"
#include "cli/JsonLine.h"

namespace kestrane::cli {

std::string SigmaText(const SigmaResult& result) {
    // A newline or an escape sequence in the path would break the two lines or act on the terminal.
    std::string text = EscapedText(result.PathLine) + "\n" + result.Summary + "\n";
    if (result.Mobility) {
        for (const std::string& line : result.MobilityLines) text += line + "\n";
        text += result.DriftMobilityLine + "\n";
    }
    return text;
}

std::string SigmaJson(const SigmaResult& result) {
    return JsonLine(SigmaObject(result));
}

Json SigmaObject(const SigmaResult& result, const std::function<void(Json&)>& afterFile) {
    const bool grid = result.Average == Averaging::Grid;
    Json object;
    AddFileName(object, result.File);
    if (afterFile) afterFile(object);
    object["atoms"] = result.Atoms;
    Json composition = Json::object();
    for (const ElementTally& element : result.Composition.Elements)
        composition[element.Symbol] = element.Count;
    object["composition"] = std::move(composition);
    object["waters_left_out"] = result.Composition.WatersLeftOut;
    if (!result.Composition.Chains.empty()) object["chains"] = result.Composition.Chains;
    object["average"] = AveragingName(result.Average);
    const MethodRow& method = MethodOf(result.Method);
    object["method"] = method.Option;
    if (!method.Scatters) object["area"] = method.AreaName;
    if (method.Scatters) {
        object["gas"] = result.Gas;
        if (!result.Potential.empty()) object["potential"] = result.Potential;
        object["temperature"] = result.Temperature;
        object["trajectories"] = result.Trajectories;
        object["failed_trajectories"] = result.FailedTrajectories;
    }
    object["radii"] = result.Radii;
    if (!result.ChargeSource.empty()) {
        object["charge_source"] = result.ChargeSource;
        object["net_charge"] = result.NetCharge;
    }
    if (MethodOf(result.Method).UsesGrid) {
        object["frame_width"] = result.FrameWidth;
        object["grid_steps"] = result.GridSteps;
    }
    if (grid) {
        object["orientations"] = result.MeasuredOrientations;
        object["requested_orientations"] = result.RequestedOrientations;
    }
    object["gas_radius"] = result.GasRadius;
    object["sigma"] = result.MeanSigma;
    if (grid) {
        object["mean_sigma"] = result.MeanSigma;
    } else {
        object["sigma_se"] = result.StandardError;
        object["directions"] = result.MeasuredOrientations;
        object["precision_reached"] = result.PrecisionReached;
    }
    object["summary"] = result.Summary;
    if (result.Mobility) {
        object["ion_mass"] = result.IonMass;
        object["k0"] = result.Mobility->K0;
        object["k0_temperature"] = ReducedMobilityTemperature;
        object["k"] = result.Mobility->K;
        object["diffusion"] = result.Mobility->D;
        object["mobility"] = result.MobilityLines;
    }
    if (!result.Warnings.empty()) object["warnings"] = result.Warnings;
    return object;
}

}  // namespace kestrane::cli
