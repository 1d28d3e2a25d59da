// The PQR reader over arbitrary bytes. The first byte chooses the filters (waters, hydrogens,
// hetero groups, chain A); the rest is the file. Every structure has a charge and a radius per
// atom, all finite, and keeps only the chain chosen; a chain the file lacks fails the file before
// any structure. Anything else than structures or FileFormatError is a fault.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "readers/FileFormatError.h"
#include "readers/PqrReader.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned choice = data[0];
    MacromoleculeFilter filter;
    filter.NoWater = (choice & 1) != 0;
    filter.NoHydrogens = (choice & 2) != 0;
    filter.NoHetero = (choice & 4) != 0;
    if ((choice & 8) != 0) filter.Chains = {"A"};
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<std::string> chains;
    bool chainsRead = false;
    try {
        chains = ReadPqrChains(text);
        chainsRead = true;
    } catch (const FileFormatError&) {
    }
    try {
        const std::unique_ptr<StructureStream> stream = ReadPqrStructures(text, filter);
        int frames = 0;
        bool failed = false;
        try {
            while (std::optional<Structure> next = stream->Next()) {
                if (next->Frame != ++frames) std::abort();
                const std::size_t atoms = next->Atoms.Atoms.size();
                if (next->PartialCharges.size() != atoms || next->AtomRadii.size() != atoms)
                    std::abort();
                if (atoms == 0 && next->Failure.empty()) std::abort();
                for (std::size_t i = 0; i < atoms; ++i)
                    if (!std::isfinite(next->PartialCharges[i]) ||
                        !std::isfinite(next->AtomRadii[i]))
                        std::abort();
                if (!filter.Chains.empty() &&
                    std::any_of(next->Chains.begin(), next->Chains.end(),
                                [](const std::string& chain) { return chain != "A"; }))
                    std::abort();
                if (next->WatersLeftOut < 0 || (!filter.NoWater && next->WatersLeftOut != 0))
                    std::abort();
            }
        } catch (const FileFormatError&) {
            failed = true;
        }
        if (failed && stream->Next()) std::abort();  // a failure ends the stream
        // A file read whole names the chain it was asked for.
        if (!failed && chainsRead && !filter.Chains.empty() && frames > 0 &&
            std::find(chains.begin(), chains.end(), "A") == chains.end())
            std::abort();
    } catch (const FileFormatError&) {
    }
    return 0;
}
