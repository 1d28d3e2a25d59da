#include "cli/LoadMolecule.h"

#include "cli/ExitStatus.h"
#include "readers/LoadGeometry.h"

namespace kestrane::cli {

LoadedMolecule LoadMolecule(const std::string& path, std::optional<XyzVariant> variant,
                            std::uint64_t sizeLimit) {
    if (!FormatForPath(path, XyzVariant::SymbolXYZ)) throw FileError(NoReaderMessage(path));
    // One opening and one reading serve the layout detection and the reader: a pipe gives its
    // data once. The readers would take an unreadable file for an empty one; here that is worth
    // saying.
    const FileText read = ReadFileText(path, sizeLimit);
    if (read.Status != ReadStatus::Read) throw FileError(ReadFailureMessage(read));

    LoadedMolecule loaded;
    LoadGeometryText(loaded.State, read.Text, *FormatForFile(path, read.Text, variant));
    loaded.PathLine = path;
    if (loaded.State.AtomCount == 0) throw FileError("no atoms were found in the file");
    return loaded;
}

}  // namespace kestrane::cli
