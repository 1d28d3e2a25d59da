/*
 * Finds the format of a path from its extension and builds the texts that name the formats to the
 * user. Everything is drawn from one table of rows, so their order decides which match wins and
 * how the lists read. Lookups by path go through ExtensionOfPath, which strips a ".gz" before it
 * compares; lookups by format walk the readers of the rows instead.
 */
#include "readers/FormatTable.h"

#include <utility>

#include "readers/FormatRows.h"

namespace kestrane {

namespace {

// Built on the first call and not changed afterwards, so the pointers into its rows that the
// lookups hand out stay valid. Being local to the function, it does not depend on the order in
// which globals are initialised.
const std::vector<FormatEntry>& Table() {
    static const std::vector<FormatEntry> table = {
        GaussianOutputRow(), SpartanRow(), XyzRow(), MfjRow(), PdbRow(), MmcifRow(), PqrRow(),
    };
    return table;
}

// The tail must be in lower case: only the letters of text are folded.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    text = text.substr(text.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// The row and the extension of a path; both none for an extension no row has.
std::pair<const FormatEntry*, const FormatExtension*> ExtensionOfPath(std::string_view path) {
    const bool gzipped = IsGzipPath(path);
    // "1ake.cif.gz" becomes "1ake.cif", which leaves ".cif" to look up; a bare ".gz" leaves
    // nothing and matches no row.
    if (gzipped) path.remove_suffix(3);
    std::string extension = UpperExtension(path);
    if (extension.empty()) return {};
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const FormatEntry& entry : Table()) {
        // The ".gz" is already gone here, so without this test a gzipped file would match a row
        // that does not accept one.
        if (gzipped && !entry.MayBeGzipped) continue;
        for (const FormatExtension& row : entry.Extensions)
            if (row.Extension == extension) return {&entry, &row};
    }
    return {};
}

std::string ExtensionList(const FormatEntry& entry) {
    std::string list;
    for (const FormatExtension& row : entry.Extensions)
        list += (list.empty() ? "" : ", ") + std::string(row.Extension);
    return list;
}

}  // namespace

std::span<const FormatEntry> FileFormats() {
    return Table();
}

bool IsGzipPath(std::string_view path) {
    return EndsWithNoCase(path, ".gz") && UpperExtension(path) == ".GZ";
}

const FormatEntry* FormatEntryOfPath(std::string_view path) {
    return ExtensionOfPath(path).first;
}

std::optional<GeometryFormat> FormatOfPath(std::string_view path, XyzVariant variant) {
    const auto [entry, extension] = ExtensionOfPath(path);
    if (!entry) return std::nullopt;
    // A reader with no Layout never equals the variant, so a row that lacks the chosen layout
    // falls back to the format of the extension.
    if (entry->Layouts)
        for (const FormatReader& reader : entry->Readers)
            if (reader.Layout == variant) return reader.Format;
    return extension->Format;
}

const FormatReader* FormatReaderOf(GeometryFormat format) {
    for (const FormatEntry& entry : Table())
        for (const FormatReader& reader : entry.Readers)
            if (reader.Format == format) return &reader;
    return nullptr;
}

std::string ExpectedExtensionsText() {
    std::vector<std::string_view> all;
    std::string gzipped;
    for (const FormatEntry& entry : Table()) {
        for (const FormatExtension& row : entry.Extensions) all.push_back(row.Extension);
        if (entry.MayBeGzipped)
            gzipped += (gzipped.empty() ? "" : " and ") + std::string(entry.Name);
    }
    std::string text;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Extensions .a, .b and .c give ".a, .b or .c"; a single one gets no separator.
        if (i > 0) text += i + 1 == all.size() ? " or " : ", ";
        text += all[i];
    }
    if (!gzipped.empty()) text += " (" + gzipped + " also gzipped, .gz)";
    return text;
}

std::string FormatListText() {
    std::string text;
    for (const FormatEntry& entry : Table()) {
        if (!text.empty()) text += ", ";
        text += std::string(entry.Name) + " (" + ExtensionList(entry) +
                (entry.MayBeGzipped ? ", also gzipped)" : ")");
    }
    return text;
}

std::string FileFilterList() {
    std::string list = "Any file (*.*)|*.*";
    for (const FormatEntry& entry : Table()) {
        std::string patterns;
        for (const FormatExtension& row : entry.Extensions) {
            if (!patterns.empty()) patterns += ';';
            patterns += "*" + std::string(row.Extension);
            // "*.cif" alone would not match "1ake.cif.gz", so the gzipped name needs its own
            // pattern.
            if (entry.MayBeGzipped) patterns += ";*" + std::string(row.Extension) + ".gz";
        }
        // The patterns appear twice: in brackets as part of the label, then after the '|' as the
        // filter itself.
        list += "|" + std::string(entry.Label) + " (" + patterns + ")|" + patterns;
    }
    return list;
}

}  // namespace kestrane
