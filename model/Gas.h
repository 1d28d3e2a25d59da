#pragma once
// The buffer gas: what the transport equations and the measuring methods need to know of it. One
// row per gas, each figure with where it comes from; a user's --gas-radius or --gas-mass makes a
// copy with that figure changed.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrane {

struct Gas {
    std::string Name;     // as options name it: "he"
    std::string Label;    // as texts name it: "helium"
    double Mass = 0.0;    // u, as the projection approximation's mobility takes it
    double StandardMass = 0.0;  // u, the standard atomic or molecular mass
    double Radius = 0.0;  // angstrom, added to every atom's radius under the default radii
    // Room for the trajectory methods: the dipole polarisability (cubic angstrom) and the set of
    // ion-gas pair parameters by name. None where the gas has no such model yet.
    std::optional<double> Polarizability;
    std::string PairParameters;
    std::string Source;  // where the figures come from

    bool operator==(const Gas&) const = default;
};

// Every gas the program knows, the default first.
std::span<const Gas> Gases();

// The row of that name; none for a name no row has.
std::optional<Gas> FindGas(std::string_view name);

// The default gas: helium with the window's initial "Neutral mass" and "Gas atom radius".
const Gas& DefaultGas();

}  // namespace kestrane
