#pragma once
// The radius and colour that each atom is drawn and measured with.

#include "model/MoleculeState.h"

namespace kestrane {

struct AtomStyle {
    double VdwRadius = 0.0;
    Color AtomColor = 0;
};

// Colour of an element that has a row in the element table but no entry in the style list.
inline constexpr Color NeutralAtomColor = 0xA9A9A9;

// The style list's entry for the 16 styled elements; the table's built-in radius and the neutral
// colour for the other elements 1..82; radius 0 and black outside 1..82.
AtomStyle StyleOf(int atomicNumber);

// Sets VdwRadius and AtomColor of every atom from its atomic number.
void AssignAtomStyles(MoleculeState& state);

}  // namespace kestrane
