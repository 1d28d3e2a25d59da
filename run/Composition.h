#pragma once
// What a load gave, as one line every front end shows: "660 atoms (C 378, N 105, O 118, S 1); 58
// waters left out; chains A, B".

#include <span>
#include <string>
#include <vector>

#include "model/MoleculeState.h"
#include "readers/StructureStream.h"

namespace kestrane {

struct ElementTally {
    std::string Symbol;  // an atom of no element is counted by its element field as written
    int Count = 0;

    bool operator==(const ElementTally&) const = default;
};

struct Composition {
    int Atoms = 0;
    std::vector<ElementTally> Elements;  // Hill order
    int WatersLeftOut = 0;
    std::vector<std::string> Chains;  // the chains a selection kept; empty: no selection

    bool operator==(const Composition&) const = default;
};

// Counts by element in Hill order: C, then H, then the rest alphabetically; without carbon, all
// alphabetically. Deuterium is H. unknownAtoms name the atoms of no element by their place.
std::vector<ElementTally> HillOrderCounts(std::span<const int> atomicNumbers,
                                          std::span<const UnknownAtom> unknownAtoms);

Composition CompositionOf(const Structure& structure);
Composition CompositionOf(const MoleculeState& state);

// "660 atoms (C 378, N 105, O 118, S 1); 58 waters left out; chains A, B": every element; the
// waters only when some were left out, the chains only when a selection chose them.
std::string CompositionLine(const Composition& composition);

}  // namespace kestrane
