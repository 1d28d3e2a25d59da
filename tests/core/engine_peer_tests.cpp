// The projected-area measurement against another program's projection approximation: MOBCAL's
// figure for naphthalene in helium (C 2.7 A, H 2.2 A: this program's radii with a gas radius of
// 1.0). MOBCAL averages over uniformly random directions, so this test does too; the scan's own
// grid of Alpha and Beta weights the directions differently and comes out lower.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/CollisionGeometry.h"
#include "engine/OrientationMeasurement.h"
#include "model/AtomStyles.h"
#include "model/ElementTable.h"

namespace kestrane {
namespace {

// "symbol x y z" lines after the two header lines of an XYZ file.
MoleculeState ReadXyz(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    MoleculeState state;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string symbol;
        double x, y, z;
        if (!(fields >> symbol >> x >> y >> z)) break;
        state.AtomicNumber.push_back(LookupElement(symbol));
        state.X.push_back(x);
        state.Y.push_back(y);
        state.Z.push_back(z);
    }
    state.AtomCount = static_cast<int>(state.X.size());
    AssignAtomStyles(state);
    return state;
}

// Directions spread evenly over the sphere (a Fibonacci lattice), as the two turn angles.
std::vector<Orientation> EvenDirections(int count) {
    std::vector<Orientation> orientations;
    const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < count; ++i) {
        const double dx = 1.0 - 2.0 * (i + 0.5) / count;
        const double across = std::sqrt(1.0 - dx * dx);
        const double dy = across * std::cos(golden * i), dz = across * std::sin(golden * i);
        // The viewing direction of (Alpha, Beta) is (-sin B, -sin A cos B, cos A cos B).
        orientations.push_back({std::atan2(-dy, dz), std::asin(-dx)});
    }
    return orientations;
}

TEST(PeerComparison, NaphthaleneMatchesMobcalsProjectionApproximation) {
    const std::string path = std::string(KESTRANE_SHARED_DATA) + "/bench/naph.xyz";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared data at " << path;
    MoleculeState state = ReadXyz(path);
    ASSERT_EQ(state.AtomCount, 18);
    PrepareAtoms(state, 1, "1.0", '.');
    ASSERT_EQ(state.CollisionRadius[0], 2.7);

    const std::vector<double> sigmas = MeasureOrientations(
        state, MakeProjectionGrid(ProjectionFrameWidth(state), 300), EvenDirections(2000), 2);
    double sum = 0.0;
    for (const double sigma : sigmas) sum += sigma;
    // MOBCAL: 64.155 A^2; grid counting and 2000 directions stay well within 0.3 %.
    EXPECT_NEAR(sum / static_cast<double>(sigmas.size()), 64.155, 0.003 * 64.155);
}

}  // namespace
}  // namespace kestrane
