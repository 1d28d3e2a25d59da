// The picture values and the painting order of the turned molecule.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/MoleculePicture.h"

namespace kestrane {
namespace {

// Checks the way from turned atoms to painted discs. ComputePictureValues gives the centre and the
// scales, and DiscsFarToNear uses them to place each atom's rectangle and to order the rectangles
// by depth. The order is tested twice, on hand-written cases and against a plain loop over depth
// levels built on NextDepthAbove. That loop is the reference, so the tests of NextDepthAbove
// support the random comparison at the end.
TEST(PictureValues, UseHalfTheWidthAsBothCentres) {
    const PictureValues values = ComputePictureValues(509, 10.0, 30);
    EXPECT_EQ(values.PictureCentre, 254.5);
    EXPECT_EQ(values.PixelsPerAngstrom, 50.9);
    EXPECT_EQ(values.RadiusScale, 0.3);
    // A frame width that is not a number passes through to the scale instead of being replaced.
    EXPECT_TRUE(std::isnan(ComputePictureValues(500, std::nan(""), 30).PixelsPerAngstrom));
}

TEST(ScaleText, ShowsTheFrameWidthWithTwoDecimals) {
    EXPECT_EQ(ScaleText(10.0, '.'), "Width of image = 10.00 Angstroms");
    EXPECT_EQ(ScaleText(25.118864315095795, ','), "Width of image = 25,12 Angstroms");
    EXPECT_EQ(ScaleText(std::nan(""), '.'), "Width of image = NAN Angstroms");
}

// 1e11 is the answer when no depth qualifies. A depth of 1e11 or more is therefore not found, and
// a NaN threshold finds nothing because every comparison with NaN is false.
TEST(NextDepthAbove, FindsTheSmallestDepthStrictlyBetweenThresholdAndTheNoDepthValue) {
    struct Case {
        std::vector<double> Depths;
        double Threshold, Next;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {{}, 0.0, 1e11},
        {{3.0, 1.0, 2.0}, 1.0, 2.0},
        {{3.0, 1.0, 2.0}, -1000.0, 1.0},
        {{3.0, 1.0, 2.0}, 3.0, 1e11},
        {{1e11, 2e11, 5.0}, 0.0, 5.0},
        {{1e11, 2e11}, 0.0, 1e11},
        {{nan, 4.0}, 0.0, 4.0},
        {{4.0}, nan, 1e11},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NextDepthAbove(test.Depths, test.Threshold), test.Next);
}

struct PictureAtom {
    double X, Y, Z, Radius;
    Color Fill;
};

// Splits the atoms into the parallel arrays the painter takes, one entry per atom in the same
// order, since that order decides between equal depths. The closing 10.0 equals the frame width
// that every caller here gives to ComputePictureValues.
std::vector<DiscRect> Paint(const std::vector<PictureAtom>& atoms, const PictureValues& values) {
    std::vector<double> x, y, z, radius;
    std::vector<Color> colors;
    for (const PictureAtom& atom : atoms) {
        x.push_back(atom.X);
        y.push_back(atom.Y);
        z.push_back(atom.Z);
        radius.push_back(atom.Radius);
        colors.push_back(atom.Fill);
    }
    return DiscsFarToNear({x, y, z, radius, colors, 10.0}, values);
}

std::vector<Color> Fills(const std::vector<DiscRect>& discs) {
    std::vector<Color> fills;
    for (const DiscRect& disc : discs) fills.push_back(disc.Fill);
    return fills;
}

TEST(DiscsFarToNear, OneAtomIsOneCircleAroundItsTurnedPosition) {
    const std::vector<DiscRect> discs =
        Paint({{1.0, 2.0, 0.0, 2.9, 0x00FFFF}}, ComputePictureValues(509, 10.0, 100));
    ASSERT_EQ(discs.size(), 1u);
    // 254.5 + 50.9 * (1 - 2.9) = 157.79 and so on.
    EXPECT_EQ(discs[0].Fill, 0x00FFFFu);
    EXPECT_EQ(discs[0].Left, 158);
    // Top is 254.5 + 50.9 * (2 - 2.9) = 208.69, so a larger Y lies lower in the picture. Right is
    // 254.5 + 50.9 * 3.9 = 453.01 and Bottom 254.5 + 50.9 * 4.9 = 503.91, each rounded to the
    // nearest pixel.
    EXPECT_EQ(discs[0].Top, 209);
    EXPECT_EQ(discs[0].Right, 453);
    EXPECT_EQ(discs[0].Bottom, 504);
}

// A radius percentage of 0 shrinks each disc to its centre, which leaves the rounding of the
// centre itself to be seen.
TEST(DiscsFarToNear, RoundsHalvesToEvenAndDrawsNothingWideAtRadiusZero) {
    const std::vector<DiscRect> even = Paint({{0.0, 0.0, 0.0, 2.0, 1}, {-0.02, 0.0, 1.0, 2.0, 2}},
                                             ComputePictureValues(509, 10.0, 0));
    ASSERT_EQ(even.size(), 2u);
    EXPECT_EQ(even[0].Left, 254);  // 254.5
    EXPECT_EQ(even[0].Right, 254);
    EXPECT_EQ(even[0].Top, even[0].Bottom);
    EXPECT_EQ(even[1].Left, 253);  // 254.5 - 1.018
    const std::vector<DiscRect> odd =
        Paint({{0.0, 0.0, 0.0, 2.0, 1}}, ComputePictureValues(511, 10.0, 0));
    // The second width is needed to tell the rules apart: rounding halves up would turn 254.5 into
    // 255, and cutting off would turn 255.5 into 255. Only halves to even gives 254 and 256.
    EXPECT_EQ(odd.at(0).Left, 256);  // 255.5
}

TEST(DiscsFarToNear, PaintsFarToNearAndEqualDepthsInIndexOrder) {
    const PictureValues values = ComputePictureValues(500, 10.0, 30);
    struct Case {
        const char* Name;
        std::vector<PictureAtom> Atoms;
        std::vector<Color> Order;
    };
    // Smaller Z is farther away and painted first. The upper limit is tested only after a level
    // has been painted, so 2000 appears when it is the first level but not when 5 comes before it.
    const Case cases[] = {
        {"equal depths overlapping", {{0.0, 0.0, 1.0, 2.0, 1}, {0.5, 0.0, 1.0, 2.0, 2}}, {1, 2}},
        {"nearer atom on top", {{0.0, 0.0, 5.0, 2.0, 1}, {0.5, 0.0, -5.0, 2.0, 2}}, {2, 1}},
        {"three levels",
         {{0, 0, 2.0, 1, 1}, {0, 0, -3.0, 1, 2}, {0, 0, 2.0, 1, 3}, {0, 0, 0.5, 1, 4}},
         {2, 4, 1, 3}},
        {"at -1000 or below never",
         {{0, 0, -1000.0, 1, 1}, {0, 0, -5000.0, 1, 2}, {0, 0, 3, 1, 3}},
         {3}},
        {"beyond 1000 after others never", {{0, 0, 5.0, 1, 1}, {0, 0, 2000.0, 1, 2}}, {1}},
        {"beyond 1000 as the first level", {{0, 0, 2000.0, 1, 1}, {0, 0, 3000.0, 1, 2}}, {1}},
        {"at 1000 still", {{0, 0, 1000.0, 1, 1}, {0, 0, -999.0, 1, 2}}, {2, 1}},
        {"NaN depth never", {{0, 0, std::nan(""), 1, 1}, {0, 0, 0.0, 1, 2}}, {2}},
        {"no atoms", {}, {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Fills(Paint(test.Atoms, values)), test.Order) << test.Name;
}

// The painting order as the level loop finds it: NextDepthAbove from -1000, each level's atoms in
// index order, until the next level lies beyond 1000.
std::vector<Color> LevelByLevel(const std::vector<double>& depths) {
    std::vector<Color> order;
    double level = -1000.0;
    do {
        // The first search starts strictly above -1000, which leaves out -1000 itself. With depths
        // 2000 and 3000 the first pass paints 2000, then the next level, 3000, ends the loop. With
        // 2e11 alone the level becomes 1e11, which no atom has, and nothing is painted.
        level = NextDepthAbove(depths, level);
        for (std::size_t i = 0; i < depths.size(); ++i)
            if (depths[i] == level) order.push_back(static_cast<Color>(i));
    } while (!(NextDepthAbove(depths, level) > 1000.0));
    return order;
}

TEST(DiscsFarToNear, FollowsTheLevelLoopOnAwkwardDepths) {
    // Ties, both zeros, the limits themselves, the no-depth value and beyond, NaN.
    const double pool[] = {
        -5000.0, -1000.0, -999.5, -1.0, -0.0,
        0.0,     0.0,     2.5,    2.5,  999.0,
        1000.0,  1000.5,  1e11,   2e11, std::numeric_limits<double>::quiet_NaN()};
    const PictureValues values = ComputePictureValues(400, 10.0, 30);
    std::mt19937 random(5);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<PictureAtom> atoms;
        std::vector<double> depths;
        // Zero to six atoms, so the empty molecule is drawn as well.
        const std::size_t count = random() % 7;
        for (std::size_t i = 0; i < count; ++i) {
            depths.push_back(pool[random() % std::size(pool)]);
            // The index serves as the colour, so the list of fills can be compared directly with
            // the indexes LevelByLevel returns.
            atoms.push_back({0.0, 0.0, depths.back(), 1.0, static_cast<Color>(i)});
        }
        EXPECT_EQ(Fills(Paint(atoms, values)), LevelByLevel(depths)) << "trial " << trial;
    }
}

}  // namespace
}  // namespace kestrane
