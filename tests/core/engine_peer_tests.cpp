// The program's own grid measurement against another program's projection approximation: MOBCAL's
// figure for naphthalene in helium (C 2.7 A, H 2.2 A: this program's radii with a gas radius of
// 1.0). Turned to evenly spread directions instead of the Alpha/Beta grid, the grid count meets it;
// the Alpha/Beta grid weights the directions differently and comes out lower.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CollisionGeometry.h"
#include "engine/CrossSection.h"
#include "engine/OrientationMeasurement.h"
#include "engine/OrientationSets.h"
#include "readers/LoadGeometry.h"

namespace kestrane {
namespace {

TEST(PeerComparison, TheGridCountOverEvenDirectionsMeetsMobcalForNaphthalene) {
    MoleculeState state;
    CommitGeometry(
        state,
        ReadGeometryText(
            ReadFileText(std::string(KESTRANE_TEST_DATA) + "/../../examples/naphthalene.xyz").Text,
            GeometryFormat::Abalone));
    ASSERT_EQ(state.AtomCount, 18);
    PrepareAtoms(state, 1, "1.0", '.');
    ASSERT_EQ(state.CollisionRadius[0], 2.7);

    const MeasuredAtoms atoms = AtomsForMeasurement(state);
    const ProjectionGrid grid = MakeProjectionGrid(ProjectionFrameWidth(state), 300);
    const std::vector<double> samples = SampleCoordinates(grid.FrameWidth, grid.GridStep);
    OrientationMeter meter;
    CellAreaSums sums;
    double sum = 0.0;
    const auto directions = HemisphereDirections(SpherePointSet::Fibonacci, 1000, 0);
    for (const WeightedDirection& direction : directions)
        sum += sums.SumOf(grid.CellArea,
                          meter.CountCovered(atoms, samples, OrientationFacing(direction.Toward)));
    const double mean = sum / static_cast<double>(directions.size());
    // MOBCAL: 64.155 A^2; grid counting and 1000 directions stay well within 0.3 %.
    EXPECT_NEAR(mean, 64.155, 0.003 * 64.155);

    // The Alpha/Beta grid of 100 orientations: 59.455, 7 % lower.
    CrossSectionSettings settings;
    EXPECT_NEAR(ComputeCrossSection(CollisionAtomsOf(state), settings).Mean, 59.455, 0.0005);
}

}  // namespace
}  // namespace kestrane
