// The projection approximation as the program has always measured it: the grid points of the frame
// that the discs cover, times the cell area.

#include <vector>

#include "engine/GridMeasurement.h"
#include "engine/Methods.h"

namespace kestrane {

namespace {

class ProjectionGridCount final : public OrientationMethod {
  public:
    explicit ProjectionGridCount(const MethodSetup& setup)
        : samples_(SampleCoordinates(setup.Grid.FrameWidth, setup.Grid.GridStep)),
          cellArea_(setup.Grid.CellArea),
          radiusSq_(setup.Atoms.RadiusSq) {}

    double Measure(const TurnedView& view, RandomStream&, const std::stop_token&) override {
        return sums_.SumOf(cellArea_, meter_.CountCovered(view.X, view.Y, radiusSq_, samples_));
    }

  private:
    std::vector<double> samples_;
    double cellArea_;
    std::span<const double> radiusSq_;
    ProjectedAreaMeter meter_;
    CellAreaSums sums_;
};

}  // namespace

std::unique_ptr<OrientationMethod> MakeProjectionGridCount(const MethodSetup& setup) {
    return std::make_unique<ProjectionGridCount>(setup);
}

}  // namespace kestrane
