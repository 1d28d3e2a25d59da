#include "readers/MfjReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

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

// MOBCAL's own table of masses (fcoord); every other mass goes through the standard masses.
constexpr std::pair<long, int> MobcalMasses[] = {{1, 1},   {12, 6},  {14, 7},  {16, 8}, {19, 9},
                                                 {23, 11}, {28, 14}, {32, 16}, {56, 26}};

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Decimal digits with an optional '+', above 0 and within int.
bool ParsePositiveWhole(std::string_view text, int& value) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return false;
    long long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
        if (number > INT_MAX) return false;
    }
    if (number == 0) return false;
    value = static_cast<int>(number);
    return true;
}

std::string FieldCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " field" : " fields");
}

std::string SymbolList(const std::vector<int>& elements) {
    std::string list;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (k > 0) list += k + 1 == elements.size() ? " or " : ", ";
        list += ElementSymbol(elements[k]);
    }
    return list;
}

class MfjParser {
  public:
    explicit MfjParser(std::string_view text) : rest_(text.substr(0, text.find(CtrlZ))) {}

    std::vector<MfjStructure> Read() {
        const MfjStructure header = ReadHeader();
        std::vector<MfjStructure> sets;
        for (int set = 1; set <= header.CoordinateSetCount; ++set) {
            MfjStructure structure = header;
            structure.CoordinateSet = set;
            // The line that ended the separator, or the line 7 that was no MobCal-MPI run line,
            // is the first atom's.
            bool pending = set == 1 && pendingLine_;
            if (set > 1) {
                do {
                    if (!NextLine()) FailAtEnd(structure, 0);
                } while (SplitFields(line_).size() < 4);
                pending = true;
            }
            for (int atom = 0; atom < atomCount_; ++atom) {
                if (!pending && !NextLine()) FailAtEnd(structure, atom);
                pending = false;
                ReadAtomLine(structure);
            }
            sets.push_back(std::move(structure));
        }
        return sets;
    }

  private:
    // Lines 1 to 6; also sets atomCount_ and factor_.
    MfjStructure ReadHeader() {
        MfjStructure header;
        header.Title = Trimmed(HeaderLine("a title"));
        header.CoordinateSetCount = HeaderCount("the number of coordinate sets");
        atomCount_ = HeaderCount("the atom count");

        const std::string units = LowerAscii(Trimmed(HeaderLine("the units")));
        if (units != "ang" && units != "au")
            Fail("units must be ang or au, found " + Quoted(Trimmed(line_)));
        header.Units = units == "au" ? MfjUnits::Bohr : MfjUnits::Angstrom;

        const std::string charges = LowerAscii(Trimmed(HeaderLine("the charge type")));
        if (charges == "calc")
            header.ChargeType = MfjChargeType::Calc;
        else if (charges == "equal")
            header.ChargeType = MfjChargeType::Equal;
        else if (charges == "none")
            header.ChargeType = MfjChargeType::None;
        else
            Fail("the charge type must be calc, equal or none, found " + Quoted(Trimmed(line_)));

        const std::string scaleText(Trimmed(HeaderLine("the scale factor")));
        long double scale = 0.0L;
        // MobCal-MPI's variant: its run parameters on line 7, and line 6 no scale factor.
        pendingLine_ = NextLine();
        if (pendingLine_ && IsMobcalMpiRunLine(line_)) {
            pendingLine_ = false;
            if (!TryParseExtended(scaleText, '.', scale))
                FailAtLine(
                    6, "MobCal-MPI's correction switch " + Quoted(scaleText) + " is not a number");
            header.MobcalMpiRunLine = true;
            factor_ = header.Units == MfjUnits::Bohr ? BohrInAngstrom : 1.0L;
            return header;
        }
        if (!TryParseExtended(scaleText, '.', scale) || !(scale > 0.0L) ||
            !std::isfinite(static_cast<double>(scale)))
            FailAtLine(6, "the scale factor " + Quoted(scaleText) + " is not a positive number");
        header.ScaleFactor = static_cast<double>(scale);
        // One factor, so that "ang" with a scale factor of 1 keeps every coordinate as written.
        factor_ = scale * (header.Units == MfjUnits::Bohr ? BohrInAngstrom : 1.0L);
        return header;
    }

    // MobCal-MPI's "itn inp imp gas seed T [Tmax [points]]": no atom line has six to eight fields.
    static bool IsMobcalMpiRunLine(std::string_view line) {
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.size() < 6 || fields.size() > 8) return false;
        int whole = 0;
        for (std::size_t k = 0; k < 3; ++k)
            if (!ParsePositiveWhole(fields[k], whole)) return false;
        return fields[3] == "1" || fields[3] == "2";
    }

    // LF, CR LF and a lone CR (classic Mac OS) all end a line.
    bool NextLine() {
        if (rest_.empty()) return false;
        const std::size_t end = std::min(rest_.find_first_of("\r\n"), rest_.size());
        line_.assign(rest_.substr(0, end));
        std::size_t next = end;
        if (next < rest_.size()) next += rest_.substr(next, 2) == "\r\n" ? 2 : 1;
        rest_.remove_prefix(next);
        ++lineNumber_;
        return true;
    }

    [[noreturn]] void Fail(std::string_view message) const { FailAtLine(lineNumber_, message); }

    const std::string& HeaderLine(std::string_view expected) {
        if (NextLine()) return line_;
        if (lineNumber_ == 0) FailFormat("the file is empty");
        FailFormat("the file ends at line " + std::to_string(lineNumber_) +
                   " inside the header (expected " + std::string(expected) + " on line " +
                   std::to_string(lineNumber_ + 1) + ")");
    }

    int HeaderCount(std::string_view what) {
        const std::string_view text = Trimmed(HeaderLine(what));
        int value = 0;
        if (!ParsePositiveWhole(text, value))
            Fail(std::string(what) + " " + Quoted(text) + " is not a positive whole number");
        return value;
    }

    [[noreturn]] void FailAtEnd(const MfjStructure& structure, int found) const {
        const std::string where = " coordinate set " + std::to_string(structure.CoordinateSet) +
                                  " of " + std::to_string(structure.CoordinateSetCount);
        const std::string expected =
            "expected " + std::to_string(atomCount_) + (atomCount_ == 1 ? " atom" : " atoms");
        std::string message = "the file ends at line " + std::to_string(lineNumber_);
        if (found == 0)
            message += " before" + where + " (" + expected + ")";
        else
            message +=
                " inside" + where + " (" + expected + ", found " + std::to_string(found) + ")";
        FailFormat(std::move(message));
    }

    long double Number(std::string_view field, std::string_view what) const {
        long double value = 0.0L;
        if (!TryParseExtended(field, '.', value))
            Fail(std::string(what) + " " + Quoted(field) + " is not a number");
        return value;
    }

    double Coordinate(std::string_view field, std::string_view what) const {
        const auto value = static_cast<double>(Number(field, what) * factor_);
        if (!std::isfinite(value))
            Fail(std::string(what) + " " + Quoted(field) + " is out of range");
        return value;
    }

    int ElementOfMass(std::string_view field, long double mass) const {
        const std::string noElement = "mass " + std::string(field) + " matches no element";
        // Beyond a few hundred no element could match, and lround must not overflow.
        if (!(mass > 0.0L && mass < 1000.0L)) Fail(noElement);
        const long rounded = std::lround(mass);
        for (const auto& [known, z] : MobcalMasses)
            if (known == rounded) return z;
        std::vector<int> matches;
        for (int z = 1; z <= MaxAtomicNumber; ++z)
            if (std::lround(StandardAtomicMass(z)) == rounded) matches.push_back(z);
        if (matches.empty()) Fail(noElement);
        if (matches.size() > 1)
            Fail("mass " + std::string(field) + " is ambiguous (" + SymbolList(matches) + ")");
        return matches.front();
    }

    // One of MobCal-MPI's MMFF94 fields: a positive number (each is a divisor or a root's base).
    double MmffField(std::string_view field, std::string_view what) const {
        const auto value = static_cast<double>(Number(field, what));
        if (!(value > 0.0) || !std::isfinite(value))
            Fail(std::string(what) + " " + Quoted(field) + " is not a positive number");
        return value;
    }

    void ReadAtomLine(MfjStructure& structure) {
        const std::vector<std::string_view> fields = SplitFields(line_);
        if (fields.empty()) Fail("expected x y z mass [charge], found an empty line");
        const bool nine = fields.size() == 9;
        if (!nine && (fields.size() < 4 || fields.size() > 5))
            Fail(
                "expected x y z mass [charge] or MobCal-MPI's x y z mass charge alpha N A G, "
                "found " +
                FieldCount(fields.size()));
        // The first atom line says whether the file gives the MMFF94 parameters.
        if (firstAtomLine_ == 0) {
            firstAtomLine_ = lineNumber_;
            nineFields_ = nine;
        } else if (nine != nineFields_) {
            const std::string asFirst =
                " as on line " + std::to_string(firstAtomLine_) + ", found ";
            if (nine) Fail("expected x y z mass [charge]" + asFirst + FieldCount(fields.size()));
            Fail("expected x y z mass charge alpha N A G" + asFirst + FieldCount(fields.size()));
        }
        AtomRecord atom;
        atom.X = Coordinate(fields[0], "x");
        atom.Y = Coordinate(fields[1], "y");
        atom.Z = Coordinate(fields[2], "z");
        const long double mass = Number(fields[3], "mass");
        atom.AtomicNumber = ElementOfMass(fields[3], mass);
        // MOBCAL reads a calc line's charge whatever follows; without one it would take the next
        // line's first field.
        if (fields.size() == 4 && structure.ChargeType == MfjChargeType::Calc)
            Fail("expected x y z mass charge (the charge type is calc), found 4 fields");
        double charge = 0.0;
        if (fields.size() >= 5) {
            charge = static_cast<double>(Number(fields[4], "charge"));
            if (!std::isfinite(charge)) Fail("charge " + Quoted(fields[4]) + " is out of range");
        }
        if (nine)
            structure.Mmff.push_back({MmffField(fields[5], "alpha"), MmffField(fields[6], "N"),
                                      MmffField(fields[7], "A"), MmffField(fields[8], "G")});
        structure.Atoms.push_back(atom);
        structure.Masses.push_back(static_cast<double>(mass));
        structure.Charges.push_back(charge);
    }

    std::string_view rest_;  // the text after line_
    std::string line_;
    std::size_t lineNumber_ = 0;
    bool pendingLine_ = false;  // line 7 is read and is the first atom's
    std::size_t firstAtomLine_ = 0;
    bool nineFields_ = false;  // the first atom line has MobCal-MPI's nine fields
    int atomCount_ = 0;
    long double factor_ = 1.0L;  // from the file's unit to angstrom, times the scale factor
};

}  // namespace

std::vector<MfjStructure> ReadMfjText(std::string_view text) {
    text = WithoutByteOrderMark(text);
    // A Ctrl-Z ends the text; what comes before it must be text.
    RequireText(text.substr(0, text.find(CtrlZ)));
    return MfjParser(text).Read();
}

std::vector<MfjStructure> ReadMfjFile(const std::string& path) {
    return ReadMfjText(ReadTextFile(path));
}

namespace {

// Written by mass: the element the mass names is the clearest way to say which.
FileAtoms AtomsOfSet(const MfjStructure& set) {
    FileAtoms atoms;
    for (const AtomRecord& atom : set.Atoms) AddAtom(atoms, atom, ElementSymbol(atom.AtomicNumber));
    return atoms;
}

FileAtoms FirstSetAtoms(std::string_view text) {
    return AtomsOfSet(ReadMfjText(text).front());
}

// The charges MOBCAL computes with: "calc" reads each line's, "equal" spreads a charge of +1
// evenly over the atoms (a measurement spreads the charge state it is given, as MOBCAL's own
// charge does) and "none" leaves only the Lennard-Jones terms, every charge 0. The charge field
// is read for "calc" only, whatever the lines hold.
std::vector<double> ChargesOfSet(const MfjStructure& set) {
    switch (set.ChargeType) {
        case MfjChargeType::Calc:
            return set.Charges;
        case MfjChargeType::Equal:
            return std::vector<double>(set.Atoms.size(),
                                       1.0 / static_cast<double>(set.Atoms.size()));
        case MfjChargeType::None:
            break;
    }
    return std::vector<double>(set.Atoms.size(), 0.0);
}

std::unique_ptr<StructureStream> MfjStructures(std::string text, const StructureOptions&) {
    std::vector<Structure> structures;
    for (MfjStructure& set : ReadMfjText(text)) {
        Structure structure;
        structure.Frame = set.CoordinateSet;
        structure.Title = set.Title;
        structure.Atoms = AtomsOfSet(set);
        structure.PartialCharges = ChargesOfSet(set);
        structure.ChargesFrom = set.ChargeType == MfjChargeType::Calc    ? ChargeSource::MfjCalc
                                : set.ChargeType == MfjChargeType::Equal ? ChargeSource::MfjEqual
                                                                         : ChargeSource::MfjNone;
        structure.Mmff = std::move(set.Mmff);
        structures.push_back(std::move(structure));
    }
    return ListedStructures(std::move(structures));
}

}  // namespace

FormatEntry MfjRow() {
    return {
        .Name = "MOBCAL input",
        .Label = "MOBCAL input file",
        .Extensions = {{".mfj", GeometryFormat::Mfj}, {".mjf", GeometryFormat::Mfj}},
        .Readers = {{GeometryFormat::Mfj, FirstSetAtoms, MfjStructures}},
        .SeveralStructures = true,
    };
}

}  // namespace kestrane
