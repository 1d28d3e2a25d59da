#include "engine/AtomRotation.h"

#include <cmath>
#include <cstddef>

namespace kestrane {
namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;

struct Turned {
    double Across, Depth;  // the turned coordinate in the plane and the turned depth
};

// Turns (depth, across) by angle about the origin through the polar form.
Turned TurnPair(double depth, double across, double angle) {
    const long double d = depth, a = across;
    const double r = static_cast<double>(std::sqrt(a * a + d * d));
    const double phi = PolarAngle(depth, across);
    const long double turned = static_cast<long double>(angle) + phi;
    return {static_cast<double>(r * std::sin(turned)), static_cast<double>(r * std::cos(turned))};
}

}  // namespace

double PolarAngle(double z, double y) {
    if (z == 0.0) {
        const long double sign = y < 0.0 ? -1.0L : (y > 0.0 ? 1.0L : 0.0L);
        return static_cast<double>(sign * Pi / 2);
    }
    const long double ratio = static_cast<long double>(y) / z;
    if (z > 0.0) return static_cast<double>(std::atan(ratio));
    return static_cast<double>(std::atan(ratio) + Pi);
}

double OrientationAngle(int sliderDegrees, int index, int angleSteps) {
    return static_cast<double>(static_cast<long double>(sliderDegrees) * 2 * Pi / 360 +
                               static_cast<long double>(index) * Pi / angleSteps);
}

void TurnAtoms(std::span<const double> x, std::span<const double> y, std::span<const double> z,
               double alpha, double beta, TurnedAtoms& out) {
    const std::size_t count = x.size();
    out.X.resize(count);
    out.Y.resize(count);
    out.Z.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Turned first = TurnPair(z[i], y[i], alpha);
        const Turned second = TurnPair(first.Depth, x[i], beta);
        out.Y[i] = first.Across;
        out.X[i] = second.Across;
        out.Z[i] = second.Depth;
    }
}

}  // namespace kestrane
