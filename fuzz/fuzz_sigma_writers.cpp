// The CSV and JSON writers of kestrane-cli sigma: any title and file name in, valid UTF-8 out,
// CSV records of RFC 4180 with one field per column, and JSON lines that parse.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/EscapedText.h"
#include "cli/SigmaPrinter.h"

namespace {

using namespace kestrane;

// Stays active in builds that define NDEBUG, unlike assert, and abort is what the fuzzer records
// as a crash.
void Require(bool condition) {
    if (!condition) std::abort();
}

// The fields of each CSV record; aborts on anything RFC 4180 does not allow.
std::vector<std::size_t> CsvFieldCounts(const std::string& text) {
    // A count is pushed at each CRLF outside quotes. The record a,"b""c",d followed by CRLF gives
    // 3: each of the two commas adds one to the initial 1, and the doubled quote inside the field
    // is passed over as a pair.
    std::vector<std::size_t> counts;
    std::size_t fields = 1;
    bool quoted = false, afterQuote = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, otherwise the first half
            // of an escaped quote would close the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                ++i;
            } else if (c == '"') {
                quoted = false;
                afterQuote = true;
            }
            continue;
        }
        if (c == '"') {
            // A quote may open only at the start of a field, that is, at the start of the text,
            // after a comma or after a line end.
            Require(i == 0 || text[i - 1] == ',' || text[i - 1] == '\n');
            quoted = true;
        } else if (c == ',') {
            ++fields;
            afterQuote = false;
        } else if (c == '\r') {
            Require(i + 1 < text.size() && text[i + 1] == '\n');
            counts.push_back(fields);
            fields = 1;
            afterQuote = false;
            ++i;
        } else {
            // Once a quoted field has closed, only a comma or CRLF may follow it, so "a"b aborts
            // here.
            Require(!afterQuote);
        }
    }
    Require(!quoted);
    return counts;
}

void RequireNoControls(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // LF and the CR of a CRLF pass; a lone CR falls through and fails the range test, as a tab
        // does. Bytes from 0x80 up pass too, since the UTF-8 check covers them.
        if (byte == '\n' || (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) continue;
        Require(byte >= 0x20 && byte != 0x7F);
    }
}

}  // namespace

// Bit 0 of the first byte picks JSON over CSV, bit 1 adds energies and bit 2 adds a warning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The name up to the first NUL, the titles after it, one per further NUL.
    std::vector<std::string> parts(1);
    // The text f, NUL, A, NUL, NUL, B splits into f, A, an empty part and B: file f with three
    // structures, the second untitled.
    for (const char c : input) {
        if (c == '\0')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    SigmaRequest request;
    request.Files = {parts.front()};
    request.Format = data[0] & 1 ? OutputFormat::Json : OutputFormat::Csv;
    std::string out;
    cli::SigmaPrinter printer(request, [&](const std::string& o, const std::string&) { out += o; });
    // Input without a NUL still yields one structure, with an empty title. The loop below stops at
    // 64, which bounds the work per input.
    const std::size_t structures = std::max<std::size_t>(parts.size() - 1, 1);
    for (std::size_t i = 0; i < structures && i < 64; ++i) {
        SigmaRecord record;
        record.Frame = static_cast<int>(i) + 1;
        SigmaResult result;
        result.File = parts.front();
        result.Frame = record.Frame;
        result.Title = i + 1 < parts.size() ? parts[i + 1] : "";
        // The same arbitrary text goes into the radii and warning fields, so their escaping is
        // exercised along with the title's.
        result.Radii = result.Title;
        result.MeanSigma = 10.0 + static_cast<double>(i);
        // Energies cycle through -1, -2 and -3, so the fourth structure ties with the first.
        if (data[0] & 2) result.EnergyHartree = -1.0 - static_cast<double>(i % 3);
        if (data[0] & 4) result.Warnings = {result.Title};
        record.Result = std::move(result);
        printer.Take(std::move(record));
    }
    // The end-of-file record goes in before the output is examined, so whatever the printer writes
    // on it is checked too.
    SigmaRecord end;
    end.What = StructureItem::Kind::FileEnd;
    printer.Take(std::move(end));

    Require(cli::IsUtf8(out));
    if (request.Format == OutputFormat::Csv) {
        RequireNoControls(out);
        const std::vector<std::size_t> counts = CsvFieldCounts(out);
        Require(!counts.empty());
        for (const std::size_t count : counts) Require(count == counts.front());
    } else {
        std::size_t start = 0;
        while (start < out.size()) {
            const std::size_t end = out.find('\n', start);
            Require(end != std::string::npos);
            // A parse error throws and is not caught here, so malformed JSON ends the run as a
            // failure.
            const nlohmann::json line = nlohmann::json::parse(out.substr(start, end - start));
            Require(line.is_object());
            start = end + 1;
        }
    }
    return 0;
}
