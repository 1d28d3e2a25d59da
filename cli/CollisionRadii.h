#pragma once
// The collision radii of a loaded molecule, from the radius set the command line names.

#include <string>

#include "cli/Requests.h"
#include "model/MoleculeState.h"
#include "model/RadiusSet.h"

namespace kestrane::cli {

// A built-in set by its name, or the set of a radius file. Throws FileFormatError for a radius
// file that cannot be read or holds a bad line.
RadiusSet LoadRadiusSet(const std::string& nameOrPath);

// The default set: the element radii plus the gas radius, as "Calculate sigma" prepares them; any
// other set: its collision distances, with a gas radius of 0. Throws ConversionError for a bad
// gas radius and MissingRadiusError for an element the set lacks.
void SetCollisionRadii(MoleculeState& state, const SigmaRequest& request, const RadiusSet& set);

}  // namespace kestrane::cli
