#pragma once
// What the PDB reader checks in the text itself, beside gemmi's parser: where the file's END
// records divide it, and whether each atom's coordinates are numbers (gemmi reads a blank or
// garbled coordinate field as 0 without a word).

#include <cstddef>
#include <optional>
#include <string>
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

// The text of a part as gemmi's PDB parser is to be given it: each line cut where gemmi stops
// reading it (at a NUL byte, after 120 characters), so that gemmi divides the text into the lines
// these checks see; and the connection records gemmi keeps (SSBOND, LINK, CISPEP) emptied. gemmi
// 0.5.7 reads columns 74-78 of such a record also when its line ends before them, past the end of
// the copy it holds; the models need none of them. Every line stays, so gemmi's line numbers are
// the file's. The part's own text when nothing changes, else storage, which it fills.
std::string_view GemmiPdbText(std::string_view part, std::string& storage);

// Fails at the first ATOM or HETATM line of the part whose x, y or z field (columns 31-38, 39-46,
// 47-54) is not a number, counting lines in the whole file: "line 7: the y coordinate '  2.0a0 '
// is not a number".
void RequireNumericCoordinates(const PdbPart& part);

}  // namespace kestrane
