// Turning the atoms through the polar form, against the closed form of the same turn.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/AtomRotation.h"

namespace kestrane {
namespace {

TEST(PolarAngle, FollowsTheSignRuleOnTheAxis) {
    struct Case {
        double Z, Y, Angle;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {0.0, 3.0, pi / 2},  {0.0, -3.0, -pi / 2},      {0.0, 0.0, 0.0},
        {-0.0, 2.0, pi / 2}, {0.0, -0.0, 0.0},          {1.0, 1.0, pi / 4},
        {-1.0, 0.0, pi},     {-1.0, -1.0, pi + pi / 4}, {2.0, -2.0, -pi / 4},
    };
    for (const Case& test : cases)
        EXPECT_DOUBLE_EQ(PolarAngle(test.Z, test.Y), test.Angle) << test.Z << ", " << test.Y;
}

TEST(OrientationAngle, StartsAtTheSliderAndStepsHalfATurn) {
    EXPECT_EQ(OrientationAngle(0, 0, 10), 0.0);
    EXPECT_DOUBLE_EQ(OrientationAngle(180, 0, 10), std::numbers::pi);
    EXPECT_DOUBLE_EQ(OrientationAngle(90, 5, 10), std::numbers::pi);
    EXPECT_DOUBLE_EQ(OrientationAngle(0, 9, 10), 0.9 * std::numbers::pi);
}

TEST(TurnAtoms, AgreesWithTheClosedFormOfTheTwoTurns) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0), angle(0.0, 7.0);
    for (int trial = 0; trial < 200; ++trial) {
        const double x[] = {coordinate(random)}, y[] = {coordinate(random)},
                     z[] = {trial % 10 == 0 ? 0.0 : coordinate(random)};
        const double alpha = angle(random), beta = angle(random);
        TurnedAtoms turned;
        TurnAtoms(x, y, z, alpha, beta, turned);
        const double zTurned = z[0] * std::cos(alpha) - y[0] * std::sin(alpha);
        EXPECT_NEAR(turned.Y[0], y[0] * std::cos(alpha) + z[0] * std::sin(alpha), 1e-12);
        EXPECT_NEAR(turned.X[0], x[0] * std::cos(beta) + zTurned * std::sin(beta), 1e-12);
        EXPECT_NEAR(turned.Z[0], zTurned * std::cos(beta) - x[0] * std::sin(beta), 1e-12);
    }
}

TEST(TurnAtoms, LeavesNaNWhereACoordinateIsNaN) {
    const double x[] = {1.0}, y[] = {std::nan("")}, z[] = {1.0};
    TurnedAtoms turned;
    TurnAtoms(x, y, z, 0.3, 0.4, turned);
    EXPECT_TRUE(std::isnan(turned.Y[0]));
    EXPECT_TRUE(std::isnan(turned.X[0]));
}

}  // namespace
}  // namespace kestrane
