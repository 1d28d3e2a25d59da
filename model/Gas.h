#pragma once
// The buffer gas: what the transport equations and the measuring methods need to know of it. One
// row per gas, each figure with where it comes from; a user's --gas-radius or --gas-mass makes a
// copy with that figure changed.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrane {

// The form of the trajectory method's pair term between an ion atom and a gas site, with its two
// parameters per atom: a well depth eps and a distance.
enum class PairForm {
    LennardJones,  // 4 eps [(sigma/r)^12 - (sigma/r)^6], with sigma where it is zero
    // MM3's exp-6 (Buckingham) form as MobCal-MPI takes it, eps [1.84e5 exp(-12 r/R*) -
    // 2.25 (R*/r)^6], R* near the well (Allinger, Yuh and Lii, J. Am. Chem. Soc. 111 (1989) 8551)
    Exp6,
};

// A gas molecule as a rigid diatomic of three point charges (one on each atom, one at the centre)
// whose orientation is averaged over three perpendicular axes with Boltzmann weights.
struct DiatomicModel {
    double HalfBond = 0.0;       // angstrom: the atoms sit at +-HalfBond from the centre
    double AtomCharge = 0.0;     // e, on each atom
    double CentreCharge = 0.0;   // e, at the centre
    double WeightTemperature = 0.0;  // K, of the weights of the three orientations; 0: the bath's
    bool operator==(const DiatomicModel&) const = default;
};

struct Gas {
    std::string Name;     // as options name it: "he"
    std::string Label;    // as texts name it: "helium"
    double Mass = 0.0;    // u, as the projection approximation's mobility takes it
    double StandardMass = 0.0;  // u, the standard atomic or molecular mass
    double Radius = 0.0;  // angstrom, added to every atom's radius under the default radii
    // Room for the trajectory methods: the dipole polarisability (cubic angstrom) and the set of
    // ion-gas pair parameters by name. None where the gas has no such model yet.
    std::optional<double> Polarizability;
    std::string PairParameters;  // the default potential's name (model/PairPotentials.h)
    // None for a gas of atoms: each pair term is then between an ion atom and the gas atom.
    std::optional<DiatomicModel> Diatomic;
    std::string Source;  // where the figures come from
    // The form of the pair terms under the chosen potential (model/PairPotentials.h sets it).
    PairForm PairTerm = PairForm::LennardJones;

    bool operator==(const Gas&) const = default;
};

// Every gas the program knows, the default first.
std::span<const Gas> Gases();

// The row of that name; none for a name no row has.
std::optional<Gas> FindGas(std::string_view name);

// The default gas: helium with the window's initial "Neutral mass" and "Gas atom radius".
const Gas& DefaultGas();

}  // namespace kestrane
