#include "readers/StructureStream.h"

#include <utility>

#include "model/ElementMasses.h"
#include "readers/FileFormatError.h"
#include "readers/FormatReaders.h"
#include "readers/FormatTable.h"
#include "readers/LoadGeometry.h"
#include "readers/MacromoleculeReader.h"
#include "readers/MfjReader.h"
#include "readers/TextReader.h"

namespace kestrane {

namespace {

// The structures of a format that is read whole: they are formed at once and handed out in turn.
class ListedStructures final : public StructureStream {
  public:
    explicit ListedStructures(std::vector<Structure> structures)
        : structures_(std::move(structures)) {}

    std::optional<Structure> Next() override {
        if (next_ >= structures_.size()) return std::nullopt;
        return std::move(structures_[next_++]);
    }

  private:
    std::vector<Structure> structures_;
    std::size_t next_ = 0;
};

std::vector<Structure> OneStructure(FileAtoms atoms, std::string title = {}) {
    std::vector<Structure> structures(1);
    structures[0].Frame = 1;
    structures[0].Title = std::move(title);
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
            return OneStructure(ReadFileAtoms(text, format));
        case GeometryFormat::Abalone: {
            TextReader reader(text);
            reader.ReadLine();
            return OneStructure(ReadFileAtoms(text, format), reader.ReadLine());
        }
        case GeometryFormat::Mfj:
            return MfjStructures(text);
        case GeometryFormat::Pdb:
        case GeometryFormat::Mmcif:
            return ReadMacromoleculeModels(text, "", format, options.Filter);
    }
    return {};
}

}  // namespace

std::unique_ptr<StructureStream> StructuresOfText(std::string text, GeometryFormat format,
                                                  const StructureOptions& options) {
    return std::make_unique<ListedStructures>(ReadWholeText(text, format, options));
}

std::unique_ptr<StructureStream> OpenStructures(const std::string& path,
                                                const StructureOptions& options) {
    if (!FormatOfPath(path, XyzVariant::SymbolXYZ)) FailFormat(NoReaderMessage(path));
    // Once: a pipe gives its data to one reading only.
    FileText read = ReadFileText(path, options.SizeLimit);
    if (read.Status != ReadStatus::Read) FailFormat(ReadFailureMessage(read));
    const GeometryFormat format = *FormatForFile(path, read.Text, options.Variant);
    return StructuresOfText(std::move(read.Text), format, options);
}

std::vector<Structure> ReadAllStructures(StructureStream& stream) {
    std::vector<Structure> structures;
    while (std::optional<Structure> next = stream.Next()) structures.push_back(std::move(*next));
    return structures;
}

}  // namespace kestrane
