/*
 * Looks up a radius set and gives a molecule's atoms their collision radii.
 */
#include "cli/CollisionRadii.h"

#include "engine/CollisionGeometry.h"
#include "readers/RadiusFile.h"

namespace kestrane::cli {

RadiusSet LoadRadiusSet(const std::string& nameOrPath) {
    // A built-in name wins over a file that bears the same name.
    if (std::optional<RadiusSet> builtIn = BuiltInRadiusSet(nameOrPath)) return *builtIn;
    return ReadRadiusFile(nameOrPath);
}

void SetCollisionRadii(MoleculeState& state, const SigmaRequest& request, const RadiusSet& set) {
    PrepareAtoms(state, request.Angles, request.GasRadiusText, '.');
    if (!set.AddsGasRadius) AssignCollisionRadii(state, set);
}

}  // namespace kestrane::cli
