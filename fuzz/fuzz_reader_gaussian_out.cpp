// The Gaussian reader of ".out" files over arbitrary text.
#include "fuzz_reader_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kestrane::FuzzReader(data, size, kestrane::GeometryFormat::GaussianOut);
}
