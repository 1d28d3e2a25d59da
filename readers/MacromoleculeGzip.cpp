#include "readers/MacromoleculeGzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "readers/FileFormatError.h"
#include "readers/FileText.h"

namespace kestrane {
namespace {

// Frees zlib's state on every way out, the exceptions included.
class Inflater {
  public:
    Inflater() {
        // 16 + 15: gzip framing, the largest window.
        if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) FailFormat(OutOfMemoryMessage);
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream& Stream() { return stream_; }

  private:
    z_stream stream_{};
};

[[noreturn]] void FailDamaged(const z_stream& stream) {
    FailFormat(std::string("the gzip data is damaged: ") +
               (stream.msg != nullptr ? stream.msg : "it cannot be decompressed"));
}

}  // namespace

bool IsGzipContent(std::string_view content) {
    return content.size() >= 2 && static_cast<unsigned char>(content[0]) == 0x1f &&
           static_cast<unsigned char>(content[1]) == 0x8b;
}

std::string InflateGzip(std::string_view content, std::uint64_t sizeLimit) {
    Inflater inflater;
    z_stream& stream = inflater.Stream();
    std::string output;
    char buffer[65536];
    std::string_view rest = content;
    // zlib counts in unsigned int: the input is handed over in pieces that fit.
    const auto feed = [&] {
        const std::size_t piece = std::min<std::size_t>(rest.size(), UINT_MAX);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data()));
        stream.avail_in = static_cast<uInt>(piece);
        rest.remove_prefix(piece);
    };
    feed();
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        if (produced > sizeLimit - output.size())
            FailFormat("the decompressed file is larger than " + SizeText(sizeLimit) +
                       ", the most this program reads");
        output.append(buffer, produced);
        if (status == Z_STREAM_END) {
            // Another member may follow, as "cat a.gz b.gz" writes; anything else after the end
            // is trailing padding that gunzip too ignores with a warning.
            const std::string_view after(reinterpret_cast<const char*>(stream.next_in),
                                         stream.avail_in);
            if (!IsGzipContent(after) && !(after.empty() && IsGzipContent(rest))) break;
            if (inflateReset(&stream) != Z_OK) FailDamaged(stream);
            if (stream.avail_in == 0) feed();
            continue;
        }
        if (status == Z_MEM_ERROR) FailFormat(OutOfMemoryMessage);
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_STREAM_ERROR)
            FailDamaged(stream);
        if (stream.avail_in == 0 && !rest.empty()) {
            feed();
            continue;
        }
        // Z_BUF_ERROR, or no progress with all input taken: the data stops inside a member.
        if (status == Z_BUF_ERROR || (stream.avail_in == 0 && produced == 0))
            FailFormat("the gzip data ends too early: the file is cut short");
    }
    return output;
}

}  // namespace kestrane
