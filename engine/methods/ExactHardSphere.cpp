// Exact hard-sphere scattering: gas particles come in along +Z, reflect off the atoms' collision
// spheres as off mirrors, as often as they meet one, and carry away the momentum 1 - cos(chi). The
// orientation's figure is that mean over the impact points of the cells that hold the molecule's
// shadow, times their area. The points are a Fibonacci lattice laid along the cells, shifted at
// random per orientation, which covers them far more evenly than independent points; no ray is
// spent on the empty space between atoms far apart.

#include "engine/Methods.h"
#include "engine/trajectory/MirrorPaths.h"

namespace kestrane {

namespace {

// The Fibonacci lattice of 89 points with generator 55.
constexpr FibonacciLattice Lattice{HardSphereRaysPerRotation, 55};
static_assert(HardSphereRaysPerRotation == 89);

class ExactHardSphere final : public OrientationMethod {
  public:
    explicit ExactHardSphere(const MethodSetup& setup) : radius_(setup.Atoms.Radius) {}

    double Measure(const TurnedView& view, RandomStream& random, const std::stop_token&) override {
        if (radius_.empty()) return 0.0;
        const double shiftX = random.Uniform(), shiftY = random.Uniform();
        shadow_.Cover(view.X, view.Y, radius_);
        const LatticeTransfer transfer =
            TransferOverShadow(view, radius_, shadow_, Lattice, shiftX, shiftY);
        tally_.Trajectories += Lattice.Points;
        tally_.Failed += transfer.Incomplete;
        return transfer.CrossSection;
    }

    ScatteringTally Tally() const override { return tally_; }

  private:
    std::span<const double> radius_;
    ShadowCells shadow_;
    ScatteringTally tally_;
};

}  // namespace

std::unique_ptr<OrientationMethod> MakeExactHardSphere(const MethodSetup& setup) {
    return std::make_unique<ExactHardSphere>(setup);
}

}  // namespace kestrane
