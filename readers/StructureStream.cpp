#include "readers/StructureStream.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "model/ElementMasses.h"
#include "readers/FileFormatError.h"
#include "readers/FormatReaders.h"
#include "readers/FormatTable.h"
#include "readers/LoadGeometry.h"
#include "readers/MacromoleculeReader.h"
#include "readers/MfjReader.h"
#include "readers/XyzFrames.h"
#include "text/TextConversions.h"

namespace kestrane {

namespace {

// The structures of a format that is read whole: they are formed at once and handed out in turn,
// then the failure that ended the reading, if one did.
class ListedStructures final : public StructureStream {
  public:
    explicit ListedStructures(std::vector<Structure> structures,
                              std::exception_ptr failure = nullptr)
        : structures_(std::move(structures)), failure_(std::move(failure)) {}

    std::optional<Structure> Next() override {
        if (next_ < structures_.size()) return std::move(structures_[next_++]);
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        return std::nullopt;
    }

  private:
    std::vector<Structure> structures_;
    std::exception_ptr failure_;
    std::size_t next_ = 0;
};

// Every table of a Gaussian output, each a structure; a table that fails ends them.
std::unique_ptr<StructureStream> GaussianTables(std::string_view text, bool sixColumns) {
    std::vector<Structure> tables;
    std::exception_ptr failure;
    try {
        ReadGaussianTables(text, sixColumns, [&tables](FileAtoms atoms) {
            Structure table;
            table.Frame = static_cast<int>(tables.size()) + 1;
            table.Atoms = std::move(atoms);
            tables.push_back(std::move(table));
        });
    } catch (const ConversionError&) {
        failure = std::current_exception();
    }
    return std::make_unique<ListedStructures>(std::move(tables), std::move(failure));
}

std::vector<Structure> OneStructure(FileAtoms atoms) {
    std::vector<Structure> structures(1);
    structures[0].Frame = 1;
    structures[0].Atoms = std::move(atoms);
    return structures;
}

std::vector<Structure> MfjStructures(std::string_view text) {
    std::vector<Structure> structures;
    for (MfjStructure& set : ReadMfjText(text)) {
        Structure structure;
        structure.Frame = set.CoordinateSet;
        structure.Title = set.Title;
        for (const AtomRecord& atom : set.Atoms)
            AddAtom(structure.Atoms, atom, ElementSymbol(atom.AtomicNumber));
        structures.push_back(std::move(structure));
    }
    return structures;
}

std::vector<Structure> ReadWholeText(std::string_view text, GeometryFormat format,
                                     const StructureOptions& options) {
    switch (format) {
        case GeometryFormat::GaussianLog:
        case GeometryFormat::GaussianOut:
        case GeometryFormat::Spartan:
        case GeometryFormat::SymbolXyz:
        case GeometryFormat::NumberXyz:
        case GeometryFormat::Abalone:  // StructuresOfText reads its frames instead
            return OneStructure(ReadFileAtoms(text, format));
        case GeometryFormat::Mfj:
            return MfjStructures(text);
        case GeometryFormat::Pdb:
        case GeometryFormat::Mmcif:
            return ReadMacromoleculeModels(text, "", format, options.Filter, options.SizeLimit);
    }
    return {};
}

// A file opened once and read in pieces. Its failures are FileFormatErrors with the texts of
// ReadFailureMessage, as those of a file read whole.
class InputFile {
  public:
    explicit InputFile(const std::string& path) : file_(nullptr, std::fclose) {
        // Asking about the path opens nothing, so a pipe is still whole for the one reading.
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::status(path, error)))
            Fail(ReadStatus::IsFolder, EISDIR);
        errno = 0;
        file_.reset(std::fopen(path.c_str(), "rb"));
        if (!file_) Fail(ReadStatus::CannotOpen, errno);
    }

    std::size_t Read(char* buffer, std::size_t capacity) {
        const std::size_t count = std::fread(buffer, 1, capacity, file_.get());
        if (count == 0 && std::ferror(file_.get())) Fail(ReadStatus::CannotRead, errno);
        return count;
    }

    // The rest of the file after text, which holds what was read so far.
    void ReadRest(std::string& text, std::uint64_t sizeLimit) {
        try {
            char buffer[65536];
            while (const std::size_t count = Read(buffer, sizeof buffer)) {
                if (count > sizeLimit || text.size() > sizeLimit - count)
                    Fail(ReadStatus::TooLarge, 0, sizeLimit);
                text.append(buffer, count);
            }
        } catch (const std::bad_alloc&) {
            Fail(ReadStatus::OutOfMemory, 0);
        }
    }

  private:
    [[noreturn]] static void Fail(ReadStatus status, int error,
                                  std::uint64_t sizeLimit = DefaultSizeLimit) {
        FileText failed;
        failed.Status = status;
        failed.SystemError = error;
        failed.SizeLimit = sizeLimit;
        FailFormat(ReadFailureMessage(failed));
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

// A ".xyz" file of no given layout: its first line says which (DetectXyzVariant), with a lone CR
// also a line end. Only that line is read ahead; the standard layout then streams from the bytes
// read so far and the rest of the file, the headerless layouts are read whole.
std::unique_ptr<StructureStream> OpenXyz(const std::string& path, const StructureOptions& options) {
    auto file = std::make_shared<InputFile>(path);
    std::string head;
    char buffer[4096];
    while (head.find_first_of("\r\n") == std::string::npos && head.size() <= MaxXyzLineLength)
        if (const std::size_t count = file->Read(buffer, sizeof buffer))
            head.append(buffer, count);
        else
            break;
    const std::string_view firstLine = std::string_view(head).substr(0, head.find_first_of("\r\n"));
    if (DetectXyzVariant(firstLine) != XyzVariant::Abalone) {
        if (head.size() > options.SizeLimit)
            FailFormat("the file is larger than " + SizeText(options.SizeLimit) +
                       ", the most this program reads");
        file->ReadRest(head, options.SizeLimit);
        return StructuresOfText(std::move(head), GeometryFormat::SymbolXyz, options);
    }
    return ReadXyzFrames(
        [file, head = std::move(head), offset = std::size_t{0}](char* to,
                                                                std::size_t capacity) mutable {
            if (offset == head.size()) return file->Read(to, capacity);
            const std::size_t count = std::min(capacity, head.size() - offset);
            head.copy(to, count, offset);
            offset += count;
            return count;
        },
        options.Energy);
}

}  // namespace

std::unique_ptr<StructureStream> StructuresOfText(std::string text, GeometryFormat format,
                                                  const StructureOptions& options) {
    if (format == GeometryFormat::Abalone) return XyzFramesOfText(std::move(text), options.Energy);
    const bool gaussian =
        format == GeometryFormat::GaussianLog || format == GeometryFormat::GaussianOut;
    if (gaussian && options.AllGaussianTables)
        return GaussianTables(text, format == GeometryFormat::GaussianLog);
    return std::make_unique<ListedStructures>(ReadWholeText(text, format, options));
}

std::unique_ptr<StructureStream> OpenStructures(const std::string& path,
                                                const StructureOptions& options) {
    std::optional<GeometryFormat> format = FormatOfPath(path, XyzVariant::Abalone);
    if (!format) FailFormat(NoReaderMessage(path));
    if (format == GeometryFormat::Abalone) {
        if (!options.Variant) return OpenXyz(path, options);
        format = FormatOfPath(path, *options.Variant);
        if (format == GeometryFormat::Abalone)
            return ReadXyzFrames(
                [file = std::make_shared<InputFile>(path)](char* to, std::size_t capacity) {
                    return file->Read(to, capacity);
                },
                options.Energy);
    }
    // Once: a pipe gives its data to one reading only.
    FileText read = ReadFileText(path, options.SizeLimit);
    if (read.Status != ReadStatus::Read) FailFormat(ReadFailureMessage(read));
    return StructuresOfText(std::move(read.Text), *format, options);
}

std::vector<Structure> ReadAllStructures(StructureStream& stream) {
    std::vector<Structure> structures;
    while (std::optional<Structure> next = stream.Next()) structures.push_back(std::move(*next));
    return structures;
}

}  // namespace kestrane
