#pragma once
// gemmi's parsers behind a plain interface. gemmi 0.5.7's mmCIF document holds a std::vector of a
// type not yet complete, which clang refuses in C++20, so MacromoleculeGemmi.cpp is compiled as
// C++17 and this header includes nothing of the project.

#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

struct GemmiAtom {
    std::string Name;
    char AltLoc = '\0';  // '\0': none
    std::string Chain;
    int ResidueNumber = 0;
    char InsertionCode = ' ';
    std::string ResidueName;
    // Its residue's first record is HETATM; in an mmCIF file without group_PDB, its residue is no
    // standard amino acid or nucleotide.
    bool Hetero = false;
    bool Water = false;    // its residue is a water (HOH, WAT, DOD, H2O)
    int AtomicNumber = 0;  // 0: gemmi knows no element for it; deuterium is 1
    bool Hydrogen = false;
    std::string ElementSymbol;
    int Serial = 0;
    double X = 0, Y = 0, Z = 0;
};

struct GemmiModel {
    std::string Name;              // gemmi's: the MODEL number, pdbx_PDB_model_num
    std::vector<GemmiAtom> Atoms;  // chain by chain, residue by residue
};

struct GemmiModels {
    std::string EntryId;  // empty when the file names none
    std::vector<GemmiModel> Models;
};

// Each throws what gemmi throws (std::runtime_error, PEGTL's parse errors, ...); name is used in
// gemmi's messages: the mmCIF parser's begin "name:line:column: ". An _atom_site table without
// occupancy, B factor or alternative location columns is read as if they were unknown; one
// without another column gemmi requires is refused naming it.
GemmiModels ParsePdbWithGemmi(std::string_view text, const std::string& name);
GemmiModels ParseMmcifWithGemmi(std::string_view text, const std::string& name);

}  // namespace kestrane
