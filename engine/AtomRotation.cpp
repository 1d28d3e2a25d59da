/*
 * Turns atoms by two successive rotations, each done by adding an angle to the polar form of a
 * coordinate pair. TurnAtoms does the whole work for one orientation and keeps nothing.
 * AtomTurner::Turn does the same arithmetic in stages and stores each stage, so that a call redoes
 * only what its changed inputs touch. Both rely on the same two helpers and round to double at the
 * same points, which is what keeps their results equal bit for bit.
 */
#include "engine/AtomRotation.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace kestrane {
namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;

struct Polar {
    double Radius, Angle;
};

struct Turned {
    double Across, Depth;  // the turned coordinate in the plane and the turned depth
};

// The polar form of (depth, across).
Polar PolarForm(double depth, double across) {
    // Widened before squaring, so the rounding to double happens once, on the finished radius.
    const long double d = depth, a = across;
    return {static_cast<double>(std::sqrt(a * a + d * d)), PolarAngle(depth, across)};
}

// Turns a pair given by its polar form by angle about the origin. Optimised builds fuse the sine
// and cosine into one sincosl, which gives the bits of sinl and cosl apart on every argument tried.
Turned TurnPolar(Polar polar, double angle) {
    const long double turned = static_cast<long double>(angle) + polar.Angle;
    // Angle 0 lies along the depth axis, hence the sine for the coordinate across and the cosine
    // for the depth.
    return {static_cast<double>(polar.Radius * std::sin(turned)),
            static_cast<double>(polar.Radius * std::cos(turned))};
}

}  // namespace

double PolarAngle(double z, double y) {
    if (z == 0.0) {
        // The origin, with y = 0 or -0, gets angle 0.
        const long double sign = y < 0.0 ? -1.0L : (y > 0.0 ? 1.0L : 0.0L);
        return static_cast<double>(sign * Pi / 2);
    }
    const long double ratio = static_cast<long double>(y) / z;
    if (z > 0.0) return static_cast<double>(std::atan(ratio));
    // The result lies between pi/2 and 3pi/2, unlike atan2's: z = -1, y = -1 gives pi/4 + pi =
    // 5pi/4, where atan2 gives -3pi/4.
    return static_cast<double>(std::atan(ratio) + Pi);
}

double OrientationAngle(int sliderDegrees, int index, int angleSteps) {
    // For a slider at 90, index 3 of 6 steps: pi/2 + 3pi/6 = pi. Indices 0 to angleSteps - 1 span
    // half a turn.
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
        const Turned first = TurnPolar(PolarForm(z[i], y[i]), alpha);
        // The second turn starts from the depth left by the first, so the two cannot be swapped.
        const Turned second = TurnPolar(PolarForm(first.Depth, x[i]), beta);
        out.Y[i] = first.Across;
        out.X[i] = second.Across;
        out.Z[i] = second.Depth;
    }
}

bool AtomTurner::SameAtoms(std::span<const double> x, std::span<const double> y,
                           std::span<const double> z) const {
    // By bits: -0 and 0, or two NaNs, may turn differently.
    if (x.size() != x_.size()) return false;
    // Keeps memcmp from being handed the null pointers that empty storage may have.
    if (x_.empty()) return true;
    const std::size_t bytes = x_.size() * sizeof(double);
    return std::memcmp(x.data(), x_.data(), bytes) == 0 &&
           std::memcmp(y.data(), y_.data(), bytes) == 0 &&
           std::memcmp(z.data(), z_.data(), bytes) == 0;
}

void AtomTurner::Turn(std::span<const double> x, std::span<const double> y,
                      std::span<const double> z, double alpha, double beta, TurnedAtoms& out) {
    const std::size_t count = x.size();
    // y and z must hold at least count values; cutting them to count lets SameAtoms and the copies
    // use one length.
    y = y.first(count);
    z = z.first(count);
    if (!SameAtoms(x, y, z)) {
        x_.assign(x.begin(), x.end());
        y_.assign(y.begin(), y.end());
        z_.assign(z.begin(), z.end());
        radius_.resize(count);
        angle_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Polar polar = PolarForm(z[i], y[i]);
            radius_[i] = polar.Radius;
            angle_[i] = polar.Angle;
        }
        // The stored Alpha turn belonged to the old atoms, so it must be redone even if alpha is
        // unchanged.
        alphaTurned_ = false;
    }
    // By bits too: a -0 Alpha may turn differently from 0.
    if (!alphaTurned_ || std::bit_cast<std::uint64_t>(alpha) != alphaBits_) {
        turnedY_.resize(count);
        radius2_.resize(count);
        angle2_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Turned first = TurnPolar({radius_[i], angle_[i]}, alpha);
            const Polar second = PolarForm(first.Depth, x_[i]);
            turnedY_[i] = first.Across;
            radius2_[i] = second.Radius;
            angle2_[i] = second.Angle;
        }
        alphaBits_ = std::bit_cast<std::uint64_t>(alpha);
        alphaTurned_ = true;
    }
    out.X.resize(count);
    out.Z.resize(count);
    // Copied, not moved: the next Beta of the row needs turnedY_ again.
    out.Y.assign(turnedY_.begin(), turnedY_.end());
    // Along a row of Beta this loop is the only trigonometry left, one sine and one cosine per
    // atom.
    for (std::size_t i = 0; i < count; ++i) {
        const Turned second = TurnPolar({radius2_[i], angle2_[i]}, beta);
        out.X[i] = second.Across;
        out.Z[i] = second.Depth;
    }
}

}  // namespace kestrane
