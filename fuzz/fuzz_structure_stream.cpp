// Reading a file as structures over arbitrary bytes, in every format but the macromolecular ones.
// The first byte chooses the format, whether every Gaussian table is a structure, and the unit of
// the XYZ energies; the rest is the file. The stream gives structures numbered from 1 and then
// ends, or throws FileFormatError or ConversionError and then ends; nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "readers/FileFormatError.h"
#include "readers/StructureStream.h"
#include "text/TextConversions.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr GeometryFormat Formats[] = {GeometryFormat::GaussianLog, GeometryFormat::GaussianOut,
                                          GeometryFormat::Spartan,     GeometryFormat::SymbolXyz,
                                          GeometryFormat::NumberXyz,   GeometryFormat::Abalone,
                                          GeometryFormat::Mfj};
    constexpr std::size_t FormatCount = sizeof Formats / sizeof Formats[0];
    const unsigned choice = data[0];
    StructureOptions options;
    options.AllGaussianTables = (choice / FormatCount) % 2 == 1;
    options.Energy = static_cast<EnergyUnit>((choice / (2 * FormatCount)) % 3);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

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
        while (std::optional<Structure> next = stream->Next())
            if (next->Frame != ++frames) std::abort();
    } catch (const FileFormatError&) {
        failed = true;
    } catch (const ConversionError&) {
        failed = true;
    }
    if (failed && stream->Next()) std::abort();  // a failure ends the stream
    return 0;
}
