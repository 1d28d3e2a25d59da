#pragma once
// One net charge per structure: the trajectory method's partial charges and the charge state the
// mobility takes come from the same place, so that a figure and its mobility never describe two
// different ions.
//
// Where the structure carries partial charges (a file column, a Gaussian population analysis, a
// PQR file, a MOBCAL "calc" input, a caller's own), their sum rounded to the whole number is the
// charge state, and a charge state given that differs is refused. The charge state given is
// spread evenly over the atoms for "equal" (asked for, or a MOBCAL "equal" input). A MOBCAL "none"
// input leaves the charges out of the potential; its charge state is the one given. Charges beyond
// any chemistry (|q| > MostAtomCharge on one atom, or a sum more than NetChargeTolerance from a
// whole number) are refused with the atom named: a column of masses or radii read as charges.

#include <string>
#include <string_view>
#include <vector>

#include "readers/StructureStream.h"
#include "run/SigmaRequest.h"

namespace kestrane {

inline constexpr double MostAtomCharge = 3.0;      // e, on any one atom
inline constexpr double NetChargeTolerance = 0.1;  // e, from the nearest whole number

struct IonCharge {
    std::vector<double> Charges;  // per atom, for the trajectory method; empty when not used
    int Net = 0;                  // the charge state z
    std::string Source;           // ChargeSourceName's, or "option": the charge state given
    std::vector<std::string> Warnings;
};

// "file", "mulliken", "esp", "nbo", "pqr", "mfj calc", "equal" (a MOBCAL equal input too),
// "mfj none", "given"; empty for None.
std::string_view ChargeSourceName(ChargeSource source);

// The charges and the charge state the request measures the structure with; Source stays empty
// when neither the trajectory method nor the mobility is asked for, and Charges empty for the
// trajectory method on a structure without charges (its caller refuses it). Throws FileError for
// charges beyond any chemistry, a charge state given that differs from the charges' sum, and a
// neutral structure's mobility.
IonCharge ResolveIonCharge(const Structure& structure, const SigmaRequest& request);

}  // namespace kestrane
