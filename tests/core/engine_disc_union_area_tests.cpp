// The exact area of a union of discs against closed forms, an independent strip integration, its
// own invariances, and the grid count that it replaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/DiscUnionArea.h"
#include "engine/GridMeasurement.h"
#include "engine/ProjectionGrid.h"

namespace kestrane {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Discs {
    std::vector<double> X, Y, R;

    void Add(double x, double y, double r) {
        X.push_back(x);
        Y.push_back(y);
        R.push_back(r);
    }
    std::size_t Size() const { return X.size(); }
};

double AreaOf(const Discs& discs) {
    DiscUnionArea area;
    return area.Area(discs.X, discs.Y, discs.R);
}

// The intersection of two discs whose circles cross, |r1 - r2| < d < r1 + r2.
double LensArea(double r1, double r2, double d) {
    const double k = std::sqrt((-d + r1 + r2) * (d + r1 - r2) * (d - r1 + r2) * (d + r1 + r2));
    return r1 * r1 * std::acos((d * d + r1 * r1 - r2 * r2) / (2 * d * r1)) +
           r2 * r2 * std::acos((d * d + r2 * r2 - r1 * r1) / (2 * d * r2)) - 0.5 * k;
}

// An independent estimate: the exact covered length of `rows` horizontal lines through the middles
// of equal strips, summed (midpoint rule). Its error comes from the square-root ends of the chords
// and shrinks as h^1.5 for strips of height h: at 200000 strips it stays within 3e-8 of the area
// for the cases below (checked against 50000 and 800000), and the tests allow 3e-7.
double StripArea(const Discs& discs, int rows) {
    double bottom = Inf, top = -Inf;
    for (std::size_t i = 0; i < discs.Size(); ++i) {
        bottom = std::min(bottom, discs.Y[i] - discs.R[i]);
        top = std::max(top, discs.Y[i] + discs.R[i]);
    }
    const double h = (top - bottom) / rows;
    std::vector<std::pair<double, double>> chords;
    double area = 0.0;
    for (int k = 0; k < rows; ++k) {
        const double y = bottom + (k + 0.5) * h;
        chords.clear();
        for (std::size_t i = 0; i < discs.Size(); ++i) {
            const double dy = y - discs.Y[i];
            const double halfSq = discs.R[i] * discs.R[i] - dy * dy;
            if (halfSq <= 0.0) continue;
            const double half = std::sqrt(halfSq);
            chords.emplace_back(discs.X[i] - half, discs.X[i] + half);
        }
        std::sort(chords.begin(), chords.end());
        double length = 0.0, reach = -Inf;
        for (const auto& [from, to] : chords) {
            if (to <= reach) continue;
            length += to - std::max(from, reach);
            reach = to;
        }
        area += length * h;
    }
    return area;
}

Discs RandomDiscs(int count, unsigned seed, double box, double rMin, double rMax) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> place(-box / 2, box / 2), size(rMin, rMax);
    Discs discs;
    for (int i = 0; i < count; ++i) {
        const double x = place(random), y = place(random);
        discs.Add(x, y, size(random));
    }
    return discs;
}

// Atoms at about a protein's density in a ball, seen along z, with the collision radii of
// hydrogen and of the heavier atoms.
Discs ProjectedMolecule(int atoms, unsigned seed) {
    std::mt19937_64 random(seed);
    const double ball = std::cbrt(3.0 * atoms / (4.0 * Pi * 0.05));
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    Discs discs;
    while (static_cast<int>(discs.Size()) < atoms) {
        const double x = unit(random), y = unit(random), z = unit(random);
        if (x * x + y * y + z * z > 1.0) continue;
        discs.Add(ball * x, ball * y, random() % 4 == 0 ? 2.2 : 2.7);
    }
    return discs;
}

// Equal discs on a square lattice whose circles pass four at a time through each square's centre.
Discs SquareLattice(int side, double spacing) {
    Discs discs;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            discs.Add(i * spacing, j * spacing, spacing / std::sqrt(2.0));
    return discs;
}

Discs Ring(int count, double ringRadius, double discRadius) {
    Discs discs;
    for (int i = 0; i < count; ++i) {
        const double t = 2 * Pi * i / count;
        discs.Add(ringRadius * std::cos(t), ringRadius * std::sin(t), discRadius);
    }
    return discs;
}

TEST(DiscUnionArea, OneDiscIsPiRSquared) {
    const double cases[][3] = {
        {0, 0, 1}, {3.5, -2, 2.7}, {1e6, -1e6, 0.5}, {0, 0, 1e-150}, {-1e-300, 1e-300, 1e100},
    };
    for (const auto& [x, y, r] : cases) {
        Discs discs;
        discs.Add(x, y, r);
        EXPECT_NEAR(AreaOf(discs), Pi * r * r, 1e-15 * Pi * r * r) << x << " " << y << " " << r;
    }
}

TEST(DiscUnionArea, TwoDiscsAtEverySeparationAndDirection) {
    struct Case {
        const char* Name;
        double R1, R2, D;
        double Expected;
    };
    const auto lensUnion = [](double r1, double r2, double d) {
        return Pi * (r1 * r1 + r2 * r2) - LensArea(r1, r2, d);
    };
    const Case cases[] = {
        {"apart", 1, 2, 4, 5 * Pi},
        {"touching outside", 1, 2, 3, 5 * Pi},
        {"nearly touching outside", 1, 2, 3 - 1e-9, lensUnion(1, 2, 3 - 1e-9)},
        {"overlapping", 1, 2, 2, lensUnion(1, 2, 2)},
        {"equal, overlapping", 1.5, 1.5, 1, lensUnion(1.5, 1.5, 1)},
        {"smaller centre inside larger", 1, 2, 1.5, lensUnion(1, 2, 1.5)},
        {"nearly touching inside", 1, 2, 1 + 1e-9, lensUnion(1, 2, 1 + 1e-9)},
        {"touching inside", 1, 2, 1, 4 * Pi},
        {"inside", 1, 2, 0.5, 4 * Pi},
        {"concentric", 1, 2, 0, 4 * Pi},
        {"identical", 1.3, 1.3, 0, Pi * 1.69},
    };
    // Every direction, the +-x axis included, where covered arcs wrap around.
    const double directions[] = {0, 0.3, Pi / 2, 2.5, Pi, -Pi / 2, -1e-17};
    for (const Case& test : cases) {
        for (const double t : directions) {
            Discs discs;
            discs.Add(0.25, -0.75, test.R1);
            discs.Add(0.25 + test.D * std::cos(t), -0.75 + test.D * std::sin(t), test.R2);
            Discs swapped;
            swapped.Add(discs.X[1], discs.Y[1], test.R2);
            swapped.Add(discs.X[0], discs.Y[0], test.R1);
            const std::string where = std::string(test.Name) + " at " + std::to_string(t);
            EXPECT_NEAR(AreaOf(discs), test.Expected, 1e-12 * test.Expected) << where;
            EXPECT_NEAR(AreaOf(swapped), test.Expected, 1e-12 * test.Expected) << where;
        }
    }
}

TEST(DiscUnionArea, DiscsThatCoverNothingAndInfiniteDiscs) {
    struct Case {
        const char* Name;
        std::vector<std::vector<double>> Discs;
        double Expected;
    };
    const Case cases[] = {
        {"no discs", {}, 0.0},
        {"zero radius", {{0, 0, 0}, {1, 0, 0}}, 0.0},
        {"negative radius", {{0, 0, -1}, {5, 5, 1}}, Pi},
        {"minus infinite radius", {{0, 0, -Inf}, {5, 5, 1}}, Pi},
        {"zero radius on a circle", {{0, 0, 1}, {1, 0, 0}}, Pi},
        {"NaN x", {{NaN, 0, 1}, {5, 5, 1}}, Pi},
        {"NaN y", {{0, NaN, 1}, {5, 5, 1}}, Pi},
        {"NaN radius", {{0, 0, NaN}, {5, 5, 1}}, Pi},
        {"NaN beside infinity", {{NaN, Inf, 1}, {5, 5, 1}}, Pi},
        {"infinite x", {{Inf, 0, 1}, {5, 5, 1}}, Inf},
        {"minus infinite y", {{0, -Inf, 1}}, Inf},
        {"infinite radius", {{0, 0, Inf}, {5, 5, 1}}, Inf},
        {"infinite centre, no radius", {{Inf, 0, 0}, {5, 5, 1}}, Pi},
        {"overflowing area", {{0, 0, 1e200}}, Inf},
    };
    for (const Case& test : cases) {
        Discs discs;
        for (const auto& disc : test.Discs) discs.Add(disc[0], disc[1], disc[2]);
        const double area = AreaOf(discs);
        if (std::isinf(test.Expected))
            EXPECT_EQ(area, test.Expected) << test.Name;
        else
            EXPECT_NEAR(area, test.Expected, 1e-15 * test.Expected) << test.Name;
    }
}

TEST(DiscUnionArea, CountsDiscsUpToTheShortestSpan) {
    const std::vector<double> x = {0, 10, 20}, y = {0, 0}, r = {1, 2, 3};
    DiscUnionArea area;
    EXPECT_NEAR(area.Area(x, y, r), 5 * Pi, 1e-14);
    EXPECT_EQ(area.Area(x, {}, r), 0.0);
}

TEST(DiscUnionArea, ManyDiscsAgreeWithStripIntegration) {
    struct Case {
        const char* Name;
        Discs Input;
    };
    Discs ringWithCentre = Ring(12, 3, 1);
    ringWithCentre.Add(0, 0, 2.5);  // its circle is all covered, yet it fills the hole
    const Case cases[] = {
        {"3 random", RandomDiscs(3, 1, 3, 0.5, 2)},
        {"5 random", RandomDiscs(5, 2, 4, 0.5, 2)},
        {"10 random", RandomDiscs(10, 3, 6, 0.3, 1.5)},
        {"50 random", RandomDiscs(50, 4, 12, 0.3, 1.5)},
        {"50 random, sparse", RandomDiscs(50, 5, 40, 0.5, 2)},
        {"ring around a hole", Ring(12, 3, 1)},
        {"ring with its hole filled", ringWithCentre},
        {"four circles through each point", SquareLattice(5, 1.5)},
        {"projected molecule of 300 atoms", ProjectedMolecule(300, 6)},
    };
    for (const Case& test : cases) {
        const double exact = AreaOf(test.Input);
        EXPECT_NEAR(exact, StripArea(test.Input, 200000), 3e-7 * exact) << test.Name;
    }
}

TEST(DiscUnionArea, CirclesThroughOnePointAgreeWithTheirNeighbours) {
    // Where several circles meet in one point, rounding may order the ends of arcs against the
    // geometry; the area must still be the limit of nearby general positions (radii 1e-9 less,
    // which changes the area by about 2e-9 of itself).
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    DiscUnionArea area;
    for (int trial = 0; trial < 3000; ++trial) {
        const double px = unit(random), py = unit(random);
        Discs meeting, nearby;
        for (int k = 0; k < 3 + trial % 3; ++k) {
            const double r = 0.5 + unit(random), t = 2 * Pi * unit(random);
            meeting.Add(px + r * std::cos(t), py + r * std::sin(t), r);
            nearby.Add(meeting.X.back(), meeting.Y.back(), r * (1 - 1e-9));
        }
        const double exact = area.Area(meeting.X, meeting.Y, meeting.R);
        ASSERT_NEAR(exact, area.Area(nearby.X, nearby.Y, nearby.R), 1e-8 * exact)
            << "trial " << trial;
    }
}

TEST(DiscUnionArea, DiscsCoveredByOthersAddNothing) {
    // A disc whose circle the others cover all round, and copies of discs: the area is that of the
    // others alone, to rounding.
    const Discs hexagon = Ring(6, 0.9, 1);
    Discs covered = hexagon;
    covered.Add(0, 0, 1);
    EXPECT_NEAR(AreaOf(covered), AreaOf(hexagon), 1e-14 * AreaOf(hexagon));

    const Discs molecule = ProjectedMolecule(200, 7);
    Discs copies = molecule;
    for (std::size_t i = 0; i < molecule.Size(); i += 3)
        copies.Add(molecule.X[i], molecule.Y[i], molecule.R[i]);
    EXPECT_NEAR(AreaOf(copies), AreaOf(molecule), 1e-13 * AreaOf(molecule));
    Discs threeTimes;
    for (int copy = 0; copy < 3; ++copy) threeTimes.Add(1, 2, 0.5);
    EXPECT_NEAR(AreaOf(threeTimes), Pi * 0.25, 1e-15);
}

TEST(DiscUnionArea, SeparateDiscsAddUpHoweverSparse) {
    // Rows, a line (no height for the cells) and a sparse lattice, touching or not.
    struct Case {
        const char* Name;
        int Columns, Rows;
        double Spacing, Radius;
    };
    const Case cases[] = {
        {"line, touching", 1000, 1, 2.0, 1.0},
        {"line, apart", 1000, 1, 2.5, 1.0},
        {"sparse lattice", 100, 100, 10.0, 1e-3},
        {"lattice, touching", 30, 30, 3.0, 1.5},
    };
    for (const Case& test : cases) {
        Discs discs;
        for (int i = 0; i < test.Columns; ++i)
            for (int j = 0; j < test.Rows; ++j)
                discs.Add(i * test.Spacing, j * test.Spacing, test.Radius);
        const double expected = test.Columns * test.Rows * Pi * test.Radius * test.Radius;
        EXPECT_NEAR(AreaOf(discs), expected, 1e-12 * expected) << test.Name;
    }
}

TEST(DiscUnionArea, InvariantUnderShiftScaleAndOrder) {
    Discs discs = ProjectedMolecule(150, 8);
    for (std::size_t i = 0; i < discs.Size(); i += 10)
        discs.Add(discs.X[i], discs.Y[i], discs.R[i]);  // ties to break
    const double area = AreaOf(discs);

    Discs shifted = discs;
    for (double& x : shifted.X) x += 1e3;
    for (double& y : shifted.Y) y -= 1e3;
    EXPECT_NEAR(AreaOf(shifted), area, 1e-12 * area);
    // Centres on a grid of 2^-30 move exactly; only a local origin keeps the far copy as precise.
    Discs exactGrid = discs, farAway = discs;
    for (std::size_t i = 0; i < discs.Size(); ++i) {
        exactGrid.X[i] = std::ldexp(std::round(std::ldexp(discs.X[i], 30)), -30);
        exactGrid.Y[i] = std::ldexp(std::round(std::ldexp(discs.Y[i], 30)), -30);
        farAway.X[i] = exactGrid.X[i] + 0x1p20;
        farAway.Y[i] = exactGrid.Y[i] - 0x1p20;
    }
    EXPECT_NEAR(AreaOf(farAway), AreaOf(exactGrid), 1e-14 * area);

    Discs shuffled;
    std::vector<std::size_t> order(discs.Size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937_64(9));
    for (const std::size_t i : order) shuffled.Add(discs.X[i], discs.Y[i], discs.R[i]);
    EXPECT_NEAR(AreaOf(shuffled), area, 1e-13 * area);

    // Far from the units of angstroms, where squares would overflow or underflow unscaled.
    for (const double scale : {0x1p-500, 1e-150, 1e150, 0x1p500}) {
        Discs scaled = discs;
        for (std::size_t i = 0; i < scaled.Size(); ++i) {
            scaled.X[i] *= scale;
            scaled.Y[i] *= scale;
            scaled.R[i] *= scale;
        }
        const double expected = area * scale * scale;
        EXPECT_NEAR(AreaOf(scaled), expected, 1e-13 * expected) << scale;
    }
}

TEST(DiscUnionArea, SameInputsGiveTheSameBitsWhateverTheWorkspaceHeld) {
    const Discs small = RandomDiscs(20, 10, 6, 0.5, 1.5);
    const Discs large = ProjectedMolecule(2000, 11);
    DiscUnionArea reused;
    const double first = reused.Area(small.X, small.Y, small.R);
    const double largeArea = reused.Area(large.X, large.Y, large.R);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(reused.Area(small.X, small.Y, small.R)),
              std::bit_cast<std::uint64_t>(first));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(AreaOf(small)), std::bit_cast<std::uint64_t>(first));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(AreaOf(large)), std::bit_cast<std::uint64_t>(largeArea));
}

TEST(DiscUnionArea, GridCountConvergesToTheExactArea) {
    // The grid count's error wanders with where the discs fall between points, so it is averaged
    // over several molecules before the step sizes are compared.
    constexpr int kMolecules = 6;
    const int steps[] = {100, 300, 1000};
    double meanError[3] = {};
    ProjectedAreaMeter meter;
    for (int m = 0; m < kMolecules; ++m) {
        const Discs discs = ProjectedMolecule(60, 20 + m);
        const double exact = AreaOf(discs);
        double farthest = 0.0;
        std::vector<double> radiusSq;
        for (std::size_t i = 0; i < discs.Size(); ++i) {
            farthest = std::max(farthest, std::hypot(discs.X[i], discs.Y[i]) + discs.R[i]);
            radiusSq.push_back(discs.R[i] * discs.R[i]);
        }
        for (int s = 0; s < 3; ++s) {
            const ProjectionGrid grid = MakeProjectionGrid(2.0 * farthest, steps[s]);
            const std::vector<double> samples = SampleCoordinates(grid.FrameWidth, grid.GridStep);
            // The meter samples along rotatedY, then rotatedX: the same discs, mirrored.
            const double counted =
                static_cast<double>(meter.CountCovered(discs.X, discs.Y, radiusSq, samples)) *
                grid.CellArea;
            const double error = std::fabs(counted - exact) / exact;
            meanError[s] += error / kMolecules;
            if (steps[s] == 1000) {
                EXPECT_LT(error, 1e-3) << "molecule " << m;
            }
        }
    }
    EXPECT_LT(meanError[1], meanError[0]);
    EXPECT_LT(meanError[2], meanError[1]);
    EXPECT_LT(meanError[2], 1e-4);
    for (int s = 0; s < 3; ++s)
        RecordProperty("MeanRelativeErrorAt" + std::to_string(steps[s]),
                       std::to_string(meanError[s]));
}

}  // namespace
}  // namespace kestrane
