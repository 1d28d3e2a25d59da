/*
 * Supplies the built-in radius sets and turns a chosen set into the collision radius of each atom
 * in the molecule. AddsGasRadius decides the path: when true, the atom's own radius comes from the
 * state and the gas radius is added; when false, the set's figure for the element is already the
 * full distance. A missing element is an error only on the second path.
 */
#include "model/RadiusSet.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "model/AtomStyles.h"
#include "model/ElementMasses.h"
#include "model/ElementTable.h"

namespace kestrane {
namespace {

// A name added here also needs its branch in BuiltInRadiusSet, which would otherwise return
// nullopt for it.
constexpr std::array<std::string_view, 2> BuiltInNames = {DefaultRadiusSetName, "mobcal-he"};

RadiusSet DefaultSet() {
    RadiusSet set{std::string(DefaultRadiusSetName),
                  true,
                  {},
                  "the program's own element radii (the window's atom styles, else the element "
                  "table's), each with the gas radius added"};
    // AssignCollisionRadii does not read these figures, since this set adds the gas radius and the
    // state's VdwRadius is used instead.
    for (int z = 1; z <= ElementCount; ++z) set.Radii[z] = StyleOf(z).VdwRadius;
    return set;
}

// MOBCAL's hard-sphere collision distances in helium (mobcal_He.f, rhs).
RadiusSet MobcalHeliumSet() {
    return {"mobcal-he",
            false,
            {{1, 2.2},
             {6, 2.7},
             {7, 2.7},
             {8, 2.7},
             {9, 2.7},
             {11, 2.853},
             {14, 2.95},
             {16, 3.5},
             {26, 3.5}},
            "MOBCAL's hard-sphere collision distances in helium (Mesleh et al., J. Phys. Chem. 100 "
            "(1996) 16082; mobcal_He.f, rhs)"};
}

[[noreturn]] void FailMissing(std::size_t atomIndex, int atomicNumber, const RadiusSet& set) {
    const std::string atom = "atom " + std::to_string(atomIndex + 1);
    const std::string_view symbol = ElementSymbol(atomicNumber);
    const std::string lacks = "the radius set " + set.Name + " has no radius for ";
    if (symbol.empty()) throw MissingRadiusError(atom + ": unknown element; " + lacks + "it");
    const std::string element(symbol);
    throw MissingRadiusError(atom + " (" + element + "): " + lacks + element);
}

}  // namespace

std::span<const std::string_view> BuiltInRadiusSetNames() {
    return BuiltInNames;
}

bool IsBuiltInRadiusSetName(std::string_view name) {
    return std::find(BuiltInNames.begin(), BuiltInNames.end(), name) != BuiltInNames.end();
}

std::optional<RadiusSet> BuiltInRadiusSet(std::string_view name) {
    if (name == DefaultRadiusSetName) return DefaultSet();
    if (name == "mobcal-he") return MobcalHeliumSet();
    return std::nullopt;
}

std::optional<double> RadiusFor(const RadiusSet& set, int atomicNumber) {
    const auto found = set.Radii.find(atomicNumber);
    if (found == set.Radii.end()) return std::nullopt;
    return found->second;
}

void AssignCollisionRadii(MoleculeState& state, const RadiusSet& set) {
    // Clamped before the cast, as a negative count would become a huge size.
    const auto atoms = static_cast<std::size_t>(std::max(state.AtomCount, 0));
    const long double gas = set.AddsGasRadius ? state.GasRadius : 0.0;
    // Built aside, so that a missing radius leaves the state untouched.
    std::vector<double> radius(atoms), radiusSq(atoms);
    for (std::size_t i = 0; i < atoms; ++i) {
        double own = 0.0;
        if (set.AddsGasRadius) {
            // An atom without an entry counts as radius 0 and so gets the gas radius alone.
            own = i < state.VdwRadius.size() ? state.VdwRadius[i] : 0.0;
        } else {
            // A missing atomic number becomes 0, which mobcal-he does not list, so FailMissing
            // reports an unknown element.
            const int z = i < state.AtomicNumber.size() ? state.AtomicNumber[i] : 0;
            const std::optional<double> found = RadiusFor(set, z);
            if (!found) FailMissing(i, z, set);
            own = *found;
        }
        const long double sum = static_cast<long double>(own) + gas;
        radius[i] = static_cast<double>(sum);
        // Squares the unrounded sum, so the result can differ in the last digits from radius[i]
        // squared; 1.7 + 1.2 gives 2.9 and about 8.41.
        radiusSq[i] = static_cast<double>(sum * sum);
    }
    state.CollisionRadius = std::move(radius);
    state.CollisionRadiusSq = std::move(radiusSq);
    // Cleared because the distances already include the gas; a later switch to a set that adds it
    // needs GasRadius set again first.
    if (!set.AddsGasRadius) state.GasRadius = 0.0;
}

}  // namespace kestrane
