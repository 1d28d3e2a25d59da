#pragma once
// Reading MOBCAL's input files (".mfj", also named ".mjf").
//
// Line 1 is a title, line 2 the number of coordinate sets, line 3 the atom count, line 4 the units
// ("ang" or "au", in any letter case), line 5 the charge type ("calc", "equal" or "none") and
// line 6 the scale factor that multiplies every coordinate. Each coordinate set then has one
// "x y z mass [charge]" line per atom, fields separated by blanks or tabs; the charge must be there
// for "calc" and may be there or not for the others, and a blank line inside a set is an error.
//
// MobCal-MPI 2 (Haack, Ieritano and Hopkins, Analyst 148 (2023) 3257) writes its own variant: line
// 6 is its switch of an empirical mobility correction (any number; the coordinates are then not
// scaled), line 7 its run parameters "itn inp imp gas seed T [Tmax [points]]", and each atom line
// "x y z mass charge alpha N A G" adds the atom's MMFF94 parameters (model/MmffParameters.h). A
// line 7 of six to eight fields whose first three are positive whole numbers and whose fourth is
// 1 or 2 is taken for that run line and skipped. Either every atom line of a file has the nine
// fields or none has. Between two
// sets, lines of fewer than four fields are skipped: MOBCAL reads one separator line there, a blank
// line or a number. Whatever follows the last set is ignored (MOBCAL's own examples end with a line
// "1"). LF, CR LF and a lone CR all end a line; a Ctrl-Z ends the text, and a UTF-8 byte-order
// mark before line 1 is skipped.
//
// The mass is rounded to a whole number as Fortran's nint does (halves away from zero). MOBCAL's
// masses name their elements: 1 H, 12 C, 14 N, 16 O, 19 F, 23 Na, 28 Si, 32 S, 56 Fe. Another mass
// names the element whose standard atomic mass rounds to it. A mass that two elements share
// (40: Ar and Ca, 59: Co and Ni, 209: Bi and Po, ...) is refused, naming both, rather than guessed.

#include <string>
#include <string_view>
#include <vector>

#include "model/MmffParameters.h"
#include "readers/GeometryReaders.h"

namespace kestrane {

enum class MfjUnits { Angstrom, Bohr };  // "ang", "au"
enum class MfjChargeType { Calc, Equal, None };

// The bohr radius in angstrom (CODATA 2018), for coordinates in "au".
inline constexpr long double BohrInAngstrom = 0.529177210903L;

// One coordinate set with the header it was read under.
struct MfjStructure {
    std::string Title;           // line 1, without the blanks around it
    int CoordinateSet = 1;       // which set of the file this is, from 1
    int CoordinateSetCount = 1;  // line 2
    MfjUnits Units = MfjUnits::Angstrom;
    MfjChargeType ChargeType = MfjChargeType::Calc;
    double ScaleFactor = 1.0;          // 1 in MobCal-MPI's variant
    bool MobcalMpiRunLine = false;     // line 7 was MobCal-MPI's run parameters
    Geometry Atoms;                    // angstrom: "au" converted, the scale factor applied
    std::vector<double> Masses;        // the mass field of each atom line, as written
    std::vector<double> Charges;       // the charge field, 0 where a line (not calc) has none
    std::vector<MmffParameters> Mmff;  // the nine-field lines' last four; empty for the others
};

// Every coordinate set of the file, in order. Throws FileFormatError: "line 7: ..." for a line
// that does not fit the layout, "the file ends at line 30 inside coordinate set 2 of 3 (...)" for
// a file cut short.
std::vector<MfjStructure> ReadMfjText(std::string_view text);

// ReadMfjText on the content of a file. Throws FileFormatError, also when the file cannot be read
// (naming the path and the system's reason).
std::vector<MfjStructure> ReadMfjFile(const std::string& path);

}  // namespace kestrane
