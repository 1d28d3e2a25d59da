#include "cli/CollisionRadii.h"

#include "cli/ExitStatus.h"
#include "engine/CollisionGeometry.h"

namespace kestrane::cli {

void SetCollisionRadii(MoleculeState& state, const SigmaRequest& request) {
    if (request.Radii == "default") {
        PrepareAtoms(state, request.Angles, request.GasRadiusText, '.');
        return;
    }
    throw FileError("radius set '" + request.Radii + "' is not available yet");
}

}  // namespace kestrane::cli
