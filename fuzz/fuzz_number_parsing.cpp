// Feeds arbitrary text to the number readers, and every value read back through the number forms.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/TextConversions.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char separator : {'.', ','}) {
        long double extended = 0;
        if (!TryParseExtended(text, separator, extended)) continue;
        const double value = static_cast<double>(extended);
        const std::string general = FormatGeneral(value, separator);
        FormatFixed(value, 2, separator);
        FormatFixed(value, 3, separator);
        FormatLogField(value);
        // The general form keeps 15 significant digits, so it reads back to nearly the same value.
        if (std::isfinite(value) && std::fabs(value) > 1e-300) {
            const double back = ParseReal(general, separator);
            if (std::fabs(back - value) > std::fabs(value) * 1e-14) std::abort();
        }
    }
    std::int32_t integer = 0;
    TryParseInteger(text, integer);
    return 0;
}
