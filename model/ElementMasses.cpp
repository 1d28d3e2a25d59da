/*
 * Translates between atomic numbers, element symbols and standard masses through one constant
 * table. A row's position is its atomic number minus one, so the two lookups by number check the
 * range and index directly, while the lookup by symbol scans the rows and returns the position it
 * stopped at. Unknown input never throws: it gives an empty symbol, a mass of 0.0 or the number 0.
 */
#include "model/ElementMasses.h"

#include <array>

namespace kestrane {
namespace {

// The row holds no atomic number, so inserting or reordering rows would silently shift every later
// element.
struct ElementMass {
    std::string_view Symbol;
    double Mass;
};

// IUPAC abridged standard atomic weights; whole numbers are the mass numbers of the longest-lived
// isotopes of the elements that have no standard weight.
constexpr std::array<ElementMass, MaxAtomicNumber> Elements = {{
    {"H", 1.008},   {"He", 4.0026}, {"Li", 6.94},   {"Be", 9.0122}, {"B", 10.81},   {"C", 12.011},
    {"N", 14.007},  {"O", 15.999},  {"F", 18.998},  {"Ne", 20.180}, {"Na", 22.990}, {"Mg", 24.305},
    {"Al", 26.982}, {"Si", 28.085}, {"P", 30.974},  {"S", 32.06},   {"Cl", 35.45},  {"Ar", 39.95},
    {"K", 39.098},  {"Ca", 40.078}, {"Sc", 44.956}, {"Ti", 47.867}, {"V", 50.942},  {"Cr", 51.996},
    {"Mn", 54.938}, {"Fe", 55.845}, {"Co", 58.933}, {"Ni", 58.693}, {"Cu", 63.546}, {"Zn", 65.38},
    {"Ga", 69.723}, {"Ge", 72.630}, {"As", 74.922}, {"Se", 78.971}, {"Br", 79.904}, {"Kr", 83.798},
    {"Rb", 85.468}, {"Sr", 87.62},  {"Y", 88.906},  {"Zr", 91.224}, {"Nb", 92.906}, {"Mo", 95.95},
    {"Tc", 98},     {"Ru", 101.07}, {"Rh", 102.91}, {"Pd", 106.42}, {"Ag", 107.87}, {"Cd", 112.41},
    {"In", 114.82}, {"Sn", 118.71}, {"Sb", 121.76}, {"Te", 127.60}, {"I", 126.90},  {"Xe", 131.29},
    {"Cs", 132.91}, {"Ba", 137.33}, {"La", 138.91}, {"Ce", 140.12}, {"Pr", 140.91}, {"Nd", 144.24},
    {"Pm", 145},    {"Sm", 150.36}, {"Eu", 151.96}, {"Gd", 157.25}, {"Tb", 158.93}, {"Dy", 162.50},
    {"Ho", 164.93}, {"Er", 167.26}, {"Tm", 168.93}, {"Yb", 173.05}, {"Lu", 174.97}, {"Hf", 178.49},
    {"Ta", 180.95}, {"W", 183.84},  {"Re", 186.21}, {"Os", 190.23}, {"Ir", 192.22}, {"Pt", 195.08},
    {"Au", 196.97}, {"Hg", 200.59}, {"Tl", 204.38}, {"Pb", 207.2},  {"Bi", 208.98}, {"Po", 209},
    {"At", 210},    {"Rn", 222},    {"Fr", 223},    {"Ra", 226},    {"Ac", 227},    {"Th", 232.04},
    {"Pa", 231.04}, {"U", 238.03},  {"Np", 237},    {"Pu", 244},    {"Am", 243},    {"Cm", 247},
    {"Bk", 247},    {"Cf", 251},    {"Es", 252},    {"Fm", 257},    {"Md", 258},    {"No", 259},
    {"Lr", 266},    {"Rf", 267},    {"Db", 268},    {"Sg", 269},    {"Bh", 270},    {"Hs", 269},
    {"Mt", 278},    {"Ds", 281},    {"Rg", 282},    {"Cn", 285},    {"Nh", 286},    {"Fl", 289},
    {"Mc", 290},    {"Lv", 293},    {"Ts", 294},    {"Og", 294},
}};

// Must be passed before the table is indexed: 0 would otherwise read index -1, and 119 would read
// past the last row.
bool InTable(int atomicNumber) {
    return atomicNumber >= 1 && atomicNumber <= MaxAtomicNumber;
}

// Folds only A to Z and leaves other bytes alone, so the result does not depend on the locale as
// tolower's does.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// The view points at a string literal and stays valid for the whole run.
std::string_view ElementSymbol(int atomicNumber) {
    return InTable(atomicNumber) ? Elements[atomicNumber - 1].Symbol : std::string_view();
}

// Since 0.0 stands for no such element, a caller that divides by the mass has to test for it
// first.
double StandardAtomicMass(int atomicNumber) {
    return InTable(atomicNumber) ? Elements[atomicNumber - 1].Mass : 0.0;
}

// The whole symbol must match, ignoring case: "CL" gives 17 and "C" gives 6, while "Cl" with a
// trailing space gives 0. Callers trim first.
int AtomicNumberOfSymbol(std::string_view symbol) {
    for (int z = 1; z <= MaxAtomicNumber; ++z) {
        const std::string_view candidate = Elements[z - 1].Symbol;
        // Equal lengths keep the index below within both strings, and they also turn away an empty
        // symbol, which would otherwise match the first row.
        if (candidate.size() != symbol.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < symbol.size() && same; ++k)
            same = LowerAscii(candidate[k]) == LowerAscii(symbol[k]);
        if (same) return z;
    }
    return 0;
}

}  // namespace kestrane
