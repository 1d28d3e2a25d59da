#include "model/Gas.h"

#include <vector>

namespace kestrane {

std::span<const Gas> Gases() {
    // Helium as the projection approximation has always taken it: a gas atom of radius 1.2 A and
    // mass 4 u. Its polarisability and pair parameters come with the trajectory method.
    static const std::vector<Gas> gases = {
        {"he", "helium", 4.0, 1.2, std::nullopt, "",
         "the program's own figures: the initial Neutral mass and Gas atom radius fields"},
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
