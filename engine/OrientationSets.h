#pragma once
// The orientations a cross-section is averaged over: the program's own grid of Alpha and Beta
// turns from the slider angles, and view directions spread over the sphere.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "engine/OrientationMeasurement.h"

namespace kestrane {

// The nearest whole number to the square root of the orientation count; 0 for none.
int AngleStepsFor(int orientationCount);

// Orientation `index` (from 0, Alpha-major) of the AngleSteps x AngleSteps grid: each angle
// starts at its slider and takes AngleSteps values pi/AngleSteps apart.
Orientation GridOrientation(std::size_t index, int angleSteps, int alphaDegrees, int betaDegrees);

struct Direction {
    double X = 0.0, Y = 0.0, Z = 1.0;  // a unit vector
};

// The direction a turn (Alpha, Beta) looks along, (-sin B, -sin A cos B, cos A cos B), and the turn
// that looks along a given direction.
Direction ViewDirection(Orientation orientation);
Orientation OrientationFacing(Direction direction);

// Point sets on the half sphere z >= 0 (a projected area is the same seen from either side).
// Measured on real molecules (docs/point-sets.md), the Gauss product rule reaches a precision with
// the fewest directions: about half of the Fibonacci lattice's, a fiftieth of random directions'.
enum class SpherePointSet {
    GaussProduct,  // Gauss-Legendre nodes in z times evenly spaced azimuths: a quadrature rule
    Fibonacci,     // the spherical Fibonacci lattice: equal areas, no clustering
    Random,        // independent uniformly random directions
};

std::string_view SpherePointSetName(SpherePointSet set);

struct WeightedDirection {
    Direction Toward;
    double Weight = 1.0;
};

// At least `count` directions of the set (the Gauss product rule rounds up to 4m^2 points).
// `random` is a 64-bit seed, used only by the random set.
std::vector<WeightedDirection> HemisphereDirections(SpherePointSet set, std::size_t count,
                                                    std::uint64_t random);

// The directions of HemisphereDirections(set, count, random) one after another, the same values
// in the same order, without holding them: a set of any size takes the same memory.
class HemisphereSequence {
  public:
    HemisphereSequence(SpherePointSet set, std::size_t count, std::uint64_t random);

    std::size_t Size() const { return size_; }
    // The next direction of the set; Size() of them in all.
    WeightedDirection Next();

  private:
    SpherePointSet set_;
    std::size_t size_ = 0, next_ = 0;
    double golden_ = 0.0, count_ = 0.0;  // the Fibonacci lattice
    // The Gauss rule: its points on [-1, 1], the azimuths per node, and the node in z of the
    // directions now given, with its weight.
    int rulePoints_ = 0;
    std::size_t azimuths_ = 1;
    double node_ = 0.0, weight_ = 0.0;
    std::mt19937_64 random_;
};

// A proper rotation as a matrix, applied to directions.
struct Rotation {
    double M[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Direction Apply(Direction d) const;
};

// A rotation drawn uniformly from all rotations, the same for the same seed on every machine.
Rotation RandomRotation(std::uint64_t seed);

// A well-mixed 64-bit value of a seed and a stream number (SplitMix64), for independent streams.
std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t stream);

// Two unit vectors that complete `direction` to a right-handed orthonormal basis.
void PlaneBasis(Direction direction, Direction& first, Direction& second);

}  // namespace kestrane
