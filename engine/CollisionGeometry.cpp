/*
 * Adds the gas radius to each atom's VdwRadius and stores the sum and its square in the state. The
 * text overload only converts the radius, then leaves the arithmetic to the numeric one.
 */
#include "engine/CollisionGeometry.h"

#include <algorithm>
#include <cstddef>

#include "text/TextConversions.h"

namespace kestrane {

void PrepareAtoms(MoleculeState& state, int count, std::string_view gasRadiusText,
                  char decimalSeparator) {
    state.OrientationCount = count;
    PrepareAtoms(state, count, ParseReal(gasRadiusText, decimalSeparator));
}

void PrepareAtoms(MoleculeState& state, int count, double gasRadius) {
    state.OrientationCount = count;
    state.GasRadius = gasRadius;

    const auto atoms = static_cast<std::size_t>(std::max(state.AtomCount, 0));
    state.CollisionRadius.resize(atoms);
    state.CollisionRadiusSq.resize(atoms);
    for (std::size_t i = 0; i < atoms; ++i) {
        // An atom without an entry counts as radius 0, so its collision radius is the gas radius
        // alone.
        const double vdw = i < state.VdwRadius.size() ? state.VdwRadius[i] : 0.0;
        // The square is taken of the extended sum, not of the stored collision radius.
        const long double sum = static_cast<long double>(vdw) + state.GasRadius;
        state.CollisionRadius[i] = static_cast<double>(sum);
        state.CollisionRadiusSq[i] = static_cast<double>(sum * sum);
    }
}

}  // namespace kestrane
