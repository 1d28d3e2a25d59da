#pragma once
// One reader over arbitrary bytes: it returns atoms or throws ConversionError, nothing else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "readers/GeometryReaders.h"
#include "text/TextConversions.h"

namespace kestrane {

inline int FuzzReader(const std::uint8_t* data, std::size_t size, GeometryFormat format) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Geometry atoms = ReadGeometryText(text, format);
        // Every atom takes at least one line of its own, or four fields of the numeric records.
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        const bool numeric =
            format == GeometryFormat::SymbolXyz || format == GeometryFormat::NumberXyz;
        if (numeric ? atoms.size() * 7 > size + 1 : atoms.size() > lines) std::abort();
    } catch (const ConversionError&) {
    }
    return 0;
}

}  // namespace kestrane
