/*
 * Gives the two ways of measuring a projected area one interface. MakeAreaMeasure picks the class
 * once; each Area call then passes the discs' spans to a grid counter or to the disc union. Those
 * workers are members kept between calls, so an object must not be shared by threads.
 */
#include "engine/AreaMeasures.h"

#include <vector>

#include "engine/DiscUnionArea.h"
#include "engine/GridMeasurement.h"

namespace kestrane {
namespace {

class GridAreaMeasure final : public AreaMeasure {
  public:
    explicit GridAreaMeasure(const ProjectionGrid& grid)
        : samples_(SampleCoordinates(grid.FrameWidth, grid.GridStep)), cellArea_(grid.CellArea) {}

    double Area(const ProjectedDiscs& discs) override {
        return sums_.SumOf(cellArea_,
                           meter_.CountCovered(discs.X, discs.Y, discs.RadiusSq, samples_));
    }

  private:
    std::vector<double> samples_;
    double cellArea_;
    ProjectedAreaMeter meter_;
    CellAreaSums sums_;
};

class ExactAreaMeasure final : public AreaMeasure {
  public:
    double Area(const ProjectedDiscs& discs) override {
        return union_.Area(discs.X, discs.Y, discs.Radius);
    }

  private:
    DiscUnionArea union_;
};

}  // namespace

std::string_view AreaKindName(AreaKind kind) {
    return kind == AreaKind::Grid ? "grid" : "exact";
}

// Any kind but Grid falls through to the exact measure, as in AreaKindName, so a third kind needs
// a branch in both.
std::unique_ptr<AreaMeasure> MakeAreaMeasure(AreaKind kind, const ProjectionGrid& grid) {
    if (kind == AreaKind::Grid) return std::make_unique<GridAreaMeasure>(grid);
    return std::make_unique<ExactAreaMeasure>();
}

}  // namespace kestrane
