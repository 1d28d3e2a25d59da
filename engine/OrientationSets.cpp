/*
 * Supplies orientations in two forms: a square grid of Alpha and Beta angles starting at the
 * sliders, and directions on the half sphere from a lattice, a quadrature rule or a random
 * generator. Directions come from a sequence that carries its counter, current node and generator
 * from call to call, so they can be taken only in order; the vector form just collects that
 * sequence. Conversions between turns and directions, seeded rotations and a plane basis complete
 * the set.
 */
#include "engine/OrientationSets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/AtomRotation.h"

namespace kestrane {
namespace {

constexpr double Pi = std::numbers::pi;

// A double in [0, 1) from 53 random bits: the same on every standard library.
double Uniform(std::mt19937_64& random) {
    // 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and rounding cannot reach
    // 1.
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

Direction FromPolar(double z, double azimuth) {
    // The max keeps the root real should rounding carry z slightly past 1 in size.
    const double across = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {across * std::cos(azimuth), across * std::sin(azimuth), z};
}

// Node i (from 0, nodes in decreasing order) of Gauss-Legendre quadrature with n points on
// [-1, 1] and its weight, by Newton's method from the Chebyshev guess, for i below (n + 1) / 2:
// the rest mirror these. Each node is found on its own, so a rule of any size takes no memory.
void GaussLegendreNode(int n, int i, double& node, double& weight) {
    // For n = 2 and i = 0 the guess is cos(0.3 pi) = 0.588, and the iteration settles at 0.57735
    // with weight 1.
    double x = std::cos(Pi * (i + 0.75) / (n + 0.5));
    double derivative = 1.0;
    for (int iteration = 0; iteration < 100; ++iteration) {
        double p0 = 1.0, p1 = x;
        // The recurrence leaves the Legendre polynomial of degree n in p1 and that of degree n - 1
        // in p0; the derivative follows from both.
        for (int k = 2; k <= n; ++k) {
            const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
            p0 = p1;
            p1 = p2;
        }
        if (n == 1) p0 = 1.0;
        derivative = n * (x * p1 - p0) / (x * x - 1.0);
        const double step = p1 / derivative;
        x -= step;
        // Rounding may keep the step above this bound, in which case the limit of 100 iterations
        // ends the loop.
        if (std::fabs(step) < 1e-16) break;
    }
    node = x;
    weight = 2.0 / ((1.0 - x * x) * derivative * derivative);
}

}  // namespace

int AngleStepsFor(int orientationCount) {
    if (orientationCount <= 0) return 0;
    // 12 orientations give 3.46, so 3 steps; 13 give 3.61, so 4.
    return static_cast<int>(std::nearbyint(std::sqrt(static_cast<long double>(orientationCount))));
}

// Needs angleSteps above 0, as it divides by it. With 3 steps, index 7 is Alpha value 2 and Beta
// value 1, both from 0, the order in which ScanOrientations runs.
Orientation GridOrientation(std::size_t index, int angleSteps, int alphaDegrees, int betaDegrees) {
    const auto steps = static_cast<std::size_t>(angleSteps);
    return {OrientationAngle(alphaDegrees, static_cast<int>(index / steps), angleSteps),
            OrientationAngle(betaDegrees, static_cast<int>(index % steps), angleSteps)};
}

Direction ViewDirection(Orientation orientation) {
    const double sa = std::sin(orientation.Alpha), ca = std::cos(orientation.Alpha);
    const double sb = std::sin(orientation.Beta), cb = std::cos(orientation.Beta);
    return {-sb, -sa * cb, ca * cb};
}

Orientation OrientationFacing(Direction direction) {
    // Beta comes out within a quarter turn of 0, where cos B is not negative and so cancels out of
    // the atan2. A turn with a larger Beta returns as another pair facing the same way. The clamp
    // prevents a NaN from an X just past 1.
    return {std::atan2(-direction.Y, direction.Z), std::asin(std::clamp(-direction.X, -1.0, 1.0))};
}

std::string_view SpherePointSetName(SpherePointSet set) {
    switch (set) {
        case SpherePointSet::Fibonacci:
            return "fibonacci";
        case SpherePointSet::GaussProduct:
            return "gauss";
        case SpherePointSet::Random:
            return "random";
    }
    return "";
}

std::vector<WeightedDirection> HemisphereDirections(SpherePointSet set, std::size_t count,
                                                    std::uint64_t random) {
    HemisphereSequence sequence(set, count, random);
    std::vector<WeightedDirection> directions;
    directions.reserve(sequence.Size());
    for (std::size_t i = 0; i < sequence.Size(); ++i) directions.push_back(sequence.Next());
    return directions;
}

HemisphereSequence::HemisphereSequence(SpherePointSet set, std::size_t count, std::uint64_t random)
    : set_(set) {
    // A count of 0 is served as 1, which keeps the division by count_ defined.
    count = std::max<std::size_t>(count, 1);
    size_ = count;
    switch (set) {
        case SpherePointSet::Fibonacci:
            golden_ = Pi * (3.0 - std::sqrt(5.0));
            count_ = static_cast<double>(count);
            break;
        case SpherePointSet::GaussProduct: {
            // m nodes in z > 0 (half of a 2m-point rule) times 4m azimuths: exact for spherical
            // harmonics up to degree 4m - 1.
            const int m = std::max(1, static_cast<int>(std::ceil(std::sqrt(count / 4.0))));
            // A count of 100 gives m = 5 and exactly 100 directions; 101 gives m = 6 and 144.
            rulePoints_ = 2 * m;
            azimuths_ = static_cast<std::size_t>(4 * m);
            size_ = static_cast<std::size_t>(m) * azimuths_;
            break;
        }
        case SpherePointSet::Random:
            random_.seed(random);
            break;
    }
}

// There is no end check: past Size(), the lattice and the Gauss rule move on to negative z.
WeightedDirection HemisphereSequence::Next() {
    const std::size_t i = next_++;
    switch (set_) {
        case SpherePointSet::Fibonacci: {
            const double turn = std::fmod(golden_ * static_cast<double>(i), 2.0 * Pi);
            // z is the middle of slice i of count equal slices, which have equal areas on the
            // sphere: 0.875, 0.625, 0.375, 0.125 for four.
            return {FromPolar(1.0 - (static_cast<double>(i) + 0.5) / count_, turn)};
        }
        case SpherePointSet::GaussProduct: {
            // Node-major: every azimuth of the first node, then of the next.
            const int azimuths = static_cast<int>(azimuths_);
            const auto l = static_cast<int>(i % azimuths_);
            // The node is solved once, at its first azimuth, and reused for the rest.
            if (l == 0)
                GaussLegendreNode(rulePoints_, static_cast<int>(i / azimuths_), node_, weight_);
            // The weights of the whole set add up to 4m rather than Size(), so an average must
            // divide by their sum.
            return {FromPolar(node_, 2.0 * Pi * (l + 0.5) / azimuths), weight_};
        }
        case SpherePointSet::Random: {
            // Drawn in its own statement so that z always takes the first random number; argument
            // evaluation order is unspecified.
            const double z = Uniform(random_);
            return {FromPolar(z, 2.0 * Pi * Uniform(random_))};
        }
    }
    return {};
}

Direction Rotation::Apply(Direction d) const {
    return {M[0][0] * d.X + M[0][1] * d.Y + M[0][2] * d.Z,
            M[1][0] * d.X + M[1][1] * d.Y + M[1][2] * d.Z,
            M[2][0] * d.X + M[2][1] * d.Y + M[2][2] * d.Z};
}

Rotation RandomRotation(std::uint64_t seed) {
    // Shoemake's uniform random unit quaternion.
    std::mt19937_64 engine(seed);
    const double u1 = Uniform(engine), u2 = Uniform(engine), u3 = Uniform(engine);
    // The squares of a and b add up to 1, giving the unit quaternion that the matrix below
    // requires.
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    const double x = a * std::sin(2 * Pi * u2), y = a * std::cos(2 * Pi * u2);
    const double z = b * std::sin(2 * Pi * u3), w = b * std::cos(2 * Pi * u3);
    Rotation r;
    r.M[0][0] = 1 - 2 * (y * y + z * z);
    r.M[0][1] = 2 * (x * y - z * w);
    r.M[0][2] = 2 * (x * z + y * w);
    r.M[1][0] = 2 * (x * y + z * w);
    r.M[1][1] = 1 - 2 * (x * x + z * z);
    r.M[1][2] = 2 * (y * z - x * w);
    r.M[2][0] = 2 * (x * z - y * w);
    r.M[2][1] = 2 * (y * z + x * w);
    r.M[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t stream) {
    // The + 1 keeps seed 0 with stream 0 from mixing to 0. For one seed, different streams give
    // different values, as each step is reversible modulo 2^64.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (stream + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void PlaneBasis(Direction n, Direction& first, Direction& second) {
    // Duff et al., "Building an orthonormal basis, revisited" (2017): no branch near the poles.
    const double sign = std::copysign(1.0, n.Z);
    // Sharing the sign of n.Z keeps the divisor at least 1 in size. For n = (0, 0, -1), a is 0.5
    // and the basis is (1, 0, 0) and (0, -1, 0).
    const double a = -1.0 / (sign + n.Z);
    const double b = n.X * n.Y * a;
    first = {1.0 + sign * n.X * n.X * a, sign * b, -sign * n.X};
    second = {b, sign + n.Y * n.Y * a, -n.Y};
}

}  // namespace kestrane
