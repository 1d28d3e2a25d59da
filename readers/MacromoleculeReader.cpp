#include "readers/MacromoleculeReader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "readers/FileFormatError.h"
#include "readers/FileText.h"
#include "readers/FormatReaders.h"
#include "readers/FormatRows.h"
#include "readers/FormatTable.h"
#include "readers/ListedStructures.h"
#include "readers/MacromoleculeGemmi.h"
#include "readers/MacromoleculeGzip.h"
#include "readers/MacromoleculePdbText.h"
#include "readers/PqrReader.h"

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

// PEGTL writes "source:line:column: message"; the other readers say "line N: message".
std::string WithLineWords(const std::string& message, std::string_view source) {
    if (message.rfind(std::string(source) + ":", 0) != 0) return message;
    const std::size_t lineStart = source.size() + 1;
    const std::size_t lineEnd = message.find(':', lineStart);
    if (lineEnd == std::string::npos) return message;
    const std::size_t columnEnd = message.find(": ", lineEnd + 1);
    if (columnEnd == std::string::npos) return message;
    return "line " + message.substr(lineStart, lineEnd - lineStart) + ", column " +
           message.substr(lineEnd + 1, columnEnd - lineEnd - 1) + message.substr(columnEnd);
}

// The models of a parsed text and what they are called.
struct ParsedModels {
    GemmiModels Parsed;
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
    std::string storage;
    for (const PdbPart& part : parts) {
        try {
            structures.push_back(
                {ParsePdbWithGemmi(GemmiPdbText(part.Text, storage), name), part.ModelNumber});
        } catch (const std::runtime_error& error) {
            FailFormat(WithFileLine(error.what(), part.FirstLine));
        }
        RequireNumericCoordinates(part);
    }
    return structures;
}

std::vector<ParsedModels> ParseMmcif(std::string_view text) {
    static const std::string Source = "mmCIF";
    std::vector<ParsedModels> structures;
    try {
        structures.push_back({ParseMmcifWithGemmi(text, Source), std::nullopt, true});
    } catch (const std::runtime_error& error) {
        FailFormat(WithLineWords(error.what(), Source));
    }
    if (structures.front().Parsed.Models.empty())
        FailFormat("the file has no atoms: no complete _atom_site table");
    return structures;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The chains of every model, in the order the file first names them.
std::vector<std::string> ChainsOf(const std::vector<ParsedModels>& parsed) {
    std::vector<std::string> chains;
    for (const ParsedModels& part : parsed)
        for (const GemmiModel& model : part.Parsed.Models)
            for (const GemmiAtom& atom : model.Atoms)
                if (!Contains(chains, atom.Chain)) chains.push_back(atom.Chain);
    return chains;
}

std::string NameList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

void RequireChains(const std::vector<ParsedModels>& parsed, const MacromoleculeFilter& filter) {
    if (filter.Chains.empty()) return;
    RequireChainsPresent(filter.Chains, ChainsOf(parsed));
}

std::vector<ParsedModels> ParseModels(std::string_view content, const std::string& name,
                                      GeometryFormat format, std::uint64_t sizeLimit) {
    std::string inflated;
    if (IsGzipContent(content)) {
        inflated = InflateGzip(content, sizeLimit);
        content = inflated;
    }
    return format == GeometryFormat::Mmcif ? ParseMmcif(content) : ParsePdb(content, name);
}

// A residue by chain, number and insertion code, whatever its name: a micro-heterogeneous residue
// writes a residue name of its own at one number for each alternative location.
using ResiduePlace = std::tuple<std::string, int, char>;

// label: the model's number or name, as the messages and the title give it.
Structure ModelStructure(const GemmiModel& model, const std::string& label,
                         const std::string& entryId, int frame, const MacromoleculeFilter& filter) {
    Structure structure;
    structure.Frame = frame;
    structure.Title = (entryId.empty() ? "" : entryId + " ") + "model " + label;
    // One conformer: each residue keeps the first alternative location letter it shows, so that
    // atoms of two locations are never mixed; atoms without a letter belong to every location.
    std::map<ResiduePlace, char> locationKept;
    std::size_t atomsBeforeFilter = 0;
    // A water is one residue however many of its atoms the file writes.
    std::set<ResiduePlace> watersLeftOut;
    for (const GemmiAtom& atom : model.Atoms) {
        if (atom.AltLoc != '\0' &&
            locationKept
                    .try_emplace({atom.Chain, atom.ResidueNumber, atom.InsertionCode}, atom.AltLoc)
                    .first->second != atom.AltLoc)
            continue;
        if (!std::isfinite(atom.X) || !std::isfinite(atom.Y) || !std::isfinite(atom.Z))
            FailFormat("model " + label + ": atom " + std::to_string(atom.Serial) + " (" +
                       atom.Name + " of " + atom.ResidueName + " " +
                       std::to_string(atom.ResidueNumber) +
                       ") has a coordinate that is not a number");
        ++atomsBeforeFilter;
        if (!filter.Chains.empty() && !Contains(filter.Chains, atom.Chain)) continue;
        if (filter.NoWater && atom.Water) {
            watersLeftOut.insert({atom.Chain, atom.ResidueNumber, atom.InsertionCode});
            continue;
        }
        if ((filter.NoHetero && atom.Hetero) || (filter.NoHydrogens && atom.Hydrogen)) continue;
        if (!filter.Chains.empty() && !Contains(structure.Chains, atom.Chain))
            structure.Chains.push_back(atom.Chain);
        // An atom gemmi cannot place is shown as the file names it.
        AddAtom(structure.Atoms, {atom.AtomicNumber, atom.X, atom.Y, atom.Z},
                atom.AtomicNumber == 0 ? atom.Name : atom.ElementSymbol);
    }
    structure.WatersLeftOut = static_cast<int>(watersLeftOut.size());
    if (structure.Atoms.Atoms.empty())
        structure.Failure = atomsBeforeFilter == 0
                                ? "model " + label + " has no atoms"
                                : "no atoms are left in model " + label + " after the filters";
    return structure;
}

std::vector<Structure> ReadModels(std::string_view content, const std::string& name,
                                  GeometryFormat format, const MacromoleculeFilter& filter,
                                  std::uint64_t sizeLimit) {
    const std::vector<ParsedModels> parsed = ParseModels(content, name, format, sizeLimit);
    RequireChains(parsed, filter);
    std::vector<Structure> structures;
    // The header, and with it the entry, is in the first part only.
    const std::string entryId = parsed.front().Parsed.EntryId;
    for (const ParsedModels& part : parsed)
        for (const GemmiModel& model : part.Parsed.Models) {
            const int frame = static_cast<int>(structures.size()) + 1;
            const std::string label = part.NamedByGemmi ? model.Name
                                      : part.ModelNumber && part.Parsed.Models.size() == 1
                                          ? std::to_string(*part.ModelNumber)
                                          : std::to_string(frame);
            structures.push_back(ModelStructure(model, label, entryId, frame, filter));
        }
    return structures;
}

[[noreturn]] void FailNamed(const std::string& fileName, const std::string& message) {
    FailFormat(fileName.empty() ? message : fileName + ": " + message);
}

// Runs read, saying whatever it throws as this file's format error. gemmi throws
// std::runtime_error (its own failures and PEGTL's parse errors), std::out_of_range and others of
// the standard library: all of them are this file's fault.
template <typename Read>
auto FailingAsTheFile(const std::string& name, Read&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        FailNamed(name, OutOfMemoryMessage);
    } catch (const std::exception& error) {
        FailNamed(name, error.what());
    } catch (...) {
        FailNamed(name, "the file cannot be read");
    }
}

}  // namespace

// A chain asked for that the file lacks is a slip of the user's, not a model with no atoms.
void RequireChainsPresent(const std::vector<std::string>& wanted,
                          const std::vector<std::string>& present) {
    std::vector<std::string> missing;
    for (const std::string& chain : wanted)
        if (!Contains(present, chain) && !Contains(missing, chain)) missing.push_back(chain);
    if (missing.empty()) return;
    const std::string what =
        (missing.size() == 1 ? "no chain " : "no chains ") + NameList(missing) + " in this file; ";
    if (std::all_of(present.begin(), present.end(),
                    [](const std::string& chain) { return chain.empty(); }))
        FailFormat(what + "its atoms name no chain");
    FailFormat(what + "its chains are " + NameList(present));
}

std::vector<Structure> ReadMacromoleculeModels(std::string_view content, std::string_view fileName,
                                               GeometryFormat format,
                                               const MacromoleculeFilter& filter,
                                               std::uint64_t sizeLimit) {
    const std::string name(fileName);
    return FailingAsTheFile(name,
                            [&] { return ReadModels(content, name, format, filter, sizeLimit); });
}

std::vector<std::string> ReadMacromoleculeChains(std::string_view content,
                                                 std::string_view fileName, GeometryFormat format,
                                                 std::uint64_t sizeLimit) {
    const std::string name(fileName);
    return FailingAsTheFile(
        name, [&] { return ChainsOf(ParseModels(content, name, format, sizeLimit)); });
}

std::vector<std::string> MacromoleculeChainsOfFile(const std::string& path,
                                                   std::uint64_t sizeLimit) {
    const FormatEntry* entry = FormatEntryOfPath(path);
    if (!entry || !entry->Filters) FailFormat(NoReaderMessage(path));
    FileText read = ReadFileText(path, sizeLimit);
    if (read.Status != ReadStatus::Read) FailFormat(ReadFailureMessage(read));
    if (FormatOfPath(path, XyzVariant::Abalone) == GeometryFormat::Pqr)
        return ReadPqrChains(read.Text);
    return ReadMacromoleculeChains(read.Text, "", *FormatOfPath(path, XyzVariant::Abalone),
                                   sizeLimit);
}

namespace {

// The first model is the molecule; one left with no atoms cannot be one.
template <GeometryFormat Format>
FileAtoms FirstModelAtoms(std::string_view text) {
    std::vector<Structure> models = ReadMacromoleculeModels(text, "", Format, {});
    if (models.empty()) return {};
    if (!models.front().Failure.empty()) FailFormat(models.front().Failure);
    return std::move(models.front().Atoms);
}

template <GeometryFormat Format>
std::unique_ptr<StructureStream> Models(std::string text, const StructureOptions& options) {
    return ListedStructures(
        ReadMacromoleculeModels(text, "", Format, options.Filter, options.SizeLimit));
}

}  // namespace

FormatEntry PdbRow() {
    return {
        .Name = "PDB",
        .Label = "PDB file",
        .Extensions = {{".pdb", GeometryFormat::Pdb}, {".ent", GeometryFormat::Pdb}},
        .MimeTypes = {"chemical/x-pdb"},
        .Readers = {{GeometryFormat::Pdb, FirstModelAtoms<GeometryFormat::Pdb>,
                     Models<GeometryFormat::Pdb>}},
        .SeveralStructures = true,
        .Filters = true,
        .MayBeGzipped = true,
    };
}

FormatEntry MmcifRow() {
    return {
        .Name = "mmCIF",
        .Label = "mmCIF file",
        .Extensions = {{".cif", GeometryFormat::Mmcif}, {".mmcif", GeometryFormat::Mmcif}},
        .MimeTypes = {"chemical/x-cif", "chemical/x-mmcif"},
        .Readers = {{GeometryFormat::Mmcif, FirstModelAtoms<GeometryFormat::Mmcif>,
                     Models<GeometryFormat::Mmcif>}},
        .SeveralStructures = true,
        .Filters = true,
        .MayBeGzipped = true,
    };
}

}  // namespace kestrane
