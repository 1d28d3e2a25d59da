#include "readers/LoadGeometry.h"

#include <new>
#include <utility>

#include "model/AtomStyles.h"
#include "readers/FileFormatError.h"

namespace kestrane {

void CommitGeometry(MoleculeState& state, const Geometry& geometry) {
    const std::size_t count = geometry.size();
    MoleculeState atoms;
    atoms.AtomicNumber.resize(count);
    atoms.X.resize(count);
    atoms.Y.resize(count);
    atoms.Z.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        atoms.AtomicNumber[i] = geometry[i].AtomicNumber;
        atoms.X[i] = geometry[i].X;
        atoms.Y[i] = geometry[i].Y;
        atoms.Z[i] = geometry[i].Z;
    }
    atoms.AtomCount = static_cast<int>(count);
    AssignAtomStyles(atoms);
    // Moving a vector allocates nothing: from here on nothing can fail.
    state.AtomicNumber = std::move(atoms.AtomicNumber);
    state.X = std::move(atoms.X);
    state.Y = std::move(atoms.Y);
    state.Z = std::move(atoms.Z);
    state.VdwRadius = std::move(atoms.VdwRadius);
    state.AtomColor = std::move(atoms.AtomColor);
    state.AtomCount = atoms.AtomCount;
}

std::optional<GeometryFormat> FormatForFile(std::string_view path, std::string_view text,
                                            std::optional<XyzVariant> variant) {
    if (!variant && UpperExtension(path) == ".XYZ") variant = DetectXyzVariant(text);
    return FormatForPath(path, variant.value_or(XyzVariant::SymbolXYZ));
}

void LoadGeometryText(MoleculeState& state, std::string_view text, GeometryFormat format) {
    try {
        // Read everything first: a conversion error must leave the molecule held intact.
        CommitGeometry(state, ReadGeometryText(text, format));
    } catch (const std::bad_alloc&) {
        FailFormat(OutOfMemoryMessage);
    }
}

LoadOutcome LoadGeometryFile(MoleculeState& state, const std::string& path,
                             std::optional<XyzVariant> variant, const AppendLine& appendLine,
                             std::uint64_t sizeLimit) {
    if (!FormatForPath(path, XyzVariant::SymbolXYZ)) return LoadOutcome::NoReader;
    if (appendLine) appendLine(path);
    // Once: a pipe gives its data to one reading only.
    const FileText read = ReadFileText(path, sizeLimit);
    switch (read.Status) {
        case ReadStatus::Read:
            break;
        case ReadStatus::CannotOpen:
        case ReadStatus::IsFolder:
        case ReadStatus::CannotRead:
            return LoadOutcome::Unreadable;
        case ReadStatus::TooLarge:
        case ReadStatus::OutOfMemory:
            FailFormat(ReadFailureMessage(read));
    }
    LoadGeometryText(state, read.Text, *FormatForFile(path, read.Text, variant));
    return LoadOutcome::Read;
}

}  // namespace kestrane
