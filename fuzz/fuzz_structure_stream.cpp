// Reading a file as structures over arbitrary bytes, in every format. The first byte chooses the
// format, whether every Gaussian table is a structure, and the unit of the XYZ energies; the
// second the Gaussian charges and the macromolecular filters; the rest is the file. The stream
// gives structures numbered from 1, each with a charge per atom or none, every one finite, and
// then ends, or throws FileFormatError or ConversionError and then ends; nothing else.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "readers/FileFormatError.h"
#include "readers/FormatTable.h"
#include "readers/StructureStream.h"
#include "text/TextConversions.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Every reader of the format table, so that a format added there is fuzzed too.
    static const std::vector<GeometryFormat> Formats = [] {
        std::vector<GeometryFormat> formats;
        for (const FormatEntry& entry : FileFormats())
            for (const FormatReader& reader : entry.Readers)
                if (reader.ReadStructures) formats.push_back(reader.Format);
        return formats;
    }();
    const std::size_t FormatCount = Formats.size();
    const unsigned choice = data[0];
    const unsigned more = data[1];
    StructureOptions options;
    options.AllGaussianTables = (choice / FormatCount) % 2 == 1;
    options.Energy = static_cast<EnergyUnit>((choice / (2 * FormatCount)) % 3);
    options.Charges = static_cast<GaussianCharges>(more % 4);
    options.Filter.NoWater = (more & 4) != 0;
    options.Filter.NoHydrogens = (more & 8) != 0;
    options.Filter.NoHetero = (more & 16) != 0;
    if ((more & 32) != 0) options.Filter.Chains = {"A"};
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    std::unique_ptr<StructureStream> stream;
    try {
        stream = StructuresOfText(text, Formats[choice % FormatCount], options);
    } catch (const FileFormatError&) {
        return 0;  // a reader that reads the whole text at once fails here
    } catch (const ConversionError&) {
        return 0;
    }
    int frames = 0;
    bool failed = false;
    try {
        while (std::optional<Structure> next = stream->Next()) {
            if (next->Frame != ++frames) std::abort();
            const std::vector<double>& charges = next->PartialCharges;
            if (!charges.empty() && charges.size() != next->Atoms.Atoms.size()) std::abort();
            for (const double charge : charges)
                if (!std::isfinite(charge)) std::abort();
            if (charges.empty() != (next->ChargesFrom == ChargeSource::None) &&
                next->Failure.empty() && !next->Atoms.Atoms.empty())
                std::abort();
        }
    } catch (const FileFormatError&) {
        failed = true;
    } catch (const ConversionError&) {
        failed = true;
    }
    if (failed && stream->Next()) std::abort();  // a failure ends the stream
    return 0;
}
