// The pieces the scattering methods share: hard-sphere paths that stay physical however often they
// reflect, and the shadow's cells from which the trajectory method draws its impact points and
// exact hard-sphere scattering its rays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/DiscUnionArea.h"
#include "engine/trajectory/MirrorPaths.h"
#include "engine/trajectory/ShadowCells.h"

namespace kestrane {
namespace {

// A particle that slips through a gap into a hollow cage of spheres reflects dozens of times
// before it finds a way out; the rounding of each meeting point once let its direction grow
// without bound, so that 1 - cos(chi) reached the thousands.
TEST(MirrorPaths, ParticlesCaughtInACageKeepAUnitDirection) {
    // Spheres spread evenly over a shell (a Fibonacci sphere), with gaps a particle can pass.
    constexpr double CageSphereRadius = 0.8;
    std::vector<double> x, y, z, radius;
    const int count = 240;
    for (int i = 0; i < count; ++i) {
        const double height = 1.0 - 2.0 * (i + 0.5) / count;
        const double around = std::sqrt(1.0 - height * height);
        const double angle = i * std::numbers::pi * (3.0 - std::sqrt(5.0));
        x.push_back(6.0 * around * std::cos(angle));
        y.push_back(6.0 * around * std::sin(angle));
        z.push_back(6.0 * height);
        radius.push_back(CageSphereRadius);
    }
    const TurnedView view{x, y, z};
    int caught = 0;
    RandomStream random(7);
    for (int path = 0; path < 20000; ++path) {
        const MirrorPath out = ReflectThrough(view, radius, -7.0 + 14.0 * random.Uniform(),
                                              -7.0 + 14.0 * random.Uniform());
        ASSERT_TRUE(std::isfinite(out.CosDeflection));
        ASSERT_LE(std::fabs(out.CosDeflection), 1.0 + 1e-12) << "path " << path;
        caught += !out.Completed;
    }
    // The cage must really hold particles for the check to mean something.
    EXPECT_GT(caught, 0);
}

// The lattice's mean over random shifts is the spheres' discs, and every shift meets every sphere.
// Two spheres 10 000 angstrom apart: a lattice over the rectangle that holds them met neither on
// nearly every shift, and an average over a few rotations came out as 0. Over the shadow's cells
// every shift meets both.
TEST(MirrorPaths, TheLatticeOverTheShadowGivesTheDiscsOnEveryShift) {
    struct Case {
        const char* name;
        std::vector<double> x, y, z, radius;
        std::uint64_t seed;
    };
    const Case cases[] = {
        {"one sphere", {0.4}, {-0.3}, {0.0}, {2.5}, 3},
        {"two spheres far apart", {-5000.0, 5000.0}, {0.3, -0.2}, {0.0, 4.0}, {2.7, 2.7}, 5},
    };
    for (const Case& c : cases) {
        double discs = 0.0;
        for (const double r : c.radius) discs += std::numbers::pi * r * r;
        const TurnedView view{c.x, c.y, c.z};
        ShadowCells shadow;
        shadow.Cover(c.x, c.y, c.radius);
        RandomStream random(c.seed);
        double sum = 0.0;
        const int shifts = 400;
        for (int i = 0; i < shifts; ++i) {
            const LatticeTransfer one = TransferOverShadow(view, c.radius, shadow, {89, 55},
                                                           random.Uniform(), random.Uniform());
            // Every sphere met: no shift gives less than about the larger part of the discs.
            ASSERT_GT(one.CrossSection, 0.5 * discs) << c.name << ", shift " << i;
            sum += one.CrossSection;
        }
        EXPECT_NEAR(sum / shifts, discs, 0.01 * discs) << c.name;
    }
}

struct DiscSet {
    const char* Name;
    std::vector<double> X, Y, R;
    double Centre = 0.0;  // a disc about the origin as well, when above 0
    bool Coarse = false;  // more than MostCells of the finest cells
};

class ShadowCellsOf : public testing::TestWithParam<DiscSet> {};

// Every point of every disc lies in a covered cell (no part of the shadow goes unsampled), the
// cells' area lies between the discs' union and that union grown by a cell's diagonal, and every
// point drawn lies in a covered cell.
TEST_P(ShadowCellsOf, CoverTheDiscsAndDrawOnlyFromThem) {
    DiscSet set = GetParam();
    ShadowCells cells;
    cells.Cover(set.X, set.Y, set.R, set.Centre);
    if (set.Centre > 0.0) {
        set.X.push_back(0.0);
        set.Y.push_back(0.0);
        set.R.push_back(set.Centre);
    }
    DiscUnionArea union_;
    std::vector<double> grown;
    for (const double r : set.R) grown.push_back(r + std::sqrt(2.0) * cells.Side());
    EXPECT_GE(cells.Area(), union_.Area(set.X, set.Y, set.R));
    EXPECT_LE(cells.Area(), union_.Area(set.X, set.Y, grown));
    // The memory follows what is covered, never the box that holds it.
    EXPECT_LE(cells.Count(), ShadowCells::MostCells);
    EXPECT_EQ(cells.Side() > ShadowCells::FinestSide, set.Coarse);

    RandomStream random(11);
    for (int i = 0; i < 20000; ++i) {
        const std::size_t disc = random.Next() % set.R.size();
        const double r = set.R[disc] * std::sqrt(random.Uniform());
        const double angle = 2.0 * std::numbers::pi * random.Uniform();
        ASSERT_TRUE(
            cells.Holds(set.X[disc] + r * std::cos(angle), set.Y[disc] + r * std::sin(angle)));
        double px, py;
        cells.PointAt(random.Uniform(), random.Uniform(), random.Uniform(), px, py);
        ASSERT_TRUE(cells.Holds(px, py));
    }
    EXPECT_FALSE(cells.Holds(-1e12, 0.0));
}

INSTANTIATE_TEST_SUITE_P(
    Discs, ShadowCellsOf,
    testing::Values(
        DiscSet{"OneDisc", {0.3}, {-0.2}, {3.5}}, DiscSet{"SmallerThanACell", {0.3}, {0.2}, {0.2}},
        DiscSet{"ApartWithAGap", {-8.0, 8.0}, {0.0, 0.5}, {3.0, 2.0}},
        DiscSet{"Overlapping", {0.0, 1.5, 3.0, 1.5}, {0.0, 2.0, 0.0, -1.0}, {3.5, 2.9, 3.5, 2.9}},
        DiscSet{"WithACaptureDiscBeyondThem", {-1.0, 1.2}, {0.5, -0.4}, {3.1, 2.6}, 9.5},
        DiscSet{"OnlyACaptureDisc", {}, {}, {}, 4.0},
        // A box of 10^10 cells, two dozen of them covered.
        DiscSet{"FarApart", {-5e4, 5e4}, {-3e4, 2e4}, {2.0, 1.5}},
        // A capture disc of a charge beyond any chemistry: coarser cells.
        DiscSet{"HugeCaptureDisc", {-1.0, 1.2}, {0.5, -0.4}, {3.1, 2.6}, 1e6, true},
        DiscSet{"HugeDiscsFarApart", {-1e9, 1e9}, {0.0, 0.0}, {5e3, 5e3}, 0.0, true}),
    [](const testing::TestParamInfo<DiscSet>& info) { return info.param.Name; });

}  // namespace
}  // namespace kestrane
