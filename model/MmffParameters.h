#pragma once
// An atom's MMFF94 van der Waals parameters (Halgren, J. Am. Chem. Soc. 114 (1992) 7827), as
// MobCal-MPI's inputs give them per atom: the polarisability alpha (cubic angstrom), the effective
// number of valence electrons N, the scale A and the factor G of the well depth (both unitless).
// The ion-gas terms formed from them are in model/PairPotentials.h ("mobcalmpi").

namespace kestrane {

struct MmffParameters {
    double Alpha = 0.0;
    double N = 0.0;
    double A = 0.0;
    double G = 0.0;
    bool operator==(const MmffParameters&) const = default;
};

}  // namespace kestrane
