#pragma once
// The buffer gas: what the transport equations and the measuring methods need to know of it. One
// row per gas, each figure with where it comes from; a user's --gas-radius or --gas-mass makes a
// copy with that figure changed.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

// The form of the trajectory method's pair term between an ion atom and a gas site, with its two
// parameters per atom: a well depth eps and a distance.
enum class PairForm {
    LennardJones,  // 4 eps [(sigma/r)^12 - (sigma/r)^6], with sigma where it is zero
    // MM3's exp-6 (Buckingham) form as MobCal-MPI takes it, eps [1.84e5 exp(-12 r/R*) -
    // 2.25 (R*/r)^6], R* near the well (Allinger, Yuh and Lii, J. Am. Chem. Soc. 111 (1989) 8551)
    Exp6,
};

// A site of a gas molecule on the molecule's axis, as the trajectory method models it: a point
// charge, and where the pair term with the ion's atoms acts, a share of the molecule's term. A
// gas of atoms is one site at the centre that carries the pair term.
struct GasSite {
    double Offset = 0.0;    // angstrom from the centre, along the axis
    double Charge = 0.0;    // e
    bool PairTerm = false;  // carries a share of the pair term
    bool operator==(const GasSite&) const = default;
};

struct Gas {
    std::string Name;           // as options name it: "he"
    std::string Label;          // as texts name it: "helium"
    double Mass = 0.0;          // u, as the projection approximation's mobility takes it
    double StandardMass = 0.0;  // u, the standard atomic or molecular mass
    double Radius = 0.0;        // angstrom, added to every atom's radius under the default radii
    // Room for the trajectory methods: the dipole polarisability (cubic angstrom) of the
    // molecule's centre and the set of ion-gas pair parameters by name. None where the gas has no
    // such model yet.
    std::optional<double> Polarizability;
    std::string PairParameters;  // the default potential's name (model/PairPotentials.h)
    // The molecule's sites, the centre at 0. A molecule of several sites lies along x, y or z;
    // the potential is the mean of the three, Boltzmann-weighted at OrientationTemperature (K;
    // 0: the bath's).
    std::vector<GasSite> Sites;
    double OrientationTemperature = 0.0;
    std::string Source;  // where the figures come from
    // The form of the pair terms under the chosen potential (model/PairPotentials.h sets it).
    PairForm PairTerm = PairForm::LennardJones;

    bool operator==(const Gas&) const = default;
};

// The gas's temperature where none is given, K: the option's default and the engine's.
inline constexpr double DefaultGasTemperature = 300.0;

// Every gas the program knows, the default first.
std::span<const Gas> Gases();

// The row of that name; none for a name no row has.
std::optional<Gas> FindGas(std::string_view name);

// The default gas: helium with the window's initial "Neutral mass" and "Gas atom radius".
const Gas& DefaultGas();

}  // namespace kestrane
