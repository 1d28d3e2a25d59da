#pragma once
// The square projection frame and its grid of sample points, as one scan fixes them at its start.

#include <cstdint>
#include <span>
#include <vector>

#include "model/MoleculeState.h"

namespace kestrane {

struct ProjectionGrid {
    double FrameWidth = 0.0;  // angstrom
    double GridStep = 0.0;    // FrameWidth / GridSteps
    double CellArea = 0.0;    // FrameWidth^2 / (GridSteps * GridSteps)
};

// 10 * AtomCount^0.4, widened to twice the farthest far edge of a collision disc from the origin
// (finite values only) so that no orientation turns a disc out of the frame. NaN for no atoms.
double ProjectionFrameWidth(const MoleculeState& state);

ProjectionGrid MakeProjectionGrid(double frameWidth, int gridSteps);

// The sample coordinates of one axis: from -FrameWidth/2 by repeated addition of GridStep while
// below FrameWidth/2. Both axes use the same values. Stops early if a step no longer advances.
std::vector<double> SampleCoordinates(double frameWidth, double gridStep);

// CellArea added count times by repeated addition, remembered between calls.
class CellAreaSums {
  public:
    double SumOf(double cellArea, std::int64_t count);

  private:
    std::vector<double> sums_;
    std::uint64_t areaBits_ = 0;
};

}  // namespace kestrane
