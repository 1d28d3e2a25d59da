#pragma once
// The ion-gas potentials of the trajectory method: per element, the Lennard-Jones 12-6 pair term
// 4 eps [(sigma/r)^12 - (sigma/r)^6] between an ion atom and a gas particle, each set with its
// published source. The gas's polarisability (model/Gas.h) adds the ion-induced dipole.
//
// MobCal-MPI's potential ("mobcalmpi") has no table by element: each atom's exp-6 term with the
// gas is formed from the atom's own MMFF94 parameters (model/MmffParameters.h), which the input
// gives, by MMFF94's combination rules and MobCal-MPI's scaling (MmffPairTermsOf).

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/Gas.h"
#include "model/MmffParameters.h"
#include "text/Error.h"

namespace kestrane {

struct PairParameter {
    double Epsilon = 0.0;  // well depth, eV
    double Sigma = 0.0;    // distance where the pair term is zero (exp-6: R*), angstrom
    bool operator==(const PairParameter&) const = default;
};

struct PairPotential {
    std::string Name;  // as options name it: "mobcal2000"
    std::string Gas;   // the gas it describes: "he"; empty for one of every gas (FromMmff)
    std::map<int, PairParameter> Pairs;  // atomic number -> its pair term with the gas
    std::string Source;
    PairForm Form = PairForm::LennardJones;
    // The pair terms come from each atom's MMFF94 parameters (MmffPairTermsOf), not from Pairs.
    bool FromMmff = false;
};

// Whether the potential has pair terms with that gas.
bool DescribesGas(const PairPotential& potential, std::string_view gas);

// Every potential, in the order the options list them; the first of each gas is its default.
std::span<const PairPotential> PairPotentials();

// The potential of that name; none for a name no row has.
const PairPotential* FindPairPotential(std::string_view name);

// The names of the potentials of a gas, the default first: "kim2008 or mobcalmpi".
std::string PotentialChoicesText(std::string_view gas);

// The default potential of a gas; none for a gas without one.
const PairPotential* DefaultPairPotential(std::string_view gas);

// An atom the chosen potential has no pair term for: its element lacks one, or its own MMFF94
// parameters lie outside any atom's range.
class MissingPairTermError : public Error {
  public:
    using Error::Error;
};

// The pair terms of the atoms, one per atomic number, in the atoms' order. Throws
// MissingPairTermError naming the first atom the potential lacks: "atom 12 (Cl): the potential
// mobcal2000 has no pair term for Cl".
struct AtomPairTerms {
    std::vector<double> Epsilon, Sigma;
};
AtomPairTerms PairTermsOf(std::span<const int> atomicNumbers, const PairPotential& potential);

// MobCal-MPI's exp-6 terms of the atoms with the gas ("he" or "n2"), from their MMFF94
// parameters: Epsilon the well depth (eV) and Sigma R* (angstrom). In nitrogen each of the two
// sites carries half of the molecule's term. Throws std::invalid_argument for another gas, and
// MissingPairTermError naming the first atom whose parameters lie outside any atom's range.
AtomPairTerms MmffPairTermsOf(std::span<const MmffParameters> atoms, std::string_view gas);

// The gas as the trajectory method models it under the potential: the form of its pair terms, and
// for mobcalmpi MobCal-MPI's polarisability and, in nitrogen, orientations weighted at the bath
// temperature.
Gas GasUnderPotential(Gas gas, const PairPotential& potential);

}  // namespace kestrane
