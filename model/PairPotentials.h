#pragma once
// The ion-gas potentials of the trajectory method: per element, the Lennard-Jones 12-6 pair term
// 4 eps [(sigma/r)^12 - (sigma/r)^6] between an ion atom and a gas particle, each set with its
// published source. The gas's polarisability (model/Gas.h) adds the ion-induced dipole.

#include <map>
#include <stdexcept>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

struct PairParameter {
    double Epsilon = 0.0;  // well depth, eV
    double Sigma = 0.0;    // distance where the pair term is zero, angstrom
    bool operator==(const PairParameter&) const = default;
};

struct PairPotential {
    std::string Name;  // as options name it: "mobcal2000"
    std::string Gas;   // the gas it describes: "he"
    std::map<int, PairParameter> Pairs;  // atomic number -> its pair term with the gas
    std::string Source;
};

// Every potential, in the order the options list them; the first of each gas is its default.
std::span<const PairPotential> PairPotentials();

// The potential of that name; none for a name no row has.
const PairPotential* FindPairPotential(std::string_view name);

// The default potential of a gas; none for a gas without one.
const PairPotential* DefaultPairPotential(std::string_view gas);

// An atom whose element the chosen potential has no pair term for.
class MissingPairTermError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The pair terms of the atoms, one per atomic number, in the atoms' order. Throws
// MissingPairTermError naming the first atom the potential lacks: "atom 12 (Cl): the potential
// mobcal2000 has no pair term for Cl".
struct AtomPairTerms {
    std::vector<double> Epsilon, Sigma;
};
AtomPairTerms PairTermsOf(std::span<const int> atomicNumbers, const PairPotential& potential);

}  // namespace kestrane
