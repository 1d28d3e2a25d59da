// Collision radii from the hard-sphere radii and the gas-radius text.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/CollisionGeometry.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

// Checks how PrepareAtoms turns hard-sphere radii and a gas radius given as text into collision
// radii and their squares. Each test builds a molecule with WithRadii, all atoms at the origin
// since positions play no part, calls PrepareAtoms and reads the results from the same state. The
// results are compared exactly, because the rounding of the sum and of the square is part of what
// is promised. The last test calls it twice to show what a failed conversion leaves behind.
MoleculeState WithRadii(const std::vector<double>& radii) {
    MoleculeState state;
    state.AtomCount = static_cast<int>(radii.size());
    state.VdwRadius = radii;
    state.X = state.Y = state.Z = std::vector<double>(radii.size(), 0.0);
    return state;
}

TEST(PrepareAtoms, FormsCollisionRadiiAndTheirSquares) {
    struct Case {
        double Vdw;
        const char* Gas;
        char Separator;
        double Radius, RadiusSq;
    };
    // The sum may be negative: 1.5 - 2 gives a radius of -0.5, kept with its sign, and a square of
    // 0.25. Blanks around the text are ignored, the decimal separator is the caller's, and a
    // number beyond the doubles becomes infinity instead of an error.
    const Case cases[] = {
        {1.7, "1.2", '.', 1.7 + 1.2, static_cast<double>((1.7L + 1.2L) * (1.7L + 1.2L))},
        {1.5, "-2", '.', -0.5, 0.25},
        {1.52, "0", '.', 1.52, static_cast<double>(1.52L * 1.52L)},
        {1.2, "  1.0  ", '.', 2.2, 4.84},
        {1.2, "1,2", ',', 2.4, static_cast<double>(2.4L * 2.4L)},
        {1.2, "1e400", '.', std::numeric_limits<double>::infinity(),
         std::numeric_limits<double>::infinity()},
    };
    for (const Case& test : cases) {
        MoleculeState state = WithRadii({test.Vdw});
        PrepareAtoms(state, 7, test.Gas, test.Separator);
        EXPECT_EQ(state.OrientationCount, 7);
        EXPECT_EQ(state.CollisionRadius.at(0), test.Radius) << test.Gas;
        EXPECT_EQ(state.CollisionRadiusSq.at(0), test.RadiusSq) << test.Gas;
    }
}

TEST(PrepareAtoms, SquaresTheExtendedSumNotTheStoredRadius) {
    MoleculeState state = WithRadii({1.2});
    PrepareAtoms(state, 1, "1", '.');
    EXPECT_EQ(state.CollisionRadius[0], 2.2);
    EXPECT_EQ(state.CollisionRadiusSq[0], 4.84);
    // 2.2 squared as a double lands just above 4.84, while the extended sum squared rounds to 4.84
    // itself. This needs a long double wider than double.
    EXPECT_NE(state.CollisionRadiusSq[0], state.CollisionRadius[0] * state.CollisionRadius[0]);
}

TEST(PrepareAtoms, NoAtomsChangeOnlyTheCountAndTheGasRadius) {
    MoleculeState state;
    PrepareAtoms(state, 100, "1.5", '.');
    EXPECT_EQ(state.OrientationCount, 100);
    EXPECT_EQ(state.GasRadius, 1.5);
    EXPECT_TRUE(state.CollisionRadius.empty());
}

TEST(PrepareAtoms, ABadGasRadiusSetsTheCountAndKeepsTheEarlierRadii) {
    struct Case {
        const char* Text;
        char Separator;
        const char* Message;
    };
    const Case cases[] = {
        {"", '.', "'' is not a valid floating point value"},
        {"1.2", ',', "'1.2' is not a valid floating point value"},
        {"abc", '.', "'abc' is not a valid floating point value"},
    };
    for (const Case& test : cases) {
        MoleculeState state = WithRadii({1.7, 1.2});
        // A good call first, so that there are radii for the failing call to leave alone.
        PrepareAtoms(state, 1, "1.2", '.');
        try {
            PrepareAtoms(state, 25, test.Text, test.Separator);
            ADD_FAILURE() << "no error for '" << test.Text << "'";
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), test.Message);
        }
        // The count is stored before the text is read, so it takes the new value even though the
        // call throws. The gas radius and collision radii are replaced only after the text has
        // converted.
        EXPECT_EQ(state.OrientationCount, 25);
        EXPECT_EQ(state.GasRadius, 1.2);
        EXPECT_EQ(state.CollisionRadius, (std::vector<double>{1.7 + 1.2, 2.4}));
    }
}

}  // namespace
}  // namespace kestrane
