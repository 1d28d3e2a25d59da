#include "cli/LoadMolecule.h"

#include "readers/LoadGeometry.h"
#include "readers/StructureStream.h"
#include "run/RunErrors.h"

namespace kestrane::cli {

LoadedMolecule LoadMolecule(const std::string& path, std::optional<XyzVariant> variant,
                            std::uint64_t sizeLimit) {
    // The same reading as the sigma command's, so that both say the same of a file; the first
    // structure is the molecule (of a Gaussian output, its last orientation).
    StructureOptions options;
    options.Variant = variant;
    options.SizeLimit = sizeLimit;
    std::optional<Structure> first = OpenStructures(path, options)->Next();
    if (first && !first->Failure.empty()) throw FileError(first->Failure);
    if (!first || first->Atoms.Atoms.empty()) throw FileError("no atoms were found in the file");

    LoadedMolecule loaded;
    CommitAtoms(loaded.State, std::move(first->Atoms));
    loaded.PathLine = path;
    return loaded;
}

}  // namespace kestrane::cli
