#pragma once
// Sets of collision radii per element, used in place of the default radii. The built-in sets are
// here; readers/RadiusFile.h reads a set from a file.

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/MoleculeState.h"
#include "text/Error.h"

namespace kestrane {

struct RadiusSet {
    std::string Name;  // a built-in name, or the path of the radius file
    // true for the default set only: its radii are the atoms' own (the style radii) and the gas
    // radius is added to them. The radii of every other set are collision distances already.
    bool AddsGasRadius = false;
    std::map<int, double> Radii;  // atomic number -> radius, angstrom
    std::string Source;           // where a built-in set's figures come from
};

// An atom whose element the chosen radius set lacks.
class MissingRadiusError : public Error {
  public:
    using Error::Error;
};

inline constexpr std::string_view DefaultRadiusSetName = "default";

// "default", then "mobcal-he" (MOBCAL's hard-sphere collision distances in helium).
std::span<const std::string_view> BuiltInRadiusSetNames();

// Whether name is one of BuiltInRadiusSetNames(), compared exactly.
bool IsBuiltInRadiusSetName(std::string_view name);

// The built-in set of that name; nothing for another name. The default set holds the style radius
// of each element 1..82.
std::optional<RadiusSet> BuiltInRadiusSet(std::string_view name);

// The set's radius for an element; nothing when the set has none.
std::optional<double> RadiusFor(const RadiusSet& set, int atomicNumber);

// Fills CollisionRadius and CollisionRadiusSq of every atom; the square is formed at extended
// precision from the radius and rounded once.
// The default set does what PrepareAtoms does and never fails: VdwRadius + GasRadius, so both must
// be set first (AssignAtomStyles, then the gas radius); an atom of no known element keeps radius 0.
// Any other set gives each atom its element's radius and sets GasRadius to 0. An element that set
// lacks throws MissingRadiusError ("atom 12 (U): the radius set mobcal-he has no radius for U")
// and leaves the state as it was.
void AssignCollisionRadii(MoleculeState& state, const RadiusSet& set);

}  // namespace kestrane
