/*
 * Builds one row per element at compile time and answers queries by atomic number or by symbol.
 * Atomic number z sits at index z - 1, a shift that the build, the row access and the symbol
 * search must all share. The rows are constant, so the references and the span handed out stay
 * valid for the whole run.
 */
#include "model/ElementTable.h"

#include <array>
#include <cctype>

#include "model/AtomStyles.h"

namespace kestrane {
namespace {

// Built-in radii in angstrom; 2.0 for the elements that have no better value here.
constexpr std::array<ElementProperties, ElementCount> BuildTable() {
    constexpr std::array<std::string_view, ElementCount> symbols = {
        "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si",
        "P",  "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni",
        "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo",
        "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba",
        "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb",
        "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb"};
    struct KnownRadius {
        int z;
        double radius;
    };
    constexpr KnownRadius radii[] = {
        {1, 1.2},   {2, 1.2},   {3, 1.82},  {4, 2.0},   {5, 1.7},   {6, 1.7},   {7, 1.55},
        {8, 1.52},  {9, 1.47},  {10, 1.54}, {11, 2.27}, {12, 1.73}, {13, 2.0},  {14, 2.1},
        {15, 1.8},  {16, 1.8},  {17, 1.75}, {18, 1.88}, {19, 2.75}, {20, 2.0},  {28, 1.63},
        {29, 1.4},  {30, 1.39}, {31, 1.87}, {32, 2.0},  {33, 1.85}, {34, 1.9},  {35, 1.85},
        {36, 2.02}, {44, 2.07}, {46, 1.63}, {47, 1.72}, {48, 1.58}, {49, 1.93}, {50, 2.17},
        {51, 2.2},  {52, 2.06}, {53, 1.98}, {54, 2.16}, {78, 1.75}, {79, 1.66}, {80, 1.55},
        {81, 1.96}, {82, 2.02}};
    std::array<ElementProperties, ElementCount> table{};
    for (int z = 1; z <= ElementCount; ++z) table[z - 1] = {symbols[z - 1], 2.0, NeutralAtomColor};
    // Overrides the 2.0 set above only for listed elements: carbon becomes 1.7, while iron (26),
    // which is not listed, keeps 2.0.
    for (const auto& known : radii) table[known.z - 1].Radius = known.radius;
    return table;
}

constexpr std::array<ElementProperties, ElementCount> Table = BuildTable();

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char Lower(char c) {
    // The cast matters because std::tolower is undefined for a negative char other than EOF.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

std::span<const ElementProperties, ElementCount> ElementTable() {
    return Table;
}

const ElementProperties& ElementRow(int atomicNumber) {
    // A number outside 1..82 throws std::out_of_range; 0 gives index -1, which wraps to a huge
    // unsigned value and is rejected too.
    return Table.at(atomicNumber - 1);
}

int LookupElement(std::string_view token) {
    std::size_t letters = 0;
    while (letters < token.size() && IsAsciiLetter(token[letters])) ++letters;
    // The whole run of letters counts, so "Carbon" gives 0 rather than matching "C" or "Ca", and
    // "12C" has no leading letters.
    if (letters == 0 || letters > 2) return 0;
    const std::string_view run = token.substr(0, letters);
    for (int z = 1; z <= ElementCount; ++z) {
        const std::string_view symbol = Table[z - 1].Symbol;
        // Equal lengths keep "C" from matching "Cl" and make the indexing below stay within both
        // strings.
        if (symbol.size() != run.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < run.size(); ++k)
            same = same && Lower(symbol[k]) == Lower(run[k]);
        if (same) return z;
    }
    return 0;
}

}  // namespace kestrane
