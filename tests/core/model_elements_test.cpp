// The element tables (the built-in 82 rows, and the 118 elements with their masses), LookupElement
// and the atom styles.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/AtomStyles.h"
#include "model/ElementMasses.h"
#include "model/ElementTable.h"

namespace kestrane {
namespace {

// Checks the element tables, the symbol lookups and the atom styles against figures written out
// here, and against one another. The built-in table is addressed by atomic number minus one, the
// mass table reaches further, up to MaxAtomicNumber, and the element symbols are what ties the two
// together. LookupElement reads a symbol off the front of a token, while AtomicNumberOfSymbol
// wants the whole text to be one. The style tests come last and build on the table: an element
// takes its entry in the style list, else its table radius with the neutral colour, else zeros.
TEST(ElementTable, EveryRowHasItsRealSymbol) {
    const auto table = ElementTable();
    EXPECT_EQ(table[0].Symbol, "H");
    EXPECT_EQ(table[5].Symbol, "C");
    EXPECT_EQ(table[25].Symbol, "Fe");
    EXPECT_EQ(table[56].Symbol, "La");
    EXPECT_EQ(table[81].Symbol, "Pb");
    // Row z - 1 holds element z, so iron (26) is table[25]; the spot checks above pin that offset
    // before the loop relies on it.
    for (int z = 1; z <= ElementCount; ++z) {
        const std::string_view symbol = table[z - 1].Symbol;
        // An assertion that stops the test, because the lines below index the first and second
        // letters.
        ASSERT_TRUE(symbol.size() == 1 || symbol.size() == 2) << z;
        EXPECT_TRUE(symbol[0] >= 'A' && symbol[0] <= 'Z') << z;
        if (symbol.size() == 2) {
            EXPECT_TRUE(symbol[1] >= 'a' && symbol[1] <= 'z') << z;
        }
        // Each symbol leads back to its own row.
        EXPECT_EQ(LookupElement(symbol), z) << symbol;
        // Addresses are compared, so ElementRow has to return a reference into the table itself; a
        // copy with equal values would fail.
        EXPECT_EQ(&ElementRow(z), &table[z - 1]);
    }
}

TEST(ElementTable, BuiltInRadii) {
    const std::pair<int, double> radii[] = {{1, 1.2},  {2, 1.2},  {4, 2.0},   {13, 2.0},
                                            {14, 2.1}, {26, 2.0}, {44, 2.07}, {53, 1.98},
                                            {77, 2.0}, {82, 2.02}};
    for (const auto& [z, radius] : radii) EXPECT_EQ(ElementRow(z).Radius, radius) << z;
}

TEST(LookupElement, LeadingLettersEqualASymbolInAnyCase) {
    // The whole leading run of letters has to be a symbol. "C12" gives the run "C" and so 6, but
    // "CH3" gives "CH" and so 0, with no falling back to carbon. "Bi" and "U" are real elements
    // beyond the 82 rows, so they give 0 as well.
    const std::pair<const char*, int> cases[] = {
        {"H", 1},    {"He", 2},  {"C", 6},   {"c", 6},    {"C12", 6},    {"CL", 17},
        {"Cl2", 17}, {"cl", 17}, {"Si", 14}, {"Si1", 14}, {"Fe", 26},    {"Be", 4},
        {"Ba", 56},  {"In", 49}, {"Cs", 55}, {"Ti", 22},  {"Pb", 82},    {"H1", 1},
        {"OH", 0},   {"CH3", 0}, {"Bi", 0},  {"U", 0},    {"Xx", 0},     {"X", 0},
        {"", 0},     {"12", 0},  {"1C", 0},  {"Cl-", 17}, {"C\t0.0", 6}, {"\xC3\x89", 0}};
    for (const auto& [token, z] : cases) EXPECT_EQ(LookupElement(token), z) << token;
}

// One expected row of the mass table; a number outside the table expects an empty symbol and a
// mass of 0.0.
struct MassCase {
    int atomicNumber;
    const char* symbol;
    double mass;
};

TEST(ElementMasses, SymbolAndStandardMassByAtomicNumber) {
    const MassCase cases[] = {{1, "H", 1.008},
                              {2, "He", 4.0026},
                              {6, "C", 12.011},
                              {7, "N", 14.007},
                              {8, "O", 15.999},
                              {9, "F", 18.998},
                              {11, "Na", 22.990},
                              {14, "Si", 28.085},
                              {16, "S", 32.06},
                              {26, "Fe", 55.845},
                              {43, "Tc", 98},
                              {53, "I", 126.90},
                              {82, "Pb", 207.2},
                              {83, "Bi", 208.98},
                              {92, "U", 238.03},
                              {94, "Pu", 244},
                              {103, "Lr", 266},
                              {117, "Ts", 294},
                              {118, "Og", 294},
                              // Outside the table.
                              {0, "", 0.0},
                              {-1, "", 0.0},
                              {119, "", 0.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ElementSymbol(c.atomicNumber), c.symbol) << c.atomicNumber;
        EXPECT_EQ(StandardAtomicMass(c.atomicNumber), c.mass) << c.atomicNumber;
    }
}

TEST(ElementMasses, AgreeWithTheBuiltInTableAndRiseWithAtomicNumber) {
    for (int z = 1; z <= ElementCount; ++z) EXPECT_EQ(ElementSymbol(z), ElementRow(z).Symbol) << z;
    // A mass typed into the wrong row shows up as a break in the order, except after the known
    // inversions Ar-K, Co-Ni, Te-I, Th-Pa, U-Np, Pu-Am and Bh-Hs.
    const std::set<int> heavierBefore = {18, 27, 52, 90, 92, 94, 107};
    // The set holds the lower number of each inverted pair, hence the look-up of z - 1: at z = 19
    // it finds 18 and skips potassium against argon. Equal neighbours pass, as 117 and 118 do with
    // 294 each.
    for (int z = 2; z <= MaxAtomicNumber; ++z) {
        if (heavierBefore.count(z - 1)) continue;
        EXPECT_GE(StandardAtomicMass(z), StandardAtomicMass(z - 1)) << z;
    }
    // The round trip also proves the symbols distinct: if two elements shared one, at least one of
    // them would come back as the other's number.
    for (int z = 1; z <= MaxAtomicNumber; ++z) {
        EXPECT_EQ(AtomicNumberOfSymbol(ElementSymbol(z)), z) << z;
    }
}

TEST(AtomicNumberOfSymbol, WholeSymbolInAnyCase) {
    // Nothing may follow or precede the symbol: "C12" is 6 for LookupElement but 0 here, and
    // blanks are not trimmed. The range is wider too, so "U" is 92 here and 0 there.
    const std::pair<const char*, int> cases[] = {
        {"Fe", 26},  {"fe", 26},  {"FE", 26},  {"fE", 26}, {"H", 1},   {"h", 1},
        {"Og", 118}, {"OG", 118}, {"Ts", 117}, {"U", 92},  {"Uue", 0}, {"X", 0},
        {"", 0},     {"C12", 0},  {" C", 0},   {"C ", 0},  {"Xx", 0},  {"\xC3\x89", 0}};
    for (const auto& [symbol, z] : cases) EXPECT_EQ(AtomicNumberOfSymbol(symbol), z) << symbol;
}

struct StyleCase {
    int atomicNumber;
    double radius;
    Color color;
};

TEST(StyleOf, StyleListTableRadiusOrNothing) {
    // Helium shows which source wins: its style radius is 1.4, although its row in the element
    // table says 1.2.
    const StyleCase cases[] = {
        {1, 1.2, 0xC0C0C0},
        {2, 1.4, 0xC0C0C0},
        {6, 1.7, 0x00FFFF},
        {8, 1.52, 0x0000FF},
        {14, 2.1, 0x000080},
        {17, 1.75, 0x00FF00},
        {19, 2.75, 0xFFFF00},
        // In the table but not in the style list: the built-in radius, the neutral colour.
        {4, 2.0, NeutralAtomColor},
        {13, 2.0, NeutralAtomColor},
        {20, 2.0, NeutralAtomColor},
        {53, 1.98, NeutralAtomColor},
        {82, 2.02, NeutralAtomColor},
        // Outside the table.
        {0, 0.0, 0},
        {-1, 0.0, 0},
        {83, 0.0, 0},
        {1000000, 0.0, 0}};
    for (const auto& c : cases) {
        const AtomStyle style = StyleOf(c.atomicNumber);
        EXPECT_EQ(style.VdwRadius, c.radius) << c.atomicNumber;
        EXPECT_EQ(style.AtomColor, c.color) << c.atomicNumber;
    }
}

TEST(AssignAtomStyles, EveryAtomFromItsOwnNumberOnly) {
    MoleculeState state;
    state.AtomicNumber = {6, 8, 17};
    state.AtomCount = 3;
    AssignAtomStyles(state);
    // A smaller molecule with unstyled elements: nothing is left over from the slots' last atom.
    state.AtomicNumber = {13, 0};
    // The count falls from 3 to 2, so both arrays have to shrink as well as be overwritten.
    // Element 0 has no style and must get 0.0 and 0, not the 1.52 oxygen left in that slot.
    state.AtomCount = 2;
    AssignAtomStyles(state);
    EXPECT_THAT(state.VdwRadius, ::testing::ElementsAre(2.0, 0.0));
    EXPECT_THAT(state.AtomColor, ::testing::ElementsAre(NeutralAtomColor, 0u));

    // AtomicNumber still holds two entries here, which shows that AtomCount decides how many atoms
    // are styled.
    state.AtomCount = 0;
    AssignAtomStyles(state);
    EXPECT_TRUE(state.VdwRadius.empty());
    EXPECT_TRUE(state.AtomColor.empty());
}

}  // namespace
}  // namespace kestrane
