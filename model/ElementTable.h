#pragma once
// The built-in table of the elements 1..82 and the lookup of an element symbol found in a file.

#include <span>
#include <string_view>

#include "model/MoleculeState.h"

namespace kestrane {

struct ElementProperties {
    std::string_view Symbol;
    double Radius = 0.0;  // built-in radius, angstrom
    kestrane::Color Color = 0;
};

inline constexpr int ElementCount = 82;

// Rows by atomic number: ElementTable()[0] is hydrogen.
std::span<const ElementProperties, ElementCount> ElementTable();
// The row of an atomic number in 1..ElementCount.
const ElementProperties& ElementRow(int atomicNumber);
// Whether the table has a row for the atomic number; an atom of any other number has radius 0.
constexpr bool HasElementRow(int atomicNumber) {
    return atomicNumber >= 1 && atomicNumber <= ElementCount;
}

// Atomic number of the element whose symbol equals the token's leading run of letters, compared
// without regard to letter case ("C12" and "c" are carbon, "CL" chlorine); 0 when none does.
int LookupElement(std::string_view token);

}  // namespace kestrane
