#pragma once
// Collision radii: every atom's hard-sphere radius enlarged by the radius of a gas atom.

#include <string_view>

#include "model/MoleculeState.h"

namespace kestrane {

// Sets OrientationCount to count, converts the gas-radius text (throws ConversionError, after
// OrientationCount has been set), then forms CollisionRadius and CollisionRadiusSq of every atom.
void PrepareAtoms(MoleculeState& state, int count, std::string_view gasRadiusText,
                  char decimalSeparator);
// The same with the gas radius already converted.
void PrepareAtoms(MoleculeState& state, int count, double gasRadius);

}  // namespace kestrane
