// The block readers: Gaussian orientation tables (with the charges of their population analyses)
// and the Spartan coordinate block, and the rows of the two formats.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "model/ElementTable.h"
#include "readers/FormatReaders.h"
#include "readers/FormatRows.h"
#include "readers/GaussianCharges.h"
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
// the line that isBlockEnd accepts, and hands each complete block to onBlock(block, headerLine) in
// file order, headerLine counting from 1 as TextReader divides the lines; a header that the end of
// the text follows before any data line ends the reading. readRow(line, elementField) gives the
// atom of a row and sets elementField to its element as written.
template <class ReadRow, class IsBlockEnd, class OnBlock>
void ReadBlocks(std::string_view text, std::string_view header, ReadRow readRow,
                IsBlockEnd isBlockEnd, EndInBlock endInBlock, OnBlock onBlock) {
    TextReader reader(text);
    std::size_t lineNumber = 0;
    while (!reader.AtEnd()) {
        std::string line = reader.ReadLine();
        ++lineNumber;
        if (line.find(header) == std::string::npos) continue;
        const std::size_t headerLine = lineNumber;
        // The header line itself is the first row when it holds a "1" (a file of CR line ends
        // is one line); it is no row that the end of the file cut short.
        bool headerRow = true;
        while (line.find('1') == std::string::npos) {
            if (reader.AtEnd()) return;
            line = reader.ReadLine();
            ++lineNumber;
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
            ++lineNumber;
            headerRow = false;
        } while (!isBlockEnd(line));
        onBlock(std::move(block), headerLine);
    }
}

// A complete block and the line of its header.
struct Block {
    FileAtoms Atoms;
    std::size_t HeaderLine = 0;
};

// The last complete block of ReadBlocks, or nothing when there is none.
template <class ReadRow, class IsBlockEnd>
std::optional<Block> ReadLastBlock(std::string_view text, std::string_view header, ReadRow readRow,
                                   IsBlockEnd isBlockEnd, EndInBlock endInBlock) {
    std::optional<Block> last;
    ReadBlocks(text, header, readRow, isBlockEnd, endInBlock,
               [&last](FileAtoms block, std::size_t line) {
                   last = Block{std::move(block), line};
               });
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

// The tables ReadGaussian chooses from, each with the line of its header.
void ReadGaussianBlocks(std::string_view text, bool sixColumns,
                        const std::function<void(FileAtoms, std::size_t)>& onTable) {
    constexpr auto end = EndInBlock::CutsTheBlock;
    bool anyStandard = false;
    ReadBlocks(text, "Standard orientation", GaussianRowReader(sixColumns), IsGaussianBlockEnd, end,
               [&](FileAtoms table, std::size_t line) {
                   anyStandard = true;
                   onTable(std::move(table), line);
               });
    if (!anyStandard)
        ReadBlocks(text, "Input orientation", GaussianRowReader(sixColumns), IsGaussianBlockEnd,
                   end, onTable);
}

// The last table, or nothing when there is none.
std::optional<Block> LastGaussianTable(std::string_view text, bool sixColumns) {
    // A NoSymm run prints only input orientations.
    // A table ends only at its closing dashes.
    constexpr auto end = EndInBlock::CutsTheBlock;
    if (auto standard = ReadLastBlock(text, "Standard orientation", GaussianRowReader(sixColumns),
                                      IsGaussianBlockEnd, end))
        return standard;
    return ReadLastBlock(text, "Input orientation", GaussianRowReader(sixColumns),
                         IsGaussianBlockEnd, end);
}

// Every table of a Gaussian output, each a structure; a table that fails ends them. The charges
// are assigned to the tables read before the failure.
std::unique_ptr<StructureStream> GaussianTables(std::string_view text, bool sixColumns,
                                                GaussianCharges charges) {
    std::vector<Structure> tables;
    std::vector<std::size_t> lines;
    std::exception_ptr failure;
    try {
        ReadGaussianBlocks(text, sixColumns, [&](FileAtoms atoms, std::size_t line) {
            Structure table;
            table.Frame = static_cast<int>(tables.size()) + 1;
            table.Atoms = std::move(atoms);
            tables.push_back(std::move(table));
            lines.push_back(line);
        });
    } catch (const ConversionError&) {
        failure = std::current_exception();
    }
    AssignGaussianCharges(text, charges, lines, tables);
    return ListedStructures(std::move(tables), std::move(failure));
}

// The last table, as the window reads it, unless every table is asked for.
template <bool SixColumns>
std::unique_ptr<StructureStream> GaussianStructures(std::string text,
                                                    const StructureOptions& options) {
    if (options.AllGaussianTables) return GaussianTables(text, SixColumns, options.Charges);
    if (options.Charges == GaussianCharges::None)
        return OneStructure(ReadGaussian(text, SixColumns));
    std::optional<Block> last = LastGaussianTable(text, SixColumns);
    std::vector<Structure> structures(1);
    structures[0].Frame = 1;
    std::vector<std::size_t> lines;
    if (last) {
        structures[0].Atoms = std::move(last->Atoms);
        lines.push_back(last->HeaderLine);
    }
    AssignGaussianCharges(text, options.Charges, lines, structures);
    return ListedStructures(std::move(structures));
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
    std::optional<Block> last = LastGaussianTable(text, sixColumns);
    return last ? std::move(last->Atoms) : FileAtoms{};
}

void ReadGaussianTables(std::string_view text, bool sixColumns,
                        const std::function<void(FileAtoms)>& onTable) {
    ReadGaussianBlocks(text, sixColumns,
                       [&onTable](FileAtoms table, std::size_t) { onTable(std::move(table)); });
}

FileAtoms ReadSpartan(std::string_view text) {
    std::optional<Block> last = ReadLastBlock(text, "Cartesian Coordinates", ReadSpartanRow,
                                              IsSpartanBlockEnd, EndInBlock::EndsTheBlock);
    return last ? std::move(last->Atoms) : FileAtoms{};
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
