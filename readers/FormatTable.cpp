#include "readers/FormatTable.h"

#include <array>

namespace kestrane {

namespace {

const std::vector<FormatEntry>& Table() {
    static const std::vector<FormatEntry> table = {
        {"Gaussian output file",
         {{".log", GeometryFormat::GaussianLog}, {".out", GeometryFormat::GaussianOut}}},
        {"Spartan export file", {{".txt", GeometryFormat::Spartan}}},
        {"Cartesian file", {{".xyz", GeometryFormat::Abalone}}},
        {"MOBCAL input file", {{".mfj", GeometryFormat::Mfj}, {".mjf", GeometryFormat::Mfj}}},
        {"PDB file", {{".pdb", GeometryFormat::Pdb}, {".ent", GeometryFormat::Pdb}}, true},
        {"mmCIF file", {{".cif", GeometryFormat::Mmcif}, {".mmcif", GeometryFormat::Mmcif}}, true},
    };
    return table;
}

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

}  // namespace

std::span<const FormatEntry> FileFormats() {
    return Table();
}

bool IsGzipPath(std::string_view path) {
    return EndsWithNoCase(path, ".gz") && UpperExtension(path) == ".GZ";
}

std::optional<GeometryFormat> FormatOfPath(std::string_view path, XyzVariant variant) {
    const bool gzipped = IsGzipPath(path);
    if (gzipped) path.remove_suffix(3);
    std::string extension = UpperExtension(path);
    if (extension.empty()) return std::nullopt;
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const FormatEntry& entry : Table()) {
        if (gzipped && !entry.MayBeGzipped) continue;
        for (const FormatExtension& row : entry.Extensions) {
            if (row.Extension != extension) continue;
            if (row.Format != GeometryFormat::Abalone) return row.Format;
            switch (variant) {
                case XyzVariant::SymbolXYZ:
                    return GeometryFormat::SymbolXyz;
                case XyzVariant::NumberXYZ:
                    return GeometryFormat::NumberXyz;
                case XyzVariant::Abalone:
                    return GeometryFormat::Abalone;
            }
        }
    }
    return std::nullopt;
}

std::string ExpectedExtensionsText() {
    std::vector<std::string_view> all;
    for (const FormatEntry& entry : Table())
        for (const FormatExtension& row : entry.Extensions) all.push_back(row.Extension);
    std::string text;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) text += i + 1 == all.size() ? " or " : ", ";
        text += all[i];
    }
    return text + " (PDB and mmCIF also gzipped, .gz)";
}

std::string FileFilterList() {
    std::string list = "Any file (*.*)|*.*";
    for (const FormatEntry& entry : Table()) {
        std::string patterns;
        for (const FormatExtension& row : entry.Extensions) {
            if (!patterns.empty()) patterns += ';';
            patterns += "*" + std::string(row.Extension);
            if (entry.MayBeGzipped) patterns += ";*" + std::string(row.Extension) + ".gz";
        }
        list += "|" + std::string(entry.Label) + " (" + patterns + ")|" + patterns;
    }
    return list;
}

}  // namespace kestrane
