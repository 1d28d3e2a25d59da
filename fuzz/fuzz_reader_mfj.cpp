// The MOBCAL input reader over arbitrary bytes: it returns every stated coordinate set, each with
// the stated atoms of known elements at finite coordinates, or throws FileFormatError.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "model/ElementMasses.h"
#include "readers/FileFormatError.h"
#include "readers/MfjReader.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<MfjStructure> sets = ReadMfjText(text);
        if (sets.empty() || sets.size() != static_cast<std::size_t>(sets[0].CoordinateSetCount))
            std::abort();
        const std::size_t atoms = sets[0].Atoms.size();
        // Six header lines, then a line per atom.
        // A lone CR ends a line too, so the lines are at most the line ends of either kind.
        const auto lines =
            static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
                                                   [](char c) { return c == '\n' || c == '\r'; })) +
            1;
        if (atoms == 0 || 6 + atoms * sets.size() > lines) std::abort();
        for (std::size_t k = 0; k < sets.size(); ++k) {
            const MfjStructure& set = sets[k];
            if (set.CoordinateSet != static_cast<int>(k + 1) || set.Atoms.size() != atoms ||
                set.Masses.size() != atoms || set.Charges.size() != atoms)
                std::abort();
            for (const AtomRecord& atom : set.Atoms)
                if (atom.AtomicNumber < 1 || atom.AtomicNumber > MaxAtomicNumber ||
                    !std::isfinite(atom.X) || !std::isfinite(atom.Y) || !std::isfinite(atom.Z))
                    std::abort();
        }
    } catch (const FileFormatError&) {
    }
    return 0;
}
