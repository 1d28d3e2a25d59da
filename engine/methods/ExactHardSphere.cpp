// Exact hard-sphere scattering: gas particles come in along +Z, reflect specularly off the atoms'
// collision spheres as often as they meet one, and carry away the momentum 1 - cos(chi). The
// orientation's figure is that mean over the impact points of the rectangle that holds the
// molecule's shadow, times its area. The points are a Fibonacci lattice, shifted at random per
// orientation, which covers the rectangle far more evenly than independent points.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Methods.h"

namespace kestrane {

namespace {

// The Fibonacci lattice of 89 points with generator 55.
constexpr int LatticePoints = HardSphereRaysPerRotation;
static_assert(LatticePoints == 89);
constexpr int LatticeGenerator = 55;
// A path that has met this many spheres is counted as failed; real molecules need a handful.
constexpr int MostReflections = 100;

class ExactHardSphere final : public OrientationMethod {
  public:
    explicit ExactHardSphere(const MethodSetup& setup) : radius_(setup.Atoms.Radius) {}

    double Measure(const TurnedView& view, RandomStream& random, const std::stop_token&) override {
        const std::size_t count = radius_.size();
        if (count == 0) return 0.0;
        double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
        for (std::size_t i = 0; i < count; ++i) {
            minX = std::min(minX, view.X[i] - radius_[i]);
            maxX = std::max(maxX, view.X[i] + radius_[i]);
            minY = std::min(minY, view.Y[i] - radius_[i]);
            maxY = std::max(maxY, view.Y[i] + radius_[i]);
        }
        const double width = maxX - minX, height = maxY - minY;
        const double shiftX = random.Uniform(), shiftY = random.Uniform();
        double transfer = 0.0;
        for (int k = 0; k < LatticePoints; ++k) {
            double u = static_cast<double>(k) / LatticePoints + shiftX;
            double v = static_cast<double>((k * LatticeGenerator) % LatticePoints) / LatticePoints +
                       shiftY;
            u -= std::floor(u);
            v -= std::floor(v);
            transfer += 1.0 - Scatter(view, minX + u * width, minY + v * height);
        }
        return width * height * transfer / LatticePoints;
    }

    ScatteringTally Tally() const override { return tally_; }

  private:
    // The cosine of the deflection of a particle that comes in along +Z at (x, y).
    double Scatter(const TurnedView& view, double x, double y) {
        ++tally_.Trajectories;
        double px = x, py = y, pz = -INFINITY;
        double dx = 0.0, dy = 0.0, dz = 1.0;
        std::size_t last = radius_.size();  // the sphere just left, which it cannot meet at once
        for (int reflection = 0; reflection <= MostReflections; ++reflection) {
            // The first sphere along the path: p + t d meets sphere i where t is the smaller
            // root of t^2 + 2 t (d.w) + |w|^2 - R^2 = 0, w = p - c.
            double nearest = std::numeric_limits<double>::infinity();
            std::size_t hit = radius_.size();
            for (std::size_t i = 0; i < radius_.size(); ++i) {
                if (i == last) continue;
                double t;
                if (std::isinf(pz)) {
                    // The incoming path along +Z: only its distance from the centre matters.
                    const double ax = x - view.X[i], ay = y - view.Y[i];
                    const double lateral = radius_[i] * radius_[i] - ax * ax - ay * ay;
                    if (lateral <= 0.0) continue;
                    t = view.Z[i] - std::sqrt(lateral);
                } else {
                    const double wx = px - view.X[i], wy = py - view.Y[i], wz = pz - view.Z[i];
                    const double along = dx * wx + dy * wy + dz * wz;
                    if (along >= 0.0) continue;  // moving away from its centre
                    const double disc =
                        along * along - (wx * wx + wy * wy + wz * wz - radius_[i] * radius_[i]);
                    if (disc <= 0.0) continue;
                    t = -along - std::sqrt(disc);
                    if (t <= 0.0) continue;
                }
                if (t < nearest) {
                    nearest = t;
                    hit = i;
                }
            }
            if (hit == radius_.size()) return dz;
            if (std::isinf(pz)) {
                pz = nearest;
            } else {
                px += nearest * dx;
                py += nearest * dy;
                pz += nearest * dz;
            }
            // Specular reflection about the normal at the point met.
            const double nx = (px - view.X[hit]) / radius_[hit];
            const double ny = (py - view.Y[hit]) / radius_[hit];
            const double nz = (pz - view.Z[hit]) / radius_[hit];
            const double dn = dx * nx + dy * ny + dz * nz;
            dx -= 2.0 * dn * nx;
            dy -= 2.0 * dn * ny;
            dz -= 2.0 * dn * nz;
            last = hit;
        }
        ++tally_.Failed;
        return dz;
    }

    std::span<const double> radius_;
    ScatteringTally tally_;
};

}  // namespace

std::unique_ptr<OrientationMethod> MakeExactHardSphere(const MethodSetup& setup) {
    return std::make_unique<ExactHardSphere>(setup);
}

}  // namespace kestrane
