/*
 * Takes a path to new atoms in a MoleculeState: the extension selects a format entry, the file is
 * read once, the format is settled from path and text, and the parsed atoms are committed. Parsing
 * and styling work on separate objects, and the state changes only in the final moves of
 * CommitAtoms. Failures to open or read come back as a LoadResult, while size, memory and format
 * failures are thrown. The text helpers word the warnings for atoms of no known element.
 */
#include "readers/LoadGeometry.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "model/AtomStyles.h"
#include "readers/FileFormatError.h"
#include "readers/FormatReaders.h"
#include "readers/FormatTable.h"
#include "readers/XyzFrames.h"

namespace kestrane {

void CommitAtoms(MoleculeState& state, FileAtoms atoms) {
    const Geometry& geometry = atoms.Atoms;
    const std::size_t count = geometry.size();
    // Allocation and styling happen in this scratch state, so an exception there discards it and
    // leaves the caller's untouched. Only the members moved at the end are replaced; whatever else
    // state holds is kept.
    MoleculeState next;
    next.AtomicNumber.resize(count);
    next.X.resize(count);
    next.Y.resize(count);
    next.Z.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        next.AtomicNumber[i] = geometry[i].AtomicNumber;
        next.X[i] = geometry[i].X;
        next.Y[i] = geometry[i].Y;
        next.Z[i] = geometry[i].Z;
    }
    next.AtomCount = static_cast<int>(count);
    AssignAtomStyles(next);
    // Moving a vector allocates nothing: from here on nothing can fail.
    state.AtomicNumber = std::move(next.AtomicNumber);
    state.X = std::move(next.X);
    state.Y = std::move(next.Y);
    state.Z = std::move(next.Z);
    state.VdwRadius = std::move(next.VdwRadius);
    state.AtomColor = std::move(next.AtomColor);
    state.UnknownAtoms = std::move(atoms.UnknownAtoms);
    state.AtomCount = next.AtomCount;
}

void CommitGeometry(MoleculeState& state, const Geometry& geometry) {
    FileAtoms atoms;
    // No file token exists here, so the atomic number in decimal stands in for it.
    for (const AtomRecord& atom : geometry) AddAtom(atoms, atom, std::to_string(atom.AtomicNumber));
    CommitAtoms(state, std::move(atoms));
}

std::string UnknownAtomWarning(const UnknownAtom& atom) {
    return "atom " + std::to_string(atom.Number) + ": " + Quoted(atom.Token) +
           " is not an element this program knows; it has radius 0";
}

std::string UnknownAtomsLine(const std::vector<UnknownAtom>& atoms) {
    // A protein full of dummy atoms still gets one line of sensible length.
    constexpr std::size_t Named = 5;
    if (atoms.empty()) return {};
    const auto named = [](const UnknownAtom& atom) {
        return std::to_string(atom.Number) + " (" + Quoted(atom.Token) + ")";
    };
    if (atoms.size() == 1)
        return "Atom " + named(atoms.front()) +
               " is not an element this program knows; it has radius 0.";
    const std::size_t shown = std::min(atoms.size(), Named);
    std::string line = "Atoms ";
    for (std::size_t k = 0; k < shown; ++k) {
        // " and " joins the last name only when the list is complete: two atoms give "3 ('U') and
        // 7 ('X')". With 12 atoms, five are named with commas between them and the " and 7 more"
        // below closes the list.
        if (k > 0) line += k + 1 == shown && shown == atoms.size() ? " and " : ", ";
        line += named(atoms[k]);
    }
    if (shown < atoms.size()) line += " and " + std::to_string(atoms.size() - shown) + " more";
    return line + " are not elements this program knows; they have radius 0.";
}

std::optional<GeometryFormat> FormatForFile(std::string_view path, std::string_view text,
                                            std::optional<XyzVariant> variant) {
    const FormatEntry* entry = FormatEntryOfPath(path);
    if (!entry) return std::nullopt;
    // A variant given by the caller wins over detection, and the text is examined only for an
    // entry with Layouts.
    if (!variant && entry->Layouts) variant = DetectXyzVariant(text);
    return FormatOfPath(path, variant.value_or(XyzVariant::SymbolXYZ));
}

void LoadGeometryText(MoleculeState& state, std::string_view text, GeometryFormat format) {
    // The try spans both parsing and committing, so running out of memory in either gives the same
    // message; other exceptions pass through unchanged.
    try {
        // Read everything first: a conversion error must leave the molecule held intact.
        CommitAtoms(state, ReadFileAtoms(text, format));
    } catch (const std::bad_alloc&) {
        FailFormat(OutOfMemoryMessage);
    }
}

LoadResult LoadGeometryFile(MoleculeState& state, const std::string& path,
                            std::optional<XyzVariant> variant, const AppendLine& appendLine,
                            std::uint64_t sizeLimit) {
    if (!FormatEntryOfPath(path)) return {LoadOutcome::NoReader, {}};
    // Logged before the reading, so the path appears even when the file then fails; an empty
    // function means no log.
    if (appendLine) appendLine(path);
    // Once: a pipe gives its data to one reading only. The XYZ layouts are told by the first line,
    // which an endless input never ends.
    const FileText read =
        ReadFileText(path, sizeLimit, FormatEntryOfPath(path)->Layouts ? MaxXyzLineLength : 0);
    switch (read.Status) {
        case ReadStatus::Read:
            break;
        case ReadStatus::CannotOpen:
        case ReadStatus::IsFolder:
        case ReadStatus::CannotRead:
            return {LoadOutcome::Unreadable, ReadFailureMessage(read)};
        case ReadStatus::TooLarge:
        case ReadStatus::OutOfMemory:
        case ReadStatus::LineTooLong:
            FailFormat(ReadFailureMessage(read));
    }
    // The extension was checked at the top for this same path, so FormatForFile finds its entry
    // again.
    LoadGeometryText(state, read.Text, *FormatForFile(path, read.Text, variant));
    return {LoadOutcome::Read, {}};
}

}  // namespace kestrane
