#include "model/Gas.h"

#include <vector>

namespace kestrane {

std::span<const Gas> Gases() {
    // Helium as the projection approximation has always taken it: a gas atom of radius 1.2 A and
    // mass 4 u. The methods that follow the gas take its standard mass and its polarisability.
    static const std::vector<Gas> gases = {
        {"he", "helium", 4.0, 4.002602, 1.2, 0.204956, "mobcal2000", {{0.0, 0.0, true}}, 0.0,
         "mass 4 and radius 1.2: the program's own figures (the initial Neutral mass and Gas atom "
         "radius fields); standard mass 4.002602: IUPAC; polarisability 0.204956 A^3: the figure "
         "MOBCAL computes with"},
        // No radius: the projection approximation has no nitrogen model here.
        {"n2", "nitrogen", 28.0134, 28.0134, 0.0, 1.710, "kim2008",
         {{-1.0976 / 2, -0.4825, true}, {0.0, 0.965, false}, {1.0976 / 2, -0.4825, true}}, 500.0,
         "Kim et al., Anal. Chem. 80 (2008) 1928, as MOBCAL's nitrogen program (Campuzano et al., "
         "Anal. Chem. 84 (2012) 1026) computes it: bond 1.0976 A, charges -0.4825 e on each atom "
         "and +0.965 e at the centre, polarisability 1.710 A^3, orientations weighted at 500 K"},
    };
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
