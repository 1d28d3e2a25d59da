// The projection approximation without a grid: the exact area of the union of the discs, from
// their uncovered arcs.

#include "engine/DiscUnionArea.h"
#include "engine/Methods.h"

namespace kestrane {

namespace {

class ProjectionExactArea final : public OrientationMethod {
  public:
    explicit ProjectionExactArea(const MethodSetup& setup) : radius_(setup.Atoms.Radius) {}

    double Measure(const TurnedView& view, RandomStream&, const std::stop_token&) override {
        return union_.Area(view.X, view.Y, radius_);
    }

  private:
    std::span<const double> radius_;
    DiscUnionArea union_;
};

}  // namespace

std::unique_ptr<OrientationMethod> MakeProjectionExactArea(const MethodSetup& setup) {
    return std::make_unique<ProjectionExactArea>(setup);
}

}  // namespace kestrane
