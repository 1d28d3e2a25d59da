#include "readers/PqrReader.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/ElementMasses.h"
#include "readers/FileFormatError.h"
#include "readers/FormatReaders.h"
#include "readers/FormatRows.h"
#include "readers/ListedStructures.h"
#include "readers/NextToken.h"
#include "readers/TextReader.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

constexpr char CtrlZ = '\x1A';

// Without a chain and an insertion code, and with both.
constexpr std::size_t FewestFields = 10;
constexpr std::size_t MostFields = 12;

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view WithoutTrailingDigits(std::string_view text) {
    while (!text.empty() && IsDigit(text.back())) text.remove_suffix(1);
    return text;
}

// CHARMM names its ions by residue and atom alike.
constexpr std::pair<std::string_view, int> CharmmIons[] = {
    {"SOD", 11}, {"POT", 19}, {"CLA", 17}, {"CAL", 20}, {"CES", 55},
    {"LIT", 3},  {"RUB", 37}, {"BAR", 56}, {"ZN2", 30}, {"CD2", 48}};

// Symbols that begin no atom name of a standard amino acid or nucleotide.
constexpr std::string_view TwoLetterPrefixes[] = {"CL", "BR", "FE", "ZN", "MG", "MN", "CU", "SE"};

struct Model {
    Structure Read;
    std::optional<int> Number;  // that of its MODEL record
};

class PqrParser {
  public:
    explicit PqrParser(std::string_view text) : reader_(text) {}

    std::unique_ptr<StructureStream> Read() {
        std::exception_ptr failure;
        try {
            while (!reader_.AtEnd()) {
                line_ = reader_.ReadLine();
                ++lineNumber_;
                ReadLine();
            }
            Close();
            if (!anyAtom_) {
                structures_.clear();
                FailFormat("the file has no ATOM or HETATM records");
            }
        } catch (const FileFormatError&) {
            failure = std::current_exception();
        }
        return ListedStructures(std::move(structures_), std::move(failure));
    }

  private:
    void ReadLine() {
        std::vector<std::string_view> fields = SplitFields(line_);
        if (fields.empty()) return;
        const std::string_view record = fields[0];
        if (record == "MODEL") {
            Close();
            open_.emplace();
            std::int32_t number = 0;
            if (fields.size() > 1 && TryParseInteger(fields[1], number)) open_->Number = number;
            return;
        }
        if (record == "ENDMDL" || record == "END") {
            Close();
            return;
        }
        if (record.starts_with("HETATM") && record.size() > 6) {
            // A serial of five digits fills its columns up to the record name.
            fields[0] = record.substr(0, 6);
            fields.insert(fields.begin() + 1, record.substr(6));
        }
        if (fields[0] != "ATOM" && fields[0] != "HETATM") return;
        ReadAtom(fields);
    }

    void ReadAtom(const std::vector<std::string_view>& fields) {
        if (fields.size() < FewestFields || fields.size() > MostFields)
            FailAtLine(lineNumber_,
                       "expected 10 to 12 fields (record, serial, atom name, residue name, "
                       "[chain,] residue number, [insertion code,] x, y, z, charge, radius), "
                       "found " +
                           std::to_string(fields.size()));
        const std::string_view name = fields[2];
        const std::string_view residue = fields[3];
        const std::size_t last = fields.size() - 5;
        AtomRecord atom;
        atom.AtomicNumber = PqrElement(name, residue);
        atom.X = Number(fields[last], "the x coordinate");
        atom.Y = Number(fields[last + 1], "the y coordinate");
        atom.Z = Number(fields[last + 2], "the z coordinate");
        const double charge = Number(fields[last + 3], "the charge");
        const double radius = Number(fields[last + 4], "the radius");
        if (!open_) open_.emplace();
        AddAtom(open_->Read.Atoms, atom, name);
        open_->Read.PartialCharges.push_back(charge);
        open_->Read.AtomRadii.push_back(radius);
        anyAtom_ = true;
    }

    double Number(std::string_view field, std::string_view what) const {
        long double value = 0.0L;
        if (!TryParseExtended(field, '.', value))
            FailAtLine(lineNumber_, std::string(what) + " " + Quoted(field) + " is not a number");
        const auto rounded = static_cast<double>(value);
        if (!std::isfinite(rounded))
            FailAtLine(lineNumber_, std::string(what) + " " + Quoted(field) + " is out of range");
        return rounded;
    }

    // Ends the open structure; a MODEL closed with no atoms is one that says so.
    void Close() {
        if (!open_) return;
        Structure& structure = open_->Read;
        structure.Frame = static_cast<int>(structures_.size()) + 1;
        const std::string label = std::to_string(open_->Number.value_or(structure.Frame));
        if (open_->Number) structure.Title = "model " + label;
        if (structure.Atoms.Atoms.empty()) structure.Failure = "model " + label + " has no atoms";
        structures_.push_back(std::move(structure));
        open_.reset();
    }

    TextReader reader_;
    std::string line_;
    std::size_t lineNumber_ = 0;
    std::optional<Model> open_;  // the structure that records go to
    std::vector<Structure> structures_;
    bool anyAtom_ = false;
};

FileAtoms FirstPqrAtoms(std::string_view text) {
    const std::unique_ptr<StructureStream> stream = ReadPqrStructures(text);
    std::optional<Structure> first = stream->Next();
    if (!first) return {};
    if (!first->Failure.empty()) FailFormat(first->Failure);
    return std::move(first->Atoms);
}

std::unique_ptr<StructureStream> PqrStructures(std::string text, const StructureOptions&) {
    return ReadPqrStructures(text);
}

}  // namespace

int PqrElement(std::string_view atomName, std::string_view residueName) {
    while (!atomName.empty() && IsDigit(atomName.front())) atomName.remove_prefix(1);
    const std::string name = UpperAscii(atomName);
    const std::string residue = UpperAscii(residueName);
    if (name.empty()) return 0;
    // An ion with its charge: "Na+", "Cl-", "ZN2+".
    if (name.back() == '+' || name.back() == '-') {
        std::string_view symbol = name;
        while (!symbol.empty() && (symbol.back() == '+' || symbol.back() == '-'))
            symbol.remove_suffix(1);
        if (const int z = AtomicNumberOfSymbol(WithoutTrailingDigits(symbol)); z != 0) return z;
    }
    if (name == residue)
        for (const auto& [ion, z] : CharmmIons)
            if (name == ion) return z;
    // An ion whose residue is named by its element: "ZN" in ZN, "FE" in FE2.
    const std::string_view letters = WithoutTrailingDigits(name);
    if (letters == WithoutTrailingDigits(residue))
        if (const int z = AtomicNumberOfSymbol(letters); z != 0) return z;
    for (const std::string_view prefix : TwoLetterPrefixes)
        if (name.starts_with(prefix)) return AtomicNumberOfSymbol(prefix);
    return AtomicNumberOfSymbol(std::string_view(name).substr(0, 1));
}

std::unique_ptr<StructureStream> ReadPqrStructures(std::string_view text) {
    text = WithoutByteOrderMark(text);
    // A binary file chosen by mistake is said to be one rather than to lack records.
    RequireText(text.substr(0, text.find(CtrlZ)));
    return PqrParser(text).Read();
}

FormatEntry PqrRow() {
    return {
        .Name = "PQR",
        .Label = "PQR file",
        .Extensions = {{".pqr", GeometryFormat::Pqr}},
        .Readers = {{GeometryFormat::Pqr, FirstPqrAtoms, PqrStructures}},
        .SeveralStructures = true,
    };
}

}  // namespace kestrane
