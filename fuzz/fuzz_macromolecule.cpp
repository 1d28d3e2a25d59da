// The PDB and mmCIF reader over arbitrary bytes, the first byte choosing the format (even: PDB,
// odd: mmCIF): it returns models numbered from 1, each with atoms at finite coordinates or a
// failure saying why it has none, or throws FileFormatError; nothing else escapes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "model/ElementMasses.h"
#include "readers/FileFormatError.h"
#include "readers/MacromoleculeReader.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const GeometryFormat format = data[0] % 2 == 0 ? GeometryFormat::Pdb : GeometryFormat::Mmcif;
    const std::string_view content(reinterpret_cast<const char*>(data + 1), size - 1);
    // The three filters in turn, by the first byte's next bits.
    MacromoleculeFilter filter;
    filter.NoHydrogens = (data[0] & 2) != 0;
    filter.NoWater = (data[0] & 4) != 0;
    filter.NoHetero = (data[0] & 8) != 0;
    try {
        const std::vector<Structure> models = ReadMacromoleculeModels(content, "", format, filter);
        if (models.empty()) std::abort();
        for (std::size_t k = 0; k < models.size(); ++k) {
            const Structure& model = models[k];
            if (model.Frame != static_cast<int>(k + 1)) std::abort();
            if (model.Atoms.Atoms.empty() == model.Failure.empty()) std::abort();
            for (const AtomRecord& atom : model.Atoms.Atoms)
                if (atom.AtomicNumber < 0 || atom.AtomicNumber > MaxAtomicNumber ||
                    !std::isfinite(atom.X) || !std::isfinite(atom.Y) || !std::isfinite(atom.Z) ||
                    (filter.NoHydrogens && atom.AtomicNumber == 1))
                    std::abort();
        }
    } catch (const FileFormatError&) {
    }
    return 0;
}
