#pragma once
// gzip-compressed content ("1ake.cif.gz"), recognised by its bytes rather than by the name: a pipe
// or a renamed file has no ".gz" to go by.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

// Whether the content begins with gzip's magic bytes 1f 8b.
bool IsGzipContent(std::string_view content);

// The decompressed bytes of every gzip member of the content, one after another as gunzip gives
// them. Throws FileFormatError for damaged or cut data ("the gzip data is damaged: ...", "the gzip
// data ends too early") and for an output larger than sizeLimit, before it is all held.
std::string InflateGzip(std::string_view content, std::uint64_t sizeLimit);

}  // namespace kestrane
