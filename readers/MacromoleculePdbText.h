#pragma once
// What the PDB reader checks in the text itself, beside gemmi's parser: where the file's END
// records divide it, and whether each atom's coordinates are numbers (gemmi reads a blank or
// garbled coordinate field as 0 without a word).

#include <cstddef>
#include <string_view>
#include <vector>

namespace kestrane {

// A stretch of a PDB text that holds atoms, and the line it starts at (from 1).
struct PdbPart {
    std::string_view Text;
    std::size_t FirstLine = 1;
};

// The stretches between END records that hold ATOM or HETATM records, in file order. gemmi stops
// at the first END, but trajectories are often written one END-terminated frame after another.
// Empty when no stretch holds an atom.
std::vector<PdbPart> PdbPartsWithAtoms(std::string_view text);

// Fails at the first ATOM or HETATM line of the part whose x, y or z field (columns 31-38, 39-46,
// 47-54) is not a number, counting lines in the whole file: "line 7: the y coordinate '  2.0a0 '
// is not a number".
void RequireNumericCoordinates(const PdbPart& part);

}  // namespace kestrane
