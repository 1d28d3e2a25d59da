// The orientation sets: the grid's mapping, the turn that faces a direction, and the sphere's
// point sets as quadrature rules.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/OrientationSets.h"

namespace kestrane {
namespace {

// Checks how views of a molecule are chosen, from angle grids and from sets of directions. An
// index, a step count and slider degrees become Alpha and Beta. For the sphere, OrientationFacing
// turns a direction into such angles and ViewDirection must lead back to it. Whole point sets are
// judged by their averages against known integrals, so a wrong weight shows as well as a wrong
// direction. Random rotations are built again from the same mixed seed and compared.
TEST(GridOrientations, IndexRunsBetaFastestFromTheSliderAngles) {
    const Orientation first = GridOrientation(0, 3, 90, 0);
    EXPECT_DOUBLE_EQ(first.Alpha, std::numbers::pi / 2);
    EXPECT_EQ(first.Beta, 0.0);
    const Orientation fifth = GridOrientation(5, 3, 0, 0);  // row 1, column 2
    EXPECT_DOUBLE_EQ(fifth.Alpha, std::numbers::pi / 3);
    EXPECT_DOUBLE_EQ(fifth.Beta, 2 * std::numbers::pi / 3);
    // The step count is the square root of the orientation count, rounded to the nearest: 1.41 for
    // 2 gives 1, and 1.73 for 3 gives 2. Cutting off or rounding up would each break one of the
    // two.
    EXPECT_EQ(AngleStepsFor(0), 0);
    EXPECT_EQ(AngleStepsFor(2), 1);
    EXPECT_EQ(AngleStepsFor(3), 2);
    EXPECT_EQ(AngleStepsFor(10000), 100);
}

TEST(SphereDirections, TheTurnFacingADirectionLooksAlongIt) {
    for (const Direction d : {Direction{0, 0, 1}, Direction{1, 0, 0}, Direction{0, -1, 0},
                              Direction{0.48, -0.6, 0.64}, Direction{-0.36, 0.48, -0.8}}) {
        const Direction back = ViewDirection(OrientationFacing(d));
        EXPECT_NEAR(back.X, d.X, 1e-12);
        EXPECT_NEAR(back.Y, d.Y, 1e-12);
        EXPECT_NEAR(back.Z, d.Z, 1e-12);
        Direction first, second;
        PlaneBasis(d, first, second);
        // Both basis vectors must have length 1 and stand at right angles to each other and to the
        // view. Which way round the pair runs is not tested.
        const auto dot = [](Direction a, Direction b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; };
        EXPECT_NEAR(dot(first, first), 1.0, 1e-12);
        EXPECT_NEAR(dot(second, second), 1.0, 1e-12);
        EXPECT_NEAR(dot(first, second), 0.0, 1e-12);
        EXPECT_NEAR(dot(first, d), 0.0, 1e-12);
        EXPECT_NEAR(dot(second, d), 0.0, 1e-12);
    }
}

// The weighted mean of z^2 and z^4 over the half sphere: 1/3 and 1/5 for a uniform average.
TEST(SphereDirections, EverySetAveragesEvenPolynomialsOverTheSphere) {
    struct Case {
        SpherePointSet Set;
        std::size_t Count;
        double Tolerance;
    };
    // The tolerances follow each set's accuracy. The Gauss product is exact for these powers up to
    // rounding. With 20000 random points the standard error of z^2 is sqrt(4/45 / 20000), about
    // 0.002, so 0.01 leaves nearly five of them.
    for (const Case c : {Case{SpherePointSet::Fibonacci, 400, 1e-4},
                         Case{SpherePointSet::GaussProduct, 100, 1e-14},
                         Case{SpherePointSet::Random, 20000, 0.01}}) {
        const auto directions = HemisphereDirections(c.Set, c.Count, 42);
        double weights = 0.0, z2 = 0.0, z4 = 0.0;
        for (const WeightedDirection& d : directions) {
            // Half a sphere is enough because z^2 and z^4 are the same for a direction and its
            // opposite.
            EXPECT_GE(d.Toward.Z, 0.0);
            EXPECT_NEAR(std::hypot(d.Toward.X, d.Toward.Y, d.Toward.Z), 1.0, 1e-12);
            weights += d.Weight;
            z2 += d.Weight * d.Toward.Z * d.Toward.Z;
            z4 += d.Weight * std::pow(d.Toward.Z, 4);
        }
        // Dividing by the summed weights means the set need not scale them to a total of 1.
        EXPECT_NEAR(z2 / weights, 1.0 / 3, c.Tolerance) << SpherePointSetName(c.Set);
        EXPECT_NEAR(z4 / weights, 1.0 / 5, c.Tolerance) << SpherePointSetName(c.Set);
    }
    EXPECT_EQ(HemisphereDirections(SpherePointSet::GaussProduct, 100, 0).size(), 100u);
    EXPECT_EQ(HemisphereDirections(SpherePointSet::Fibonacci, 37, 0).size(), 37u);
}

TEST(SphereDirections, RandomRotationsAreProperAndRepeatable) {
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        const Rotation r = RandomRotation(MixSeed(7, seed));
        const auto& m = r.M;
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        // A mirroring matrix also passes the row check below; only the determinant of +1 rules it
        // out.
        EXPECT_NEAR(det, 1.0, 1e-12);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double dot = 0.0;
                for (int k = 0; k < 3; ++k) dot += m[i][k] * m[j][k];
                EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
            }
        EXPECT_EQ(RandomRotation(MixSeed(7, seed)).M[1][2], m[1][2]);
    }
    EXPECT_NE(MixSeed(1, 0), MixSeed(2, 0));
    EXPECT_NE(MixSeed(1, 0), MixSeed(1, 1));
}

}  // namespace
}  // namespace kestrane
