#pragma once
// The partial charges that a Gaussian output's population analyses print, one table per analysis:
//   Mulliken: "Mulliken charges:" (Gaussian 09 D and later), "Mulliken charges and spin
//     densities:" (open shell), "Mulliken atomic charges:" (03, 09 A-C), "Total atomic charges:"
//     (92-98); rows "index symbol charge [spin]" under a line of column numbers. The tables
//     "with hydrogens summed into heavy atoms" that follow them are not per atom and are skipped.
//   ESP: "Charges from ESP fit, RMS= ..." (Pop=MK, CHelpG, CHelp), then "ESP charges:" or, before
//     09, a "Charge= ... Dipole= ..." line, then the same rows.
//   NBO: the "Natural Charge" column of "Summary of Natural Population Analysis:", rows "symbol
//     index charge ..." between dashes and equal signs. In an open-shell run the summaries of the
//     alpha and beta spin orbitals that follow the total one are spin populations, not charges,
//     and are skipped.
// Lines are counted as TextReader divides them, the same lines as the orientation tables'.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "readers/StructureStream.h"

namespace kestrane {

struct ChargeTable {
    std::size_t Line = 0;         // the line of its heading, from 1
    std::vector<double> Charges;  // one per row, in the order of the orientation tables' atoms
};

// How the messages name an analysis: "Mulliken", "ESP", "NBO"; empty for None.
std::string_view GaussianChargesName(GaussianCharges kind);

// Every table of the kind in file order; none for None. Throws FileFormatError for a row whose
// charge is not a number ("line 12: the Mulliken charge '-0.0a1' is not a number").
std::vector<ChargeTable> ReadGaussianChargeTables(std::string_view text, GaussianCharges kind);

// Gives structures[k], the orientation whose table heading is at tableLines[k] (in file order),
// the charges of the last table of the kind after that line and before tableLines[k + 1]; the
// last orientation takes the last one after it. An orientation with none after it, or whose
// charges are not one per atom, is given a Failure that says so. Throws FileFormatError when the
// file has no table of the kind at all, naming the kinds it has: "no Mulliken charges in the
// file; choose another --charges source (the file has ESP charges)". Nothing changes for None.
void AssignGaussianCharges(std::string_view text, GaussianCharges kind,
                           std::span<const std::size_t> tableLines,
                           std::span<Structure> structures);

}  // namespace kestrane
