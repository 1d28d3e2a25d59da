// The fast grid measurement against the literal loops: the same OrientationSigma bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "LiteralScan.h"
#include "engine/AtomRotation.h"
#include "engine/GridMeasurement.h"
#include "engine/ProjectionGrid.h"

namespace kestrane {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Holds the squared radius as given, so a case can pass a negative, -0.0 or NaN square that no
// real radius would produce. The initialisers below rely on the order Y, X, RadiusSq.
struct Disc {
    double Y, X, RadiusSq;  // Y along the first grid coordinate u, X along the second v
};

// The discs as the columns that the measurements take.
struct DiscColumns {
    std::vector<double> X, Y, RadiusSq;
};

// Keeps the discs' order, so that one index means the same atom in all three columns.
DiscColumns Columns(const std::vector<Disc>& discs) {
    DiscColumns columns;
    for (const Disc& disc : discs) {
        columns.X.push_back(disc.X);
        columns.Y.push_back(disc.Y);
        columns.RadiusSq.push_back(disc.RadiusSq);
    }
    return columns;
}

// Gets the area in two stages: the meter counts the sample points covered by at least one disc,
// then CellAreaSums turns that count into an area by repeated addition. The grid and columns are
// built just as in LiteralSigma, so a difference in the result comes from the measurement itself.
double FastSigma(const std::vector<Disc>& discs, double frameWidth, int gridSteps) {
    const ProjectionGrid grid = MakeProjectionGrid(frameWidth, gridSteps);
    const DiscColumns columns = Columns(discs);
    // One meter for every case: each measurement must leave nothing behind for the next.
    static ProjectedAreaMeter meter;
    CellAreaSums sums;
    // Takes the width and step from the grid, as the literal loops do, so that both walk the same
    // points.
    const std::vector<double> samples = SampleCoordinates(grid.FrameWidth, grid.GridStep);
    return sums.SumOf(grid.CellArea,
                      meter.CountCovered(columns.X, columns.Y, columns.RadiusSq, samples));
}

double LiteralSigma(const std::vector<Disc>& discs, double frameWidth, int gridSteps) {
    const ProjectionGrid grid = MakeProjectionGrid(frameWidth, gridSteps);
    const DiscColumns columns = Columns(discs);
    return literal::OrientationSigma(columns.X, columns.Y, columns.RadiusSq, discs.size(),
                                     grid.FrameWidth, grid.GridStep, grid.CellArea);
}

// Compares bit patterns because == would call two NaNs different and would accept 0.0 for -0.0.
// The printed values can look alike when only the last bits differ.
void ExpectSameBits(double fast, double literal, const std::string& what) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(literal))
        << what << ": fast " << fast << ", literal " << literal;
}

TEST(SampleCoordinates, HasGridStepsOrOneMorePointsAsRepeatedAdditionGives) {
    // One atom: frame 10, 100 steps give 101 points; ten atoms with 300 steps give 300.
    EXPECT_EQ(SampleCoordinates(10.0, MakeProjectionGrid(10.0, 100).GridStep).size(), 101u);
    MoleculeState ten;
    ten.AtomCount = 10;
    ten.X = ten.Y = ten.Z = ten.CollisionRadius = std::vector<double>(10, 0.0);
    const double width = ProjectionFrameWidth(ten);
    EXPECT_EQ(SampleCoordinates(width, MakeProjectionGrid(width, 300).GridStep).size(), 300u);
    // A NaN bound makes the loop's comparison false at once, so no point is produced.
    EXPECT_TRUE(SampleCoordinates(NaN, NaN).empty());
    EXPECT_TRUE(SampleCoordinates(0.0, 0.0).empty());
    EXPECT_EQ(SampleCoordinates(Inf, Inf).size(), 1u);    // -inf, then -inf + inf is NaN
    EXPECT_EQ(SampleCoordinates(10.0, -0.1).size(), 1u);  // the literal loop would never end
}

TEST(CellAreaSums, AddsTheAreaOnceForEveryCoveredPoint) {
    CellAreaSums sums;
    const double area = 0.1;
    double expected = 0.0;
    // Asks for each count in turn from the same object, so sums already built up must stay right
    // as the count grows.
    for (int count = 0; count <= 1000; ++count) {
        ASSERT_EQ(sums.SumOf(area, count), expected) << count;
        // Updated after the check, so at each count it holds exactly that many additions, rounded
        // to double every time. A product would not do: ten additions of 0.1 give
        // 0.9999999999999999, while 10 * 0.1 gives 1.0.
        expected = static_cast<double>(static_cast<long double>(expected) + area);
    }
    EXPECT_EQ(sums.SumOf(0.25, 3), 0.75);  // another area starts afresh
    EXPECT_EQ(sums.SumOf(0.1, 0), 0.0);
}

TEST(GridMeasurement, AwkwardDiscsAgreeWithTheLiteralLoops) {
    const double width = 10.0;
    const int steps = 40;
    const std::vector<double> samples =
        SampleCoordinates(width, MakeProjectionGrid(width, steps).GridStep);
    const double s3 = samples[3], s7 = samples[7], s20 = samples[20];
    // A radius that puts grid points exactly on the circle.
    const long double reach = static_cast<long double>(samples[25]) - samples[20];
    // Five grid steps, squared in long double and rounded once. A disc centred on samples[20] then
    // has samples[25] right at its edge, where a rounding slip would change whether the point
    // counts.
    const double onCircle = static_cast<double>(reach * reach);

    struct Case {
        const char* Name;
        std::vector<Disc> Discs;
    };
    // Each disc reads Y, X, squared radius. Coincident and overlapping discs must count a shared
    // point once. In "atom outside the frame" the third disc has its centre at X = 7.5 and radius
    // 3, so it still reaches in to 4.5, past the edge at 5, while the other two miss the frame.
    // The infinite, NaN and huge entries make differences or squares that are NaN or overflow a
    // double, and a negative square has no real root to use as a reach.
    const std::vector<Case> cases = {
        {"no atoms", {}},
        {"one atom at the origin", {{0.0, 0.0, 2.5 * 2.5}}},
        {"coincident atoms", {{1.0, -1.0, 4.0}, {1.0, -1.0, 4.0}, {1.0, -1.0, 1.0}}},
        {"overlapping discs", {{0.5, 0.2, 4.0}, {1.7, 1.1, 2.25}}},
        {"points exactly on the circle", {{s20, s20, onCircle}, {s7, s3, onCircle}}},
        {"zero radius on a sample point", {{s7, s3, 0.0}}},
        {"zero radius between sample points", {{0.01, 0.02, 0.0}}},
        {"negative zero radius", {{s7, s7, -0.0}}},
        {"disc touching the frame edge", {{-5.0 + 1.5, 0.0, 2.25}, {0.0, 5.0 - 1.5, 2.25}}},
        {"disc over the frame corner", {{-5.0, -5.0, 9.0}, {5.0, 5.0, 9.0}}},
        {"atom outside the frame", {{-9.0, 0.0, 1.0}, {30.0, 30.0, 4.0}, {0.0, 7.5, 9.0}}},
        {"disc larger than the frame", {{0.3, -0.2, 1e4}}},
        {"negative square", {{0.0, 0.0, -4.0}}},
        {"infinite radius", {{2.0, 1.0, Inf}, {0.0, 0.0, 1.0}}},
        {"NaN radius", {{0.0, 0.0, NaN}, {1.0, 1.0, 1.0}}},
        {"infinite coordinates", {{Inf, 0.0, 4.0}, {0.0, -Inf, 4.0}, {Inf, Inf, Inf}}},
        {"NaN coordinates", {{NaN, 0.0, 4.0}, {0.0, NaN, Inf}}},
        {"huge coordinates", {{1e300, -1e300, 4.0}, {-1e300, 0.0, 1e308}, {0.0, 0.0, 1.0}}},
        {"huge radius", {{0.0, 0.0, 1.7e308}}},
        {"tiny radius", {{s7, s3, 1e-300}, {0.0, 0.0, 4.9e-324}}},
    };
    for (const Case& test : cases)
        ExpectSameBits(FastSigma(test.Discs, width, steps), LiteralSigma(test.Discs, width, steps),
                       test.Name);
}

TEST(GridMeasurement, NonFiniteFramesAgreeWithTheLiteralLoops) {
    const std::vector<Disc> discs = {{0.0, 0.0, Inf}, {1.0, 1.0, 4.0}};
    // 1e300 is finite, but its square overflows a double. Results here may be NaN, which the
    // bitwise comparison can still match.
    for (const double width : {Inf, NaN, 0.0, -10.0, 1e300}) {
        for (const int steps : {1, 7}) {
            ExpectSameBits(FastSigma(discs, width, steps), LiteralSigma(discs, width, steps),
                           "frame " + std::to_string(width) + " steps " + std::to_string(steps));
        }
    }
}

TEST(GridMeasurement, RandomMoleculesAgreeWithTheLiteralLoops) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const std::vector<int> stepChoices = {17, 40, 64, 100, 131};
    for (int trial = 0; trial < 300; ++trial) {
        const int atoms = static_cast<int>(random() % 40);
        const int steps = stepChoices[random() % stepChoices.size()];
        // The width grows with the atom count, for example 10 * 32^0.4 = 40 for 32 atoms. No atoms
        // would give a width of zero, so an empty molecule gets one between 8 and 12 instead.
        const double width = atoms > 0 ? 10.0 * std::pow(atoms, 0.4) : 8.0 + 4.0 * unit(random);
        const double half = width / 2;
        const std::vector<double> samples =
            SampleCoordinates(width, MakeProjectionGrid(width, steps).GridStep);
        std::vector<Disc> discs;
        for (int i = 0; i < atoms; ++i) {
            // Centres range up to 1.2 half-widths from the middle, so some lie outside the frame;
            // radii run from 0.5 to 3.5. Braces evaluate left to right, which fixes the order of
            // the random draws.
            Disc disc{(unit(random) * 2.4 - 1.2) * half, (unit(random) * 2.4 - 1.2) * half,
                      std::pow(0.5 + 3.0 * unit(random), 2)};
            // Half of the eight outcomes turn the disc into an awkward case; the rest leave it as
            // drawn.
            switch (random() % 8) {
                case 0:  // copy an earlier atom
                    // The first disc has nothing to copy and keeps its random values.
                    if (!discs.empty()) disc = discs[random() % discs.size()];
                    break;
                case 1: {  // centre and edge on sample points
                    const std::size_t a = random() % samples.size(), b = random() % samples.size();
                    const std::size_t c = random() % samples.size();
                    disc.Y = samples[a];
                    disc.X = samples[b];
                    // Puts the grid point at Y = samples[c], X = samples[b] on the circle.
                    // Squaring removes the sign when c < a, and c == a gives a zero radius.
                    const long double reach = static_cast<long double>(samples[c]) - samples[a];
                    disc.RadiusSq = static_cast<double>(reach * reach);
                    break;
                }
                case 2:  // touching the frame's edge
                    disc.Y = -half + std::sqrt(disc.RadiusSq);
                    break;
                case 3:
                    // Such a disc can cover a point only if its centre falls exactly on it.
                    disc.RadiusSq = 0.0;
                    break;
                default:
                    break;
            }
            discs.push_back(disc);
        }
        ExpectSameBits(FastSigma(discs, width, steps), LiteralSigma(discs, width, steps),
                       "trial " + std::to_string(trial));
    }
}

TEST(GridMeasurement, TurnedMoleculeAgreesAtTheDefaultSteps) {
    // A compact molecule through the rotation, at the everyday 300 steps.
    std::mt19937_64 random(7);
    std::normal_distribution<double> spread(0.0, 3.0);
    const int atoms = 30;
    std::vector<double> x, y, z, radiiSq;
    for (int i = 0; i < atoms; ++i) {
        x.push_back(spread(random));
        y.push_back(spread(random));
        z.push_back(spread(random));
        // Ten of the 30 atoms get the smaller radius. The squares stay in atom order and are used
        // unchanged for every orientation, since turning moves centres but not radii.
        radiiSq.push_back(i % 3 == 0 ? 2.2 * 2.2 : 2.9 * 2.9);
    }
    // About 39, so the edge lies more than six standard deviations from the centre and the
    // molecule sits well inside the frame.
    const double width = 10.0 * std::pow(atoms, 0.4);
    const ProjectionGrid grid = MakeProjectionGrid(width, 300);
    const std::vector<double> samples = SampleCoordinates(grid.FrameWidth, grid.GridStep);
    // Shared by all three orientations, so a later one would show anything left over from an
    // earlier one.
    ProjectedAreaMeter meter;
    CellAreaSums sums;
    for (int k = 0; k < 3; ++k) {
        TurnedAtoms turned;
        // One index rises while the other falls, giving the pairs (0, 2), (1, 1) and (2, 0).
        TurnAtoms(x, y, z, OrientationAngle(0, k, 3), OrientationAngle(40, 2 - k, 3), turned);
        const double fast =
            sums.SumOf(grid.CellArea, meter.CountCovered(turned.X, turned.Y, radiiSq, samples));
        const double literal = literal::OrientationSigma(
            turned.X, turned.Y, radiiSq, atoms, grid.FrameWidth, grid.GridStep, grid.CellArea);
        ExpectSameBits(fast, literal, "orientation " + std::to_string(k));
        // Two measurements that both found nothing would also agree bit for bit; this rules that
        // out.
        EXPECT_GT(fast, 0.0);
    }
}

}  // namespace
}  // namespace kestrane
