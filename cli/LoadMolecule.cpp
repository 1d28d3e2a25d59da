#include "cli/LoadMolecule.h"

#include <filesystem>
#include <fstream>

#include "cli/ExitStatus.h"
#include "readers/LoadGeometry.h"

namespace kestrane::cli {

namespace {

void RequireReadableFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw FileError("is a directory");
    // The readers take an unreadable file for an empty one; here that is worth saying.
    if (!std::ifstream(path, std::ios::binary)) throw FileError("cannot open the file");
}

XyzVariant ChooseVariant(const std::string& path, std::optional<XyzVariant> variant) {
    if (variant) return *variant;
    if (UpperExtension(path) != ".XYZ") return XyzVariant::SymbolXYZ;  // not used
    return DetectXyzVariant(ReadWholeFile(path));
}

}  // namespace

LoadedMolecule LoadMolecule(const std::string& path, std::optional<XyzVariant> variant) {
    if (!FormatForPath(path, XyzVariant::SymbolXYZ)) {
        // The extension is the tail of the path; show it as the user wrote it.
        const std::size_t length = UpperExtension(path).size();
        throw FileError((length == 0
                             ? std::string("no extension")
                             : "unknown extension '" + path.substr(path.size() - length) + "'") +
                        ": expected .log, .out, .txt, .xyz, .mfj or .mjf");
    }
    RequireReadableFile(path);

    LoadedMolecule loaded;
    const LoadOutcome outcome =
        LoadGeometryFile(loaded.State, path, ChooseVariant(path, variant),
                         [&loaded](const std::string& line) { loaded.PathLine = line; });
    if (outcome == LoadOutcome::Unreadable) throw FileError("cannot open the file");
    if (loaded.State.AtomCount == 0) throw FileError("no atoms were found in the file");
    return loaded;
}

}  // namespace kestrane::cli
