#pragma once
// The atoms of a structure as a measurement takes them: the collision radius of every atom from the
// radius set chosen and the gas, and the partial charges the structure carries.

#include <string>

#include "engine/CrossSection.h"
#include "model/Gas.h"
#include "model/MoleculeState.h"
#include "model/RadiusSet.h"
#include "readers/StructureStream.h"

namespace kestrane {

// A built-in set by its name, or the set of a radius file. Throws FileFormatError for a radius
// file that cannot be read or holds a bad line.
RadiusSet LoadRadiusSet(const std::string& nameOrPath);

// The radii of a loaded molecule: the default set gives the element radii plus the gas radius, as
// "Calculate sigma" prepares them; any other set its collision distances, with a gas radius of 0.
// Throws MissingRadiusError for an element the set lacks; the state then keeps the default radii.
void SetCollisionRadii(MoleculeState& state, int orientationCount, const Gas& gas,
                       const RadiusSet& set);

// A structure's atoms with their styles and collision radii (its own, when it carries them: those
// are collision distances, as a radius set's are) and charges. The state is returned for its
// counts, unknown atoms and gas radius. Throws MissingRadiusError.
struct PreparedStructure {
    MoleculeState State;
    CollisionAtoms Atoms;
};
PreparedStructure PrepareStructure(const Structure& structure, int orientationCount, const Gas& gas,
                                   const RadiusSet& set);

}  // namespace kestrane
