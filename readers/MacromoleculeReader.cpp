#include "readers/MacromoleculeReader.h"

// gemmi's parsers are header-only and slow to compile: this is the one file that includes them.
#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>
#include <gemmi/model.hpp>
#include <gemmi/pdb.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "readers/FileFormatError.h"
#include "readers/FileText.h"
#include "readers/FormatReaders.h"
#include "readers/MacromoleculeGzip.h"
#include "readers/MacromoleculePdbText.h"

namespace kestrane {
namespace {

// gemmi says "Problem in line N" counting from the start of the text it was given; a part after
// an END record starts further down the file.
std::string WithFileLine(std::string message, std::size_t firstLine) {
    static const std::string Prefix = "Problem in line ";
    if (firstLine <= 1 || message.rfind(Prefix, 0) != 0) return message;
    std::size_t end = Prefix.size();
    std::size_t line = 0;
    while (end < message.size() && message[end] >= '0' && message[end] <= '9')
        line = line * 10 + static_cast<std::size_t>(message[end++] - '0');
    return Prefix + std::to_string(line + firstLine - 1) + message.substr(end);
}

// The models of a parsed text and what they are called.
struct ParsedModels {
    gemmi::Structure Parsed;
    // A PDB part's MODEL number; without one its models go by their place in the file. mmCIF
    // models go by the names gemmi gives them (pdbx_PDB_model_num).
    std::optional<int> ModelNumber;
    bool NamedByGemmi = false;
};

std::vector<ParsedModels> ParsePdb(std::string_view text, const std::string& name) {
    const std::vector<PdbPart> parts = PdbModelParts(text);
    if (std::none_of(parts.begin(), parts.end(),
                     [](const PdbPart& part) { return part.HasAtoms; })) {
        // A binary file chosen by mistake is said to be one rather than to lack records.
        RequireText(text);
        FailFormat("the file has no ATOM or HETATM records");
    }
    std::vector<ParsedModels> structures;
    for (const PdbPart& part : parts) {
        try {
            structures.push_back(
                {gemmi::read_pdb_from_memory(part.Text.data(), part.Text.size(), name),
                 part.ModelNumber});
        } catch (const std::runtime_error& error) {
            FailFormat(WithFileLine(error.what(), part.FirstLine));
        }
        RequireNumericCoordinates(part);
    }
    return structures;
}

std::vector<ParsedModels> ParseMmcif(std::string_view text, const std::string& name) {
    const gemmi::cif::Document document =
        gemmi::cif::read_memory(text.data(), text.size(), name.empty() ? "mmCIF" : name.c_str());
    std::vector<ParsedModels> structures;
    structures.push_back({gemmi::make_structure(document), std::nullopt, true});
    if (structures.front().Parsed.models.empty())
        FailFormat("the file has no atoms: no complete _atom_site table");
    return structures;
}

std::string EntryId(const gemmi::Structure& structure) {
    const auto found = structure.info.find("_entry.id");
    return found == structure.info.end() ? std::string() : found->second;
}

// Atoms are told apart by chain, residue number, insertion code and name: the later alternative
// locations of one are left out.
using AtomPlace = std::tuple<std::string, int, char, std::string>;

// label: the model's number or name, as the messages and the title give it.
Structure ModelStructure(const gemmi::Model& model, const std::string& label,
                         const std::string& entryId, int frame, const MacromoleculeFilter& filter) {
    Structure structure;
    structure.Frame = frame;
    structure.Title = (entryId.empty() ? "" : entryId + " ") + "model " + label;
    std::set<AtomPlace> alternativesTaken;
    std::size_t atomsBeforeFilter = 0;
    for (const gemmi::Chain& chain : model.chains)
        for (const gemmi::Residue& residue : chain.residues) {
            const bool residueDropped = (filter.NoWater && residue.is_water()) ||
                                        (filter.NoHetero && residue.het_flag == 'H');
            for (const gemmi::Atom& atom : residue.atoms) {
                if (atom.altloc != '\0' &&
                    !alternativesTaken
                         .emplace(chain.name, *residue.seqid.num, residue.seqid.icode, atom.name)
                         .second)
                    continue;
                if (!std::isfinite(atom.pos.x) || !std::isfinite(atom.pos.y) ||
                    !std::isfinite(atom.pos.z))
                    FailFormat("model " + label + ": atom " + std::to_string(atom.serial) + " (" +
                               atom.name + " of " + residue.name + " " + residue.seqid.str() +
                               ") has a coordinate that is not a number");
                ++atomsBeforeFilter;
                if (residueDropped || (filter.NoHydrogens && atom.is_hydrogen())) continue;
                const int number = atom.element.atomic_number();
                // A name gemmi cannot place is shown as the file names the atom.
                AddAtom(structure.Atoms, {number, atom.pos.x, atom.pos.y, atom.pos.z},
                        number == 0 ? std::string_view(atom.name) : atom.element.name());
            }
        }
    if (structure.Atoms.Atoms.empty())
        structure.Failure = atomsBeforeFilter == 0
                                ? "model " + label + " has no atoms"
                                : "no atoms are left in model " + label + " after the filters";
    return structure;
}

std::vector<Structure> ReadModels(std::string_view content, const std::string& name,
                                  GeometryFormat format, const MacromoleculeFilter& filter) {
    std::string inflated;
    if (IsGzipContent(content)) {
        inflated = InflateGzip(content, DefaultSizeLimit);
        content = inflated;
    }
    const std::vector<ParsedModels> parsed =
        format == GeometryFormat::Mmcif ? ParseMmcif(content, name) : ParsePdb(content, name);
    std::vector<Structure> structures;
    // The header, and with it the entry, is in the first part only.
    const std::string entryId = EntryId(parsed.front().Parsed);
    for (const ParsedModels& part : parsed)
        for (const gemmi::Model& model : part.Parsed.models) {
            const int frame = static_cast<int>(structures.size()) + 1;
            const std::string label = part.NamedByGemmi ? model.name
                                      : part.ModelNumber && part.Parsed.models.size() == 1
                                          ? std::to_string(*part.ModelNumber)
                                          : std::to_string(frame);
            structures.push_back(ModelStructure(model, label, entryId, frame, filter));
        }
    return structures;
}

[[noreturn]] void FailNamed(const std::string& fileName, const std::string& message) {
    FailFormat(fileName.empty() ? message : fileName + ": " + message);
}

}  // namespace

std::vector<Structure> ReadMacromoleculeModels(std::string_view content, std::string_view fileName,
                                               GeometryFormat format,
                                               const MacromoleculeFilter& filter) {
    const std::string name(fileName);
    // gemmi throws std::runtime_error (its own failures and PEGTL's parse errors),
    // std::out_of_range and others of the standard library: all of them are this file's fault.
    try {
        return ReadModels(content, name, format, filter);
    } catch (const std::bad_alloc&) {
        FailNamed(name, OutOfMemoryMessage);
    } catch (const std::exception& error) {
        FailNamed(name, error.what());
    } catch (...) {
        FailNamed(name, "the file cannot be read");
    }
}

}  // namespace kestrane
