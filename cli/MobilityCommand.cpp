/*
 * Computes an ion's mobility from the request's cross section and transport conditions and prints
 * it as text or JSON. Both forms draw on the same result and the same formatted lines, and the
 * whole output is gathered in one string before it is written.
 */
#include "cli/MobilityCommand.h"

#include "cli/ExitStatus.h"
#include "cli/JsonLine.h"
#include "cli/StandardOutput.h"

namespace kestrane::cli {

int RunMobilityCommand(const MobilityRequest& request) {
    const MobilityResult result = ComputeMobility(request.Sigma, request.Transport);
    const std::array<std::string, 3> lines = MobilityLines(result, request.Transport, '.');
    std::string out;
    if (request.Json) {
        // The inputs are echoed beside the results. k0_temperature comes from neither the request
        // nor the result, and the drift line of the text form has no entry here.
        out = JsonLine(Json{{"sigma", request.Sigma},
                            {"ion_mass", request.Transport.IonMass},
                            {"gas_mass", request.Transport.GasMass},
                            {"temperature", request.Transport.Temperature},
                            {"pressure", request.Transport.Pressure},
                            {"charge", request.Transport.Charge},
                            {"effective_cross_section", result.EffectiveCrossSection},
                            {"k0", result.K0},
                            {"k0_temperature", ReducedMobilityTemperature},
                            {"k", result.K},
                            {"diffusion", result.D},
                            {"mobility", lines}});
    } else {
        for (const std::string& line : lines) out += line + "\n";
        out += DriftMobilityLine(result, request.Transport, '.') + "\n";
    }
    WriteOutput(out);
    return ExitOk;
}

}  // namespace kestrane::cli
