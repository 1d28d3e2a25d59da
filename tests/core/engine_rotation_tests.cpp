// Turning the atoms through the polar form, against the closed form of the same turn; the turner
// that reuses work between orientations against TurnAtoms, bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/AtomRotation.h"

namespace kestrane {
namespace {

// Checks the turning of atoms in two stages. TurnAtoms is first held to a tolerance against sine
// and cosine formulas, and then itself becomes the reference for AtomTurner, whose results must
// equal it in every bit. AtomTurner keeps state between calls, so the order of calls matters: the
// tests run through rows of Beta, jump between angles, and change the atoms between two calls at
// the same angles.
TEST(PolarAngle, FollowsTheSignRuleOnTheAxis) {
    struct Case {
        double Z, Y, Angle;
    };
    const double pi = std::numbers::pi;
    // The angle runs from the Z axis towards Y. For negative Z it is the arctangent plus pi, so
    // (-1, -1) gives 5/4 pi where atan2 would give -3/4 pi. At Z = 0, of either sign, only the
    // sign of Y counts, and the origin gives 0.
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
    // 90 degrees is pi/2, and 5 of 10 steps over half a turn add another pi/2. The last index, 9,
    // stops one step short of the half turn.
    EXPECT_DOUBLE_EQ(OrientationAngle(90, 5, 10), std::numbers::pi);
    EXPECT_DOUBLE_EQ(OrientationAngle(0, 9, 10), 0.9 * std::numbers::pi);
}

TEST(TurnAtoms, AgreesWithTheClosedFormOfTheTwoTurns) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0), angle(0.0, 7.0);
    for (int trial = 0; trial < 200; ++trial) {
        // Every tenth trial sets Z to 0 to reach the polar angle's branch for points without a Z
        // part.
        const double x[] = {coordinate(random)}, y[] = {coordinate(random)},
                     z[] = {trial % 10 == 0 ? 0.0 : coordinate(random)};
        const double alpha = angle(random), beta = angle(random);
        TurnedAtoms turned;
        TurnAtoms(x, y, z, alpha, beta, turned);
        // Alpha turns about the X axis first, and Beta then turns about the Y axis using this
        // already turned Z. Exchanging the two turns would give other positions.
        const double zTurned = z[0] * std::cos(alpha) - y[0] * std::sin(alpha);
        EXPECT_NEAR(turned.Y[0], y[0] * std::cos(alpha) + z[0] * std::sin(alpha), 1e-12);
        EXPECT_NEAR(turned.X[0], x[0] * std::cos(beta) + zTurned * std::sin(beta), 1e-12);
        EXPECT_NEAR(turned.Z[0], zTurned * std::cos(beta) - x[0] * std::sin(beta), 1e-12);
    }
}

// The NaN in Y reaches X too, because the first turn mixes Y into the Z that the second turn mixes
// into X.
TEST(TurnAtoms, LeavesNaNWhereACoordinateIsNaN) {
    const double x[] = {1.0}, y[] = {std::nan("")}, z[] = {1.0};
    TurnedAtoms turned;
    TurnAtoms(x, y, z, 0.3, 0.4, turned);
    EXPECT_TRUE(std::isnan(turned.Y[0]));
    EXPECT_TRUE(std::isnan(turned.X[0]));
}

struct Atoms {
    std::vector<double> X, Y, Z;
};

// Comparing bit patterns lets a NaN equal the same NaN and tells -0 from 0, neither of which
// comparing doubles would do. The list's length also reveals an output with too many or too few
// atoms.
std::vector<std::uint64_t> Bits(const TurnedAtoms& turned) {
    std::vector<std::uint64_t> bits;
    for (const std::vector<double>* axis : {&turned.X, &turned.Y, &turned.Z})
        for (const double value : *axis) bits.push_back(std::bit_cast<std::uint64_t>(value));
    return bits;
}

// The reference starts from an empty output on each call, so nothing can carry over from an
// earlier turn.
std::vector<std::uint64_t> TurnedBits(const Atoms& atoms, double alpha, double beta) {
    TurnedAtoms turned;
    TurnAtoms(atoms.X, atoms.Y, atoms.Z, alpha, beta, turned);
    return Bits(turned);
}

// One turner and one output, both kept from call to call as a meter keeps them.
struct Turning {
    AtomTurner Turner;
    TurnedAtoms Out;

    // A failed ASSERT leaves only this function, so the calling loop goes on to its next angles,
    // now with a turner that has seen the failed call.
    void ExpectLikeTurnAtoms(const Atoms& atoms, double alpha, double beta) {
        Turner.Turn(atoms.X, atoms.Y, atoms.Z, alpha, beta, Out);
        ASSERT_EQ(Bits(Out), TurnedBits(atoms, alpha, beta))
            << "alpha " << alpha << ", beta " << beta;
    }
};

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Max = std::numeric_limits<double>::max();

TEST(AtomTurner, AwkwardCoordinatesAndAnglesTurnExactlyAsTurnAtoms) {
    // Eleven values in every combination make 1331 atoms. Squaring 1e300 overflows and squaring
    // -1e-300 underflows to 0, so a length taken by plain squares would be lost for them.
    const double values[] = {0.0, -0.0, 1.0, -2.5, 1e300, -1e-300, 5e-324, Max, Inf, -Inf, NaN};
    Atoms atoms;
    for (const double x : values)
        for (const double y : values)
            for (const double z : values) {
                atoms.X.push_back(x);
                atoms.Y.push_back(y);
                atoms.Z.push_back(z);
            }
    // 0.0 stands beside -0.0 so that the row loop steps between two Alphas that compare equal. The
    // later loop's strides of 4 and 7 share no factor with the nine angles, so it reaches them
    // all: 0, 4, 8, 3, 7 and so on for Alpha.
    const double angles[] = {0.0,    -0.0, 1.0, std::numbers::pi, -std::numbers::pi / 2, 1e22,
                             5e-324, Inf,  NaN};
    Turning turning;
    // Rows of Beta at one Alpha, as a scan turns...
    for (const double alpha : angles)
        for (const double beta : angles) turning.ExpectLikeTurnAtoms(atoms, alpha, beta);
    // ...and Alpha changing on every call, back to values seen before.
    for (std::size_t i = 0; i < 40; ++i)
        turning.ExpectLikeTurnAtoms(atoms, angles[i * 4 % std::size(angles)],
                                    angles[i * 7 % std::size(angles)]);
}

TEST(AtomTurner, RandomMoleculesTurnExactlyAsTurnAtomsInScanOrderAndOutOfIt) {
    std::mt19937 random(21);
    std::normal_distribution<double> spread(0.0, 8.0);
    std::uniform_int_distribution<int> slider(0, 359);
    for (const int count : {1, 7, 150}) {
        Atoms atoms;
        for (int i = 0; i < count; ++i) {
            // Some atoms on the axes, where the polar angle takes its special branch.
            atoms.X.push_back(i % 5 == 1 ? 0.0 : spread(random));
            // The three periods overlap on purpose of coverage: atom 9 has Y and Z both 0, and
            // atom 51, present only in the largest molecule, lies at the origin.
            atoms.Y.push_back(i % 7 == 2 ? 0.0 : spread(random));
            atoms.Z.push_back(i % 3 == 0 ? 0.0 : spread(random));
        }
        Turning turning;
        const int steps = 12, alphaSlider = slider(random), betaSlider = slider(random);
        for (int k = 0; k < steps; ++k)
            for (int j = 0; j < steps; ++j)
                turning.ExpectLikeTurnAtoms(atoms, OrientationAngle(alphaSlider, k, steps),
                                            OrientationAngle(betaSlider, j, steps));
        // Several threads share out a scan: one meter may see Alpha go back and forth.
        std::uniform_int_distribution<int> index(0, steps - 1);
        // Alpha is limited to three values and Beta to twelve, so 200 calls must come back to
        // orientations already turned.
        for (int call = 0; call < 200; ++call)
            turning.ExpectLikeTurnAtoms(atoms,
                                        OrientationAngle(alphaSlider, index(random) % 3, steps),
                                        OrientationAngle(betaSlider, index(random), steps));
    }
}

TEST(AtomTurner, AMoleculeChangedInPlaceIsTurnedAfreshAtTheSameAngles) {
    struct Case {
        std::string What;
        // 0.8 for all but the zero's sign. There, Y 0.0 turned by -0 stays 0.0 while Y -0.0 stays
        // -0.0; an Alpha of +0 would give 0.0 for both and hide the change.
        double Alpha;
        std::function<void(Atoms&)> Change;
    };
    const Case cases[] = {
        {"X of one atom", 0.8, [](Atoms& a) { a.X[3] += 1e-9; }},
        {"Y of one atom", 0.8, [](Atoms& a) { a.Y[1] = -a.Y[1]; }},
        {"Z of one atom", 0.8, [](Atoms& a) { a.Z[4] *= 2.0; }},
        // Equal as numbers, yet turned by -0 they give a different sign.
        {"sign of a zero Y", -0.0, [](Atoms& a) { a.Y[0] = -0.0; }},
        {"a NaN in X", 0.8, [](Atoms& a) { a.X[2] = NaN; }},
        {"one atom fewer", 0.8,
         [](Atoms& a) {
             // Removing the last element leaves the storage where it was and the other atoms
             // untouched, so only the length shows the change.
             a.X.pop_back();
             a.Y.pop_back();
             a.Z.pop_back();
         }},
        {"one atom more", 0.8,
         [](Atoms& a) {
             // Growing may move the storage, so this case can also present a new address.
             a.X.push_back(1.5);
             a.Y.push_back(-2.0);
             a.Z.push_back(0.25);
         }},
    };
    // Both turns of a case use the same angles, so the coordinates alone can tell the turner that
    // its kept work no longer fits.
    const double beta = 2.2;
    for (const Case& test : cases) {
        Atoms atoms{{1.0, -2.0, 3.5, 0.5, 4.0, -1.25},
                    {0.0, 2.0, -1.5, 3.0, -0.75, 1.0},
                    {2.0, 0.5, -3.0, 0.0, 1.5, -2.5}};
        Atoms changed = atoms;
        test.Change(changed);
        // The change must show in the result, or a stale turn would pass unnoticed.
        ASSERT_NE(TurnedBits(changed, test.Alpha, beta), TurnedBits(atoms, test.Alpha, beta))
            << test.What;
        // Each case gets its own turner, so that what it keeps comes from the unchanged atoms of
        // this case.
        Turning turning;
        turning.ExpectLikeTurnAtoms(atoms, test.Alpha, beta);
        test.Change(atoms);  // the same storage, refilled
        SCOPED_TRACE(test.What);
        turning.ExpectLikeTurnAtoms(atoms, test.Alpha, beta);
    }
}

}  // namespace
}  // namespace kestrane
