/*
 * Gives a structure's atoms the radii and charges a measurement needs. PrepareStructure commits
 * the atoms, fills in radii from the structure itself or from the set, and only then builds the
 * CollisionAtoms out of the state. Radii changed in the state after that step would not come from
 * this path.
 */
#include "run/CollisionRadii.h"

#include "engine/CollisionGeometry.h"
#include "readers/LoadGeometry.h"
#include "readers/RadiusFile.h"

namespace kestrane {

RadiusSet LoadRadiusSet(const std::string& nameOrPath) {
    // A built-in name wins over a file of the same name.
    if (std::optional<RadiusSet> builtIn = BuiltInRadiusSet(nameOrPath)) return *builtIn;
    return ReadRadiusFile(nameOrPath);
}

void SetCollisionRadii(MoleculeState& state, int orientationCount, const Gas& gas,
                       const RadiusSet& set) {
    PrepareAtoms(state, orientationCount, gas.Radius);
    if (!set.AddsGasRadius) AssignCollisionRadii(state, set);
}

PreparedStructure PrepareStructure(const Structure& structure, int orientationCount, const Gas& gas,
                                   const RadiusSet& set) {
    PreparedStructure prepared;
    MoleculeState& state = prepared.State;
    CommitAtoms(state, structure.Atoms);
    if (structure.CollisionRadii.empty()) {
        SetCollisionRadii(state, orientationCount, gas, set);
    } else {
        PrepareAtoms(state, orientationCount, 0.0);
        // Stops at the shorter list; atoms beyond it keep what PrepareAtoms gave them.
        for (std::size_t i = 0;
             i < structure.CollisionRadii.size() && i < state.CollisionRadius.size(); ++i) {
            const long double radius = structure.CollisionRadii[i];
            state.CollisionRadius[i] = structure.CollisionRadii[i];
            state.CollisionRadiusSq[i] = static_cast<double>(radius * radius);
        }
    }
    prepared.Atoms = CollisionAtomsOf(state);
    // Must follow the assignment above, which replaces the whole of prepared.Atoms.
    prepared.Atoms.Charge = structure.PartialCharges;
    return prepared;
}

}  // namespace kestrane
