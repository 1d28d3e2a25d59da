// The line that says what a load gave: Hill order, every element, the waters and the chains only
// when there is something to say, and the singular for one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/Composition.h"

namespace kestrane {
namespace {

struct LineCase {
    const char* what;
    std::vector<int> atomicNumbers;
    std::vector<UnknownAtom> unknown;
    int waters;
    std::vector<std::string> chains;
    const char* line;
};

class CompositionLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CompositionLines, SayWhatTheLoadGave) {
    const LineCase& c = GetParam();
    MoleculeState state;
    state.AtomCount = static_cast<int>(c.atomicNumbers.size());
    state.AtomicNumber = c.atomicNumbers;
    state.UnknownAtoms = c.unknown;
    Composition composition = CompositionOf(state);
    composition.WatersLeftOut = c.waters;
    composition.Chains = c.chains;
    EXPECT_EQ(CompositionLine(composition), c.line) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompositionLines,
    ::testing::Values(
        // Carbon first, hydrogen second, the rest alphabetically: Cl before N, Na after N.
        LineCase{"hill",
                 {8, 1, 6, 7, 17, 11, 6, 1, 1},
                 {},
                 0,
                 {},
                 "9 atoms (C 2, H 3, Cl 1, N 1, Na 1, O 1)"},
        // Without carbon, hydrogen takes its alphabetical place.
        LineCase{"no carbon", {8, 1, 1, 11, 17}, {}, 0, {}, "5 atoms (Cl 1, H 2, Na 1, O 1)"},
        LineCase{"carbon, no hydrogen", {8, 6, 6, 2}, {}, 0, {}, "4 atoms (C 2, He 1, O 1)"},
        LineCase{"one atom", {6}, {}, 0, {}, "1 atom (C 1)"},
        // An atom of no element is counted by what its file writes; beyond the radius table is
        // still an element.
        LineCase{"unknown", {6, 0, 0, 92}, {{2, "X"}, {3, "X"}}, 0, {}, "4 atoms (C 1, U 1, X 2)"},
        LineCase{"waters",
                 {6, 7, 8, 16},
                 {},
                 58,
                 {},
                 "4 atoms (C 1, N 1, O 1, S 1); 58 waters left out"},
        LineCase{"one water", {8}, {}, 1, {}, "1 atom (O 1); 1 water left out"},
        LineCase{"chains", {6}, {}, 2, {"A", "B"}, "1 atom (C 1); 2 waters left out; chains A, B"},
        LineCase{"one chain", {6}, {}, 0, {"B"}, "1 atom (C 1); chain B"},
        LineCase{"nothing", {}, {}, 0, {}, "0 atoms"}));

TEST(CompositionOfAStructure, CarriesItsWatersAndChains) {
    Structure structure;
    structure.Atoms.Atoms = {{1, 0, 0, 0}, {6, 0, 0, 0}, {1, 1, 0, 0}};
    structure.WatersLeftOut = 4;
    structure.Chains = {"A"};
    const Composition composition = CompositionOf(structure);
    EXPECT_EQ(composition.Atoms, 3);
    EXPECT_EQ(composition.Elements, (std::vector<ElementTally>{{"C", 1}, {"H", 2}}));
    EXPECT_EQ(CompositionLine(composition), "3 atoms (C 1, H 2); 4 waters left out; chain A");
}

}  // namespace
}  // namespace kestrane
