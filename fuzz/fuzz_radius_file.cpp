// The radius-file reader over arbitrary bytes: it returns at least one radius, each of an element
// 1..118 and finite and not negative, or throws FileFormatError.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/ElementMasses.h"
#include "readers/FileFormatError.h"
#include "readers/RadiusFile.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const RadiusSet set = ParseRadiusFile(text, "fuzz");
        if (set.Radii.empty() || set.AddsGasRadius) std::abort();
        for (const auto& [z, radius] : set.Radii)
            if (z < 1 || z > MaxAtomicNumber || !std::isfinite(radius) || radius < 0.0)
                std::abort();
    } catch (const FileFormatError&) {
    }
    return 0;
}
