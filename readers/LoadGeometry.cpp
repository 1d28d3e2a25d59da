#include "readers/LoadGeometry.h"

#include <optional>
#include <string>

#include "model/AtomStyles.h"

namespace kestrane {

void CommitGeometry(MoleculeState& state, const Geometry& geometry) {
    const std::size_t count = geometry.size();
    state.AtomicNumber.resize(count);
    state.X.resize(count);
    state.Y.resize(count);
    state.Z.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        state.AtomicNumber[i] = geometry[i].AtomicNumber;
        state.X[i] = geometry[i].X;
        state.Y[i] = geometry[i].Y;
        state.Z[i] = geometry[i].Z;
    }
    state.AtomCount = static_cast<int>(count);
    AssignAtomStyles(state);
}

LoadOutcome LoadGeometryFile(MoleculeState& state, const std::string& path, XyzVariant variant,
                             const AppendLine& appendLine) {
    const auto format = FormatForPath(path, variant);
    if (!format) return LoadOutcome::NoReader;
    if (appendLine) appendLine(path);
    const std::optional<std::string> text = TryReadWholeFile(path);
    if (!text) return LoadOutcome::Unreadable;
    // Read everything first: a conversion error must leave the molecule held intact.
    const Geometry geometry = ReadGeometryText(*text, *format);
    CommitGeometry(state, geometry);
    return LoadOutcome::Read;
}

}  // namespace kestrane
