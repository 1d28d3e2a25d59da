// The trajectory method's paths with a hard wall give exact hard-sphere scattering's figure: a
// steep exponential wall at each atom's collision radius, with no attraction and no charges, is a
// hard sphere to a gas particle, multiple reflections in the molecule's clefts included. Both are
// measured in the same turned views, so that the views' spread cancels in the difference.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stop_token>
#include <vector>

#include "engine/Methods.h"
#include "engine/trajectory/Trajectory.h"
#include "model/Gas.h"

namespace kestrane {
namespace {

// A U of six overlapping spheres (MOBCAL-like helium collision radii): particles that enter its
// cleft reflect more than once, where hard-sphere scattering departs most from the shadow.
constexpr std::array<double, 6> AtomX = {-3.4, -3.0, -1.2, 1.2, 3.0, 3.4},
                                AtomY = {3.6, 0.8, -1.2, -1.2, 0.8, 3.6},
                                AtomZ = {0.0, 0.3, -0.2, 0.2, -0.3, 0.0},
                                Radius = {2.2, 2.9, 2.4, 2.4, 2.9, 2.2};

// The wall's steepness, per angstrom: its turning point moves by ln(E_wall / E) / k with the
// collision energy, and a glancing particle feels its softness over about 1 / k.
constexpr double Steepness = 240.0;  // k R stays below 709, where exp(k R) would overflow
constexpr double Energy = 0.03;      // eV, about a thermal collision

// A random turn, uniform over the rotations (Shoemake's unit quaternion).
std::array<double, 9> RandomTurn(RandomStream& random) {
    const double u1 = random.Uniform(), u2 = 2 * std::numbers::pi * random.Uniform(),
                 u3 = 2 * std::numbers::pi * random.Uniform();
    const double a = std::sqrt(1 - u1) * std::sin(u2), b = std::sqrt(1 - u1) * std::cos(u2),
                 c = std::sqrt(u1) * std::sin(u3), d = std::sqrt(u1) * std::cos(u3);
    return {1 - 2 * (c * c + d * d), 2 * (b * c - a * d),     2 * (b * d + a * c),
            2 * (b * c + a * d),     1 - 2 * (b * b + d * d), 2 * (c * d - a * b),
            2 * (b * d - a * c),     2 * (c * d + a * b),     1 - 2 * (b * b + c * c)};
}

TEST(HardWallTrajectories, GiveTheExactHardSphereFigure) {
    const std::size_t count = Radius.size();
    std::vector<double> radius(Radius.begin(), Radius.end()), radiusSq, zeros(count, 0.0);
    for (const double r : radius) radiusSq.push_back(r * r);
    std::vector<double> x(count), y(count), z(count);
    const MethodAtoms atoms{radius, radiusSq, {}, {}, {}, x, y, z};
    const ProjectionGrid grid = MakeProjectionGrid(20.0, 100);
    const Gas helium = DefaultGas();
    const MethodSetup setup{atoms, grid, helium, 300.0};
    const auto hardSpheres = MakeExactHardSphere(setup);
    const auto shadow = MakeProjectionExactArea(setup);

    RandomStream random(20261218);
    const int turns = 48, raysPerTurn = 144;
    double sumDifference = 0.0, sumSquares = 0.0, sumHard = 0.0, sumShadow = 0.0;
    for (int turn = 0; turn < turns; ++turn) {
        const std::array<double, 9> m = RandomTurn(random);
        IonGasPotential wall;
        wall.Form = PairForm::Exp6;
        double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
        for (std::size_t i = 0; i < count; ++i) {
            x[i] = m[0] * AtomX[i] + m[1] * AtomY[i] + m[2] * AtomZ[i];
            y[i] = m[3] * AtomX[i] + m[4] * AtomY[i] + m[5] * AtomZ[i];
            z[i] = m[6] * AtomX[i] + m[7] * AtomY[i] + m[8] * AtomZ[i];
            minX = std::min(minX, x[i] - radius[i]);
            maxX = std::max(maxX, x[i] + radius[i]);
            minY = std::min(minY, y[i] - radius[i]);
            maxY = std::max(maxY, y[i] + radius[i]);
            // E exp(-k (r - R)): the particle turns at R head on.
            wall.Exp6Repulsion.push_back(Energy * std::exp(Steepness * radius[i]));
            wall.Exp6Steepness.push_back(Steepness);
            wall.Exp6Dispersion.push_back(0.0);
        }
        wall.X = x;
        wall.Y = y;
        wall.Z = z;
        wall.Charge = zeros;
        wall.FourEpsilon = zeros;
        wall.Sigma6 = zeros;
        const TurnedView view{x, y, z};

        // Hard spheres in this view: enough of its randomly shifted lattices that their own
        // error is small beside the paths'.
        double hard = 0.0;
        const int lattices = 16;
        for (int k = 0; k < lattices; ++k) hard += hardSpheres->Measure(view, random, {});
        hard /= lattices;

        // Paths through the wall, over a randomly shifted Fibonacci lattice of the same
        // rectangle, coming in along +Z as the hard spheres' rays do.
        TrajectoryLimits limits;
        limits.StartDistance = limits.ExitRadius = 20.0;
        limits.IonRadius = 5.0;
        limits.Tolerance = 1e-6;  // the walls are far steeper than any real potential
        const double width = maxX - minX, height = maxY - minY;
        const double shiftX = random.Uniform(), shiftY = random.Uniform();
        double transfer = 0.0;
        for (int k = 0; k < raysPerTurn; ++k) {
            double u = static_cast<double>(k) / raysPerTurn + shiftX;
            double v = static_cast<double>((k * 89) % raysPerTurn) / raysPerTurn + shiftY;
            u -= std::floor(u);
            v -= std::floor(v);
            const TrajectoryOutcome path =
                FlyPast(wall, Energy, minX + u * width, minY + v * height, limits);
            ASSERT_TRUE(path.Completed);
            EXPECT_LT(path.EnergyDrift, 1e-3);
            transfer += 1.0 - path.CosDeflection;
        }
        const double paths = width * height * transfer / raysPerTurn;

        const double difference = paths - hard;
        sumDifference += difference;
        sumSquares += difference * difference;
        sumHard += hard;
        sumShadow += shadow->Measure(view, random, {});
    }
    const double meanDifference = sumDifference / turns;
    const double standardError =
        std::sqrt((sumSquares / turns - meanDifference * meanDifference) / (turns - 1));
    const double meanHard = sumHard / turns, meanShadow = sumShadow / turns;
    // The wall's own softness is below 0.1 % at this steepness; the rest is sampling.
    EXPECT_LT(std::fabs(meanDifference), 3 * standardError + 1e-3 * meanHard)
        << "paths " << meanHard + meanDifference << ", hard spheres " << meanHard << " +- "
        << standardError;
    EXPECT_LT(standardError, 0.01 * meanHard) << "too few paths to tell";
    // The comparison can tell: hard-sphere scattering lies well above the shadow here.
    EXPECT_GT(meanHard - meanShadow, 3 * (3 * standardError + 1e-3 * meanHard))
        << "hard spheres " << meanHard << ", shadow " << meanShadow;
}

}  // namespace
}  // namespace kestrane
