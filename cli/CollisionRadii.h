#pragma once
// The collision radii of a loaded molecule, from the radius set the command line names.

#include "cli/Requests.h"
#include "model/MoleculeState.h"

namespace kestrane::cli {

// "default": the element radii plus the gas radius, as "Calculate sigma" prepares them; any
// other set: its collision distances, with a gas radius of 0. Throws ConversionError for a bad
// gas radius, and FileError for a radius file that cannot be read or an element the set lacks.
void SetCollisionRadii(MoleculeState& state, const SigmaRequest& request);

}  // namespace kestrane::cli
