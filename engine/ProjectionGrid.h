#pragma once
// The square projection frame and its grid of sample points, as one scan fixes them at its start.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "model/MoleculeState.h"

namespace kestrane {

struct ProjectionGrid {
    double FrameWidth = 0.0;  // angstrom
    double GridStep = 0.0;    // FrameWidth / GridSteps
    double CellArea = 0.0;    // FrameWidth^2 / (GridSteps * GridSteps)
};

// Where the molecule sits in the frame: the point of the file's coordinates that is turned about,
// and the side of the square frame.
struct FramePlacement {
    double CentreX = 0.0, CentreY = 0.0, CentreZ = 0.0;  // subtracted from every coordinate
    double FrameWidth = 0.0;                             // angstrom
};

// The frame of 10 * AtomCount^0.4 about the file's origin when every collision disc fits in it,
// whatever the orientation (the original figures). Otherwise the molecule is first moved so that
// the centre of the smallest box holding its discs lies at the origin, and the frame is widened
// to twice the farthest disc edge from there. Finite edges only; NaN width for no atoms.
FramePlacement PlaceInFrame(std::span<const double> x, std::span<const double> y,
                            std::span<const double> z, std::span<const double> collisionRadius);
// The same, always centred on the box of every finite disc: where the molecule sits does not
// matter, even at the end of the range of doubles.
FramePlacement CentredFrame(std::span<const double> x, std::span<const double> y,
                            std::span<const double> z, std::span<const double> collisionRadius);
FramePlacement PlaceInFrame(const MoleculeState& state);

// PlaceInFrame(state).FrameWidth.
double ProjectionFrameWidth(const MoleculeState& state);

ProjectionGrid MakeProjectionGrid(double frameWidth, int gridSteps);

// Whether a grid can measure a molecule. The test is the cell against the smallest disc's
// radius: a sample point is never farther than half a cell's diagonal (0.71 cells) from a disc's
// centre, so a disc whose radius reaches a cell is seen in every orientation; a smaller one covers
// at most about pi points, its area is off by tens of percent, or it falls between the points and
// is lost. A disc that the frame leaves out (too far out to widen the frame, see PlaceInFrame) is
// never counted at all.
struct GridFit {
    double CellWidth = 0.0;  // GridStep, angstrom
    // The smallest positive collision-disc diameter (discs cover as far as the radius' magnitude);
    // NaN when no disc has a finite positive radius.
    double SmallestDisc = std::numeric_limits<double>::quiet_NaN();
    std::int64_t DiscsOutside = 0;  // discs of finite radius left out of the frame
    bool TooCoarse = false;         // CellWidth > SmallestDisc / 2
};

// The fit of grid, placed by placement, to the discs: coordinates as in the file (the placement's
// centre is subtracted here), radii as measured.
GridFit FitOfGrid(const ProjectionGrid& grid, const FramePlacement& placement,
                  std::span<const double> x, std::span<const double> y, std::span<const double> z,
                  std::span<const double> collisionRadius);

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
