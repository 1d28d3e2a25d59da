#pragma once
// Every element 1..118 with its symbol and standard atomic mass, for the inputs that name
// elements the 82-row ElementTable does not know (MOBCAL masses, radius files).

#include <string_view>

namespace kestrane {

inline constexpr int MaxAtomicNumber = 118;

// The symbol in proper case ("He", "Og"); empty outside 1..MaxAtomicNumber.
std::string_view ElementSymbol(int atomicNumber);

// The IUPAC abridged standard atomic weight, or for an element that has none the mass number of
// its longest-lived isotope (Tc 98, Pu 244, Og 294); 0 outside 1..MaxAtomicNumber.
double StandardAtomicMass(int atomicNumber);

// The atomic number of the element whose whole symbol equals symbol without regard to letter case
// ("fe", "FE" and "Fe" are 26); 0 when none does ("X", "", "C12").
int AtomicNumberOfSymbol(std::string_view symbol);

}  // namespace kestrane
