#pragma once
// The shadow of a molecule's discs as the square cells it touches: a region that holds every
// disc, whose area is a count and whose points are drawn evenly at no more cost than the cell's
// lookup. The trajectory method draws its impact points over it.

#include <cstdint>
#include <span>
#include <vector>

namespace kestrane {

class ShadowCells {
  public:
    // Cells of this side, angstrom: fine enough to follow the discs' outline within a cell's
    // width, coarse enough that covering a thousand discs costs less than one trajectory.
    static constexpr double CellSide = 1.0;

    // Covers the discs (x[i], y[i]) of radius radius[i], and the disc of radius centreRadius
    // about the origin if it is above 0: every cell that meets one of them.
    void Cover(std::span<const double> x, std::span<const double> y,
               std::span<const double> radius, double centreRadius = 0.0);

    // The area of the covered cells, square angstrom.
    double Area() const { return static_cast<double>(covered_.size()) * CellSide * CellSide; }

    // The point at u, v, w in [0, 1): the covered cell by u, the place in it by v and w. With
    // them uniform, the point is uniform over the covered cells.
    void PointAt(double u, double v, double w, double& x, double& y) const;

    // Whether (x, y) lies in a covered cell.
    bool Holds(double x, double y) const;

  private:
    double left_ = 0.0, bottom_ = 0.0;
    long columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> isCovered_;  // row by row
    std::vector<long> covered_;            // the covered cells' indices, in order
};

}  // namespace kestrane
