#include "readers/MacromoleculeGemmi.h"

// gemmi's parsers are header-only and slow to compile: this is the one file that includes them.
#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>
#include <gemmi/model.hpp>
#include <gemmi/pdb.hpp>
#include <gemmi/resinfo.hpp>

#include <stdexcept>

namespace kestrane {
namespace {

// The atoms of the standard amino acids and nucleotides are all H, C, N, O, S or P. A file without
// the element column whose atom names start in column 13 ("CA  ", as some simulation programs
// write them) would make gemmi read calcium, cadmium or neon there, or nothing ("CB"); in such a
// residue the name's first letter is the element.
gemmi::Element ElementOf(const gemmi::Atom& atom, const gemmi::ResidueInfo& residue) {
    if (!residue.is_standard() || residue.kind == gemmi::ResidueInfo::UNKNOWN) return atom.element;
    static const std::string organic = "HCNOSP";
    if (organic.find(atom.element.uname()[0]) != std::string::npos &&
        atom.element.uname()[1] == '\0')
        return atom.element;
    for (char c : atom.name) {
        if (c >= '0' && c <= '9') continue;
        if (organic.find(c) != std::string::npos) return gemmi::Element(std::string(1, c));
        break;
    }
    return atom.element;
}

// A residue's record type: from group_PDB where the file gives it; without that column (or with '?'
// in it), as the PDB assigns it: a standard amino acid or nucleotide is ATOM, anything else
// (water, ion, ligand, modified residue) HETATM. So a file with and without the column is
// filtered alike.
bool IsHetero(const gemmi::Residue& residue, const gemmi::ResidueInfo& info) {
    if (residue.het_flag == 'H') return true;
    if (residue.het_flag == 'A') return false;
    return !(info.is_standard() && (info.is_amino_acid() || info.is_nucleic_acid()));
}

GemmiModels Flatten(const gemmi::Structure& structure) {
    GemmiModels flat;
    const auto entry = structure.info.find("_entry.id");
    if (entry != structure.info.end()) flat.EntryId = entry->second;
    for (const gemmi::Model& model : structure.models) {
        GemmiModel& out = flat.Models.emplace_back();
        out.Name = model.name;
        for (const gemmi::Chain& chain : model.chains)
            for (const gemmi::Residue& residue : chain.residues) {
                const gemmi::ResidueInfo info = gemmi::find_tabulated_residue(residue.name);
                const bool hetero = IsHetero(residue, info);
                for (const gemmi::Atom& atom : residue.atoms) {
                    const gemmi::Element element = ElementOf(atom, info);
                    GemmiAtom& a = out.Atoms.emplace_back();
                    a.Name = atom.name;
                    a.AltLoc = atom.altloc;
                    a.Chain = chain.name;
                    a.ResidueNumber = *residue.seqid.num;
                    a.InsertionCode = residue.seqid.icode;
                    a.ResidueName = residue.name;
                    a.Hetero = hetero;
                    a.Water = residue.is_water();
                    a.AtomicNumber = element.atomic_number();
                    a.Hydrogen = element.is_hydrogen();
                    a.ElementSymbol = element.name();
                    a.Serial = atom.serial;
                    a.X = atom.pos.x;
                    a.Y = atom.pos.y;
                    a.Z = atom.pos.z;
                }
            }
    }
    return flat;
}

}  // namespace

GemmiModels ParsePdbWithGemmi(std::string_view text, const std::string& name) {
    return Flatten(gemmi::read_pdb_from_memory(text.data(), text.size(), name));
}

GemmiModels ParseMmcifWithGemmi(std::string_view text, const std::string& name) {
    const gemmi::cif::Document document =
        gemmi::cif::read_memory(text.data(), text.size(), name.c_str());
    // gemmi would take the first block with at(0): an out_of_range of no meaning to the user.
    if (document.blocks.empty()) throw std::runtime_error("the file has no data_ block");
    return Flatten(gemmi::make_structure(document));
}

}  // namespace kestrane
