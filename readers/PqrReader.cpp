#include "readers/PqrReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/ElementMasses.h"
#include "readers/FileFormatError.h"
#include "readers/FormatReaders.h"
#include "readers/FormatRows.h"
#include "readers/ListedStructures.h"
#include "readers/MacromoleculeReader.h"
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

// Water residues as PDB2PQR and the simulation packages name them.
constexpr std::string_view WaterResidues[] = {"HOH",  "WAT", "DOD", "H2O", "TIP", "TIP3", "TIP4",
                                              "TIP5", "T3P", "T4P", "T5P", "SPC", "SOL"};

bool IsWater(std::string_view residue) {
    const std::string upper = UpperAscii(residue);
    for (const std::string_view water : WaterResidues)
        if (upper == water) return true;
    return false;
}

bool IsWholeNumber(std::string_view text) {
    std::int32_t number = 0;
    return TryParseInteger(text, number);
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A residue by chain, number and insertion code, as the water filter counts them.
using ResiduePlace = std::tuple<std::string, std::string, std::string>;

struct Model {
    Structure Read;
    std::optional<int> Number;  // that of its MODEL record
    std::size_t AtomsBeforeFilter = 0;
    std::set<ResiduePlace> WatersLeftOut;
};

class PqrParser {
  public:
    PqrParser(std::string_view text, MacromoleculeFilter filter)
        : reader_(text), filter_(std::move(filter)) {}

    // Every chain name the atoms give, in file order; "" for atoms without one.
    const std::vector<std::string>& Chains() const { return chains_; }

    // Reads the whole text; Chains() is then complete.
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
            // A chain asked for that the file lacks fails the file, as in a PDB file; in a file
            // cut short the fault is said instead, as the chain may lie beyond it.
            try {
                RequireChainsPresent(filter_.Chains, chains_);
            } catch (const FileFormatError&) {
                structures_.clear();
                throw;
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
        anyAtom_ = true;
        ++open_->AtomsBeforeFilter;
        // Between the residue name and x: the residue number alone, the chain and the number, the
        // number and an insertion code, or all three.
        std::string_view chain, number = fields[4], insertion;
        if (last == 7) {
            chain = fields[4];
            number = fields[5];
            insertion = fields[6];
        } else if (last == 6) {
            const bool codeAfterNumber = IsWholeNumber(fields[4]) && !IsWholeNumber(fields[5]) &&
                                         !IsDigit(fields[5].front()) && fields[5].front() != '-';
            if (codeAfterNumber) {
                insertion = fields[5];
            } else {
                chain = fields[4];
                number = fields[5];
            }
        }
        if (!Contains(chains_, chain)) chains_.emplace_back(chain);

        const MacromoleculeFilter& filter = filter_;
        if (!filter.Chains.empty() && !Contains(filter.Chains, chain)) return;
        if (filter.NoWater && IsWater(residue)) {
            open_->WatersLeftOut.insert(
                {std::string(chain), std::string(number), std::string(insertion)});
            return;
        }
        if (filter.NoHetero && fields[0] == "HETATM") return;
        if (filter.NoHydrogens && atom.AtomicNumber == 1) return;
        Structure& structure = open_->Read;
        if (!filter.Chains.empty() && !Contains(structure.Chains, chain))
            structure.Chains.emplace_back(chain);
        AddAtom(structure.Atoms, atom, name);
        structure.PartialCharges.push_back(charge);
        structure.ChargesFrom = ChargeSource::Pqr;
        structure.AtomRadii.push_back(radius);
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
        structure.WatersLeftOut = static_cast<int>(open_->WatersLeftOut.size());
        if (structure.Atoms.Atoms.empty())
            structure.Failure = open_->AtomsBeforeFilter == 0
                                    ? "model " + label + " has no atoms"
                                    : "no atoms are left in model " + label + " after the filters";
        structures_.push_back(std::move(structure));
        open_.reset();
    }

    TextReader reader_;
    std::string line_;
    std::size_t lineNumber_ = 0;
    std::optional<Model> open_;  // the structure that records go to
    std::vector<Structure> structures_;
    std::vector<std::string> chains_;
    MacromoleculeFilter filter_;
    bool anyAtom_ = false;
};

FileAtoms FirstPqrAtoms(std::string_view text) {
    const std::unique_ptr<StructureStream> stream = ReadPqrStructures(text);
    std::optional<Structure> first = stream->Next();
    if (!first) return {};
    if (!first->Failure.empty()) FailFormat(first->Failure);
    return std::move(first->Atoms);
}

std::unique_ptr<StructureStream> PqrStructures(std::string text, const StructureOptions& options) {
    return ReadPqrStructures(text, options.Filter);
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

std::unique_ptr<StructureStream> ReadPqrStructures(std::string_view text,
                                                   const MacromoleculeFilter& filter) {
    text = WithoutByteOrderMark(text);
    // A binary file chosen by mistake is said to be one rather than to lack records.
    RequireText(text.substr(0, text.find(CtrlZ)));
    return PqrParser(text, filter).Read();
}

std::vector<std::string> ReadPqrChains(std::string_view text) {
    text = WithoutByteOrderMark(text);
    RequireText(text.substr(0, text.find(CtrlZ)));
    PqrParser parser(text, {});
    const std::unique_ptr<StructureStream> read = parser.Read();
    // A fault of the file is said as the reading says it.
    while (read->Next()) {
    }
    std::vector<std::string> chains;
    for (const std::string& chain : parser.Chains())
        if (!chain.empty()) chains.push_back(chain);
    return chains;
}

FormatEntry PqrRow() {
    return {
        .Name = "PQR",
        .Label = "PQR file",
        .Extensions = {{".pqr", GeometryFormat::Pqr}},
        .Readers = {{GeometryFormat::Pqr, FirstPqrAtoms, PqrStructures}},
        .SeveralStructures = true,
        .Filters = true,
    };
}

}  // namespace kestrane
