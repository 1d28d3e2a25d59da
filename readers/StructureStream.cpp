#include "readers/StructureStream.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readers/FileFormatError.h"
#include "readers/FormatTable.h"
#include "readers/ListedStructures.h"

namespace kestrane {

namespace {

// A chain selection on a file that names no chains would measure every atom as if chosen.
void RequireChainsNamed(const FormatEntry& entry, const StructureOptions& options) {
    if (entry.Filters || options.Filter.Chains.empty()) return;
    std::vector<std::string_view> named;
    for (const FormatEntry& other : FileFormats())
        if (other.Filters) named.push_back(other.Name);
    std::string list;
    for (std::size_t k = 0; k < named.size(); ++k)
        list += (k == 0 ? "" : k + 1 == named.size() ? " and " : ", ") + std::string(named[k]);
    FailFormat(std::string(entry.Name) + " files name no chains: chains are chosen only in " +
               list + " files");
}

}  // namespace

std::unique_ptr<StructureStream> StructuresOfText(std::string text, GeometryFormat format,
                                                  const StructureOptions& options) {
    const FormatReader* reader = FormatReaderOf(format);
    if (!reader) return ListedStructures({});
    return reader->ReadStructures(std::move(text), options);
}

std::unique_ptr<StructureStream> OpenStructures(const std::string& path,
                                                const StructureOptions& options) {
    const FormatEntry* entry = FormatEntryOfPath(path);
    if (!entry) FailFormat(NoReaderMessage(path));
    RequireChainsNamed(*entry, options);
    if (entry->OpenFile) return entry->OpenFile(path, options);
    // Once: a pipe gives its data to one reading only.
    FileText read = ReadFileText(path, options.SizeLimit);
    if (read.Status != ReadStatus::Read) FailFormat(ReadFailureMessage(read));
    // The variant matters only in a row of layouts: given, or else recognised from the text.
    XyzVariant variant = options.Variant.value_or(XyzVariant::Abalone);
    if (entry->Layouts && !options.Variant) variant = DetectXyzVariant(read.Text);
    return StructuresOfText(std::move(read.Text), *FormatOfPath(path, variant), options);
}

std::vector<Structure> ReadAllStructures(StructureStream& stream) {
    std::vector<Structure> structures;
    while (std::optional<Structure> next = stream.Next()) structures.push_back(std::move(*next));
    return structures;
}

}  // namespace kestrane
