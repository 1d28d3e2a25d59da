#include "cli/SigmaOutput.h"

#include "cli/JsonLine.h"

namespace kestrane::cli {

std::string SigmaText(const SigmaResult& result) {
    std::string text = result.PathLine + "\n" + result.Summary + "\n";
    if (result.Mobility) {
        for (const std::string& line : result.MobilityLines) text += line + "\n";
    }
    return text;
}

std::string SigmaJson(const SigmaResult& result) {
    Json object;
    object["file"] = result.File;
    object["atoms"] = result.Atoms;
    object["frame_width"] = result.FrameWidth;
    object["grid_steps"] = result.GridSteps;
    object["orientations"] = result.MeasuredOrientations;
    object["requested_orientations"] = result.RequestedOrientations;
    object["gas_radius"] = result.GasRadius;
    object["mean_sigma"] = result.MeanSigma;
    object["summary"] = result.Summary;
    if (result.Mobility) {
        object["k0"] = result.Mobility->K0;
        object["diffusion"] = result.Mobility->D;
        object["mobility"] = result.MobilityLines;
    }
    return JsonLine(object);
}

}  // namespace kestrane::cli
