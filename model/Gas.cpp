#include "model/Gas.h"

#include <vector>

namespace kestrane {

std::span<const Gas> Gases() {
    // Helium as the projection approximation has always taken it: a gas atom of radius 1.2 A and
    // mass 4 u. The methods that follow the gas take its standard mass and its polarisability.
    // Each row names only what differs from Gas's defaults; GCC 12 warns of every field a
    // designated initializer leaves to its default, which is the point here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
    static const std::vector<Gas> gases = {
        {.Name = "he",
         .Label = "helium",
         .Mass = 4.0,
         .StandardMass = 4.002602,
         .Radius = 1.2,
         .Polarizability = 0.204956,
         .PairParameters = "mobcal2000",
         .Sites = {{.Offset = 0.0, .Charge = 0.0, .PairTerm = true}},
         .Source = "mass 4 and radius 1.2: the program's own figures (the initial Neutral mass and "
                   "Gas atom radius fields); standard mass 4.002602: IUPAC; polarisability "
                   "0.204956 A^3: the figure MOBCAL computes with"},
        // No radius: the projection approximation has no nitrogen model here.
        {.Name = "n2",
         .Label = "nitrogen",
         .Mass = 28.0134,
         .StandardMass = 28.0134,
         .Polarizability = 1.710,
         .PairParameters = "kim2008",
         .Sites = {{.Offset = -1.0976 / 2, .Charge = -0.4825, .PairTerm = true},
                   {.Offset = 0.0, .Charge = 0.965, .PairTerm = false},
                   {.Offset = 1.0976 / 2, .Charge = -0.4825, .PairTerm = true}},
         .OrientationTemperature = 500.0,
         .Source = "Kim et al., Anal. Chem. 80 (2008) 1928, as MOBCAL's nitrogen program "
                   "(Campuzano et al., Anal. Chem. 84 (2012) 1026) computes it: bond 1.0976 A, "
                   "charges -0.4825 e on each atom and +0.965 e at the centre, polarisability "
                   "1.710 A^3, orientations weighted at 500 K"},
    };
#pragma GCC diagnostic pop
    return gases;
}

std::optional<Gas> FindGas(std::string_view name) {
    for (const Gas& gas : Gases())
        if (gas.Name == name) return gas;
    return std::nullopt;
}

const Gas& DefaultGas() {
    return Gases().front();
}

}  // namespace kestrane
