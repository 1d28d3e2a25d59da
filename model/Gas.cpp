#include "model/Gas.h"

#include <vector>

namespace kestrane {

std::span<const Gas> Gases() {
    // Helium as the projection approximation has always taken it: a gas atom of radius 1.2 A and
    // mass 4 u. The methods that follow the gas take its standard mass and its polarisability.
    static const std::vector<Gas> gases = {
        {"he", "helium", 4.0, 4.002602, 1.2, 0.204956, "mobcal2000",
         "mass 4 and radius 1.2: the program's own figures (the initial Neutral mass and Gas atom "
         "radius fields); standard mass 4.002602: IUPAC; polarisability 0.204956 A^3: the figure "
         "MOBCAL computes with"},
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
