// The block readers: Gaussian orientation tables and the Spartan coordinate block, and the rows of
// the two formats.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "model/ElementTable.h"
#include "readers/FormatReaders.h"
#include "readers/FormatRows.h"
#include "readers/ListedStructures.h"
#include "readers/NextToken.h"
#include "readers/TextReader.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

// How the end of the text inside a block is taken.
enum class EndInBlock {
    EndsTheBlock,  // the empty line read there may end the block; a row it cuts short is an error
    CutsTheBlock,  // the block is incomplete: the reading ends and the last complete block stands
};

// Reads every block that follows a line containing header, from its first line containing a "1" to
// the line that isBlockEnd accepts, and hands each complete block to onBlock in file order; a
// header that the end of the text follows before any data line ends the reading.
// readRow(line, elementField) gives the atom of a row and sets elementField to its element as
// written.
template <class ReadRow, class IsBlockEnd, class OnBlock>
void ReadBlocks(std::string_view text, std::string_view header, ReadRow readRow,
                IsBlockEnd isBlockEnd, EndInBlock endInBlock, OnBlock onBlock) {
    TextReader reader(text);
    while (!reader.AtEnd()) {
        std::string line = reader.ReadLine();
        if (line.find(header) == std::string::npos) continue;
        // The header line itself is the first row when it holds a "1" (a file of CR line ends
        // is one line); it is no row that the end of the file cut short.
        bool headerRow = true;
        while (line.find('1') == std::string::npos) {
            if (reader.AtEnd()) return;
            line = reader.ReadLine();
            headerRow = false;
        }
        FileAtoms block;
        do {
            try {
                std::string_view elementField;
                const AtomRecord atom = readRow(std::string_view(line), elementField);
                AddAtom(block, atom, elementField);
            } catch (const ConversionError&) {
                // A row that fails with nothing after it was cut short by the end of the file (a
                // job still running, or killed); one that fails inside the file stays an error.
                if (endInBlock == EndInBlock::CutsTheBlock && !headerRow &&
                    reader.OnlyBlankLinesRemain())
                    return;
                throw;
            }
            line = reader.ReadLine();
            headerRow = false;
        } while (!isBlockEnd(line));
        onBlock(std::move(block));
    }
}

// The last complete block of ReadBlocks, or nothing when there is none.
template <class ReadRow, class IsBlockEnd>
std::optional<FileAtoms> ReadLastBlock(std::string_view text, std::string_view header,
                                       ReadRow readRow, IsBlockEnd isBlockEnd,
                                       EndInBlock endInBlock) {
    std::optional<FileAtoms> last;
    ReadBlocks(text, header, readRow, isBlockEnd, endInBlock,
               [&last](FileAtoms block) { last = std::move(block); });
    return last;
}

// Six tokens are centre, atomic number, atomic type, x, y, z; five drop the type. Other counts
// are read in the extension's layout, so that their errors name the token that is missing.
AtomRecord ReadGaussianRow(std::string_view line, bool sixColumns, std::string_view& elementField) {
    const int tokens = CountTokens(line);
    const bool withType = tokens == 6 || (tokens != 5 && sixColumns);
    AtomRecord atom;
    ParseInteger(NextToken(line));  // centre number: must convert, value not used
    elementField = NextToken(line);
    atom.AtomicNumber = ParseInteger(elementField);
    if (withType) NextToken(line);
    atom.X = NextCoordinate(line);
    atom.Y = NextCoordinate(line);
    atom.Z = NextCoordinate(line);
    return atom;
}

auto GaussianRowReader(bool sixColumns) {
    return [sixColumns](std::string_view line, std::string_view& elementField) {
        return ReadGaussianRow(line, sixColumns, elementField);
    };
}

bool IsGaussianBlockEnd(std::string_view line) {
    return line.find("---------------") != std::string_view::npos;
}

AtomRecord ReadSpartanRow(std::string_view line, std::string_view& elementField) {
    AtomRecord atom;
    ParseInteger(NextToken(line));  // index: must convert, value not used
    elementField = NextToken(line);
    atom.AtomicNumber = LookupElement(elementField);
    NextToken(line);  // atom label
    atom.X = NextCoordinate(line);
    atom.Y = NextCoordinate(line);
    atom.Z = NextCoordinate(line);
    return atom;
}

bool IsSpartanBlockEnd(std::string_view line) {
    return line.size() <= 4;
}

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
    return ListedStructures(std::move(tables), std::move(failure));
}

// The last table, as the window reads it, unless every table is asked for.
template <bool SixColumns>
std::unique_ptr<StructureStream> GaussianStructures(std::string text,
                                                    const StructureOptions& options) {
    if (options.AllGaussianTables) return GaussianTables(text, SixColumns);
    return OneStructure(ReadGaussian(text, SixColumns));
}

template <bool SixColumns>
FileAtoms GaussianAtoms(std::string_view text) {
    return ReadGaussian(text, SixColumns);
}

std::unique_ptr<StructureStream> SpartanStructures(std::string text, const StructureOptions&) {
    return OneStructure(ReadSpartan(text));
}

}  // namespace

FileAtoms ReadGaussian(std::string_view text, bool sixColumns) {
    // A NoSymm run prints only input orientations.
    // A table ends only at its closing dashes.
    constexpr auto end = EndInBlock::CutsTheBlock;
    if (auto standard = ReadLastBlock(text, "Standard orientation", GaussianRowReader(sixColumns),
                                      IsGaussianBlockEnd, end))
        return std::move(*standard);
    return ReadLastBlock(text, "Input orientation", GaussianRowReader(sixColumns),
                         IsGaussianBlockEnd, end)
        .value_or(FileAtoms{});
}

void ReadGaussianTables(std::string_view text, bool sixColumns,
                        const std::function<void(FileAtoms)>& onTable) {
    constexpr auto end = EndInBlock::CutsTheBlock;
    bool anyStandard = false;
    ReadBlocks(text, "Standard orientation", GaussianRowReader(sixColumns), IsGaussianBlockEnd, end,
               [&](FileAtoms table) {
                   anyStandard = true;
                   onTable(std::move(table));
               });
    if (!anyStandard)
        ReadBlocks(text, "Input orientation", GaussianRowReader(sixColumns), IsGaussianBlockEnd,
                   end, onTable);
}

FileAtoms ReadSpartan(std::string_view text) {
    return ReadLastBlock(text, "Cartesian Coordinates", ReadSpartanRow, IsSpartanBlockEnd,
                         EndInBlock::EndsTheBlock)
        .value_or(FileAtoms{});
}

FormatEntry GaussianOutputRow() {
    return {
        .Name = "Gaussian output",
        .Label = "Gaussian output file",
        .Extensions = {{".log", GeometryFormat::GaussianLog},
                       {".out", GeometryFormat::GaussianOut}},
        .MimeTypes = {"chemical/x-gaussian-log", "text/x-log"},
        .Readers = {{GeometryFormat::GaussianLog, GaussianAtoms<true>, GaussianStructures<true>},
                    {GeometryFormat::GaussianOut, GaussianAtoms<false>, GaussianStructures<false>}},
        .SeveralStructures = true,
        .AllTablesOnRequest = true,
    };
}

FormatEntry SpartanRow() {
    return {
        .Name = "Spartan export",
        .Label = "Spartan export file",
        .Extensions = {{".txt", GeometryFormat::Spartan}},
        .Readers = {{GeometryFormat::Spartan, ReadSpartan, SpartanStructures}},
    };
}

}  // namespace kestrane
