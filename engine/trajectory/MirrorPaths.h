#pragma once
// Gas particles that reflect off hard spheres as off mirrors: the paths of exact hard-sphere
// scattering, and the cheap hard-sphere twin of each trajectory that the trajectory method
// subtracts to cut its variance.

#include <span>

#include "engine/Methods.h"
#include "engine/trajectory/ShadowCells.h"

namespace kestrane {

struct MirrorPath {
    double CosDeflection = 1.0;
    bool Completed = true;  // false: still reflecting after MostReflections
};

// A path that has met this many spheres is left there; real molecules need a handful.
inline constexpr int MostReflections = 100;

// The path of a particle that comes in along +Z at (x, y) and reflects off the spheres of these
// radii about the view's atoms as often as it meets one.
MirrorPath ReflectThrough(const TurnedView& view, std::span<const double> radius, double x,
                          double y);

// A Fibonacci lattice: Points points, the k-th at (k / Points, k Generator mod Points / Points),
// which covers the unit square far more evenly than independent points.
struct FibonacciLattice {
    int Points = 89;
    int Generator = 55;
};

struct LatticeTransfer {
    double CrossSection = 0.0;  // square angstrom
    int Incomplete = 0;         // paths left after MostReflections
};

// The momentum-transfer cross-section of the spheres in this view: the area of the covered cells
// of their shadow (which must hold every sphere's disc) times the mean of 1 - cos(chi) over the
// lattice laid along the cells in their order, shifted by (shiftX, shiftY), each in [0, 1). With
// the shift drawn at random, an unbiased estimate. No ray is spent on the space between atoms far
// apart, so every sphere is met however sparse the molecule.
LatticeTransfer TransferOverShadow(const TurnedView& view, std::span<const double> radius,
                                   const ShadowCells& shadow, FibonacciLattice lattice,
                                   double shiftX, double shiftY);

}  // namespace kestrane
