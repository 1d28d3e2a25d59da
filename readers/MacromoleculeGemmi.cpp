#include "readers/MacromoleculeGemmi.h"

// gemmi's parsers are header-only and slow to compile: this is the one file that includes them.
#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>
#include <gemmi/model.hpp>
#include <gemmi/pdb.hpp>
#include <gemmi/resinfo.hpp>

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>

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

const std::string AtomSite = "_atom_site.";

// Columns gemmi requires of the atom table that change nothing measured here: a table without
// one is given it, with the value gemmi reads for a row that leaves it out (occupancy and B factor
// unknown, no alternative location), rather than read as no atoms at all.
const std::pair<const char*, const char*> FilledColumns[] = {
    {"occupancy", "?"}, {"B_iso_or_equiv", "?"}, {"label_alt_id", "."}};

// The other columns gemmi requires; without one it reads no atoms, so it is named.
const char* const RequiredColumns[] = {"id",      "type_symbol", "label_asym_id", "Cartn_x",
                                       "Cartn_y", "Cartn_z",     "auth_seq_id"};

void CompleteAtomSite(gemmi::cif::Block& block) {
    gemmi::cif::Loop* loop = nullptr;
    bool pairs = false;
    for (gemmi::cif::Item& item : block.items) {
        if (!item.has_prefix(AtomSite)) continue;
        if (item.type == gemmi::cif::ItemType::Loop) {
            loop = &item.loop;
            break;
        }
        pairs = true;
    }
    if (!loop && !pairs) return;
    const auto has = [&](const std::string& tag) {
        return loop ? loop->has_tag(tag) : block.find_pair_item(tag) != nullptr;
    };
    for (const char* column : RequiredColumns)
        if (!has(AtomSite + column))
            throw std::runtime_error("the _atom_site table has no " + AtomSite + column +
                                     " column");
    std::vector<std::pair<std::string, std::string>> missing;
    for (const auto& [column, value] : FilledColumns)
        if (!has(AtomSite + column)) missing.emplace_back(AtomSite + column, value);
    if (missing.empty()) return;
    if (!loop) {
        for (const auto& [tag, value] : missing) block.set_pair(tag, value);
        return;
    }
    const std::size_t width = loop->width(), rows = loop->length();
    std::vector<std::string> values;
    values.reserve(rows * (width + missing.size()));
    for (std::size_t row = 0; row < rows; ++row) {
        const auto first = loop->values.begin() + static_cast<std::ptrdiff_t>(row * width);
        values.insert(values.end(), std::make_move_iterator(first),
                      std::make_move_iterator(first + static_cast<std::ptrdiff_t>(width)));
        for (const auto& [tag, value] : missing) values.push_back(value);
    }
    loop->values = std::move(values);
    for (const auto& [tag, value] : missing) loop->tags.push_back(tag);
}

}  // namespace

GemmiModels ParsePdbWithGemmi(std::string_view text, const std::string& name) {
    return Flatten(gemmi::read_pdb_from_memory(text.data(), text.size(), name));
}

GemmiModels ParseMmcifWithGemmi(std::string_view text, const std::string& name) {
    gemmi::cif::Document document = gemmi::cif::read_memory(text.data(), text.size(), name.c_str());
    // gemmi would take the first block with at(0): an out_of_range of no meaning to the user.
    if (document.blocks.empty()) throw std::runtime_error("the file has no data_ block");
    CompleteAtomSite(document.blocks.front());
    return Flatten(gemmi::make_structure(document));
}

}  // namespace kestrane
