#pragma once
// What the PDB reader checks in the text itself, beside gemmi's parser: where the file's END
// records divide it, and whether each atom's coordinates are numbers (gemmi reads a blank or
// garbled coordinate field as 0 without a word).

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrane {

// A stretch of a PDB text that holds one model.
struct PdbPart {
    std::string_view Text;
    std::size_t FirstLine = 1;       // where it starts in the file, from 1
    std::optional<int> ModelNumber;  // that of its MODEL record, when it begins with one
    bool HasAtoms = false;           // it holds an ATOM or HETATM record
};

// The models of a PDB text in file order: a part begins at each MODEL record and after each END
// record. gemmi stops at the first END, but trajectories are often written as one END-terminated
// frame after another; and it refuses two MODEL records of one number, which files whose numbers
// stand a column off (all read as 0) have. Parts without atoms are left out unless they begin with
// a MODEL record; the first part kept begins with the file.
std::vector<PdbPart> PdbModelParts(std::string_view text);

// Fails at the first ATOM or HETATM line of the part whose x, y or z field (columns 31-38, 39-46,
// 47-54) is not a number, counting lines in the whole file: "line 7: the y coordinate '  2.0a0 '
// is not a number".
void RequireNumericCoordinates(const PdbPart& part);

}  // namespace kestrane
