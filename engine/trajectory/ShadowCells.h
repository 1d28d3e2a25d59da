#pragma once
// The shadow of a molecule's discs as the square cells it touches: a region that holds every
// disc, whose area is a count and whose points are drawn evenly at no more cost than the cell's
// lookup. The trajectory method draws its impact points over it, and exact hard-sphere scattering
// its rays, so that neither wastes paths on the empty space between far-apart atoms.
//
// The memory follows what is covered, not the box that holds it: a box of few cells is a dense
// map, a sparse one (atoms far apart) a sorted list of its covered cells. However far apart or
// large the discs, the cells are at most MostCells, coarser than FinestSide where need be.

#include <cstdint>
#include <span>
#include <vector>

namespace kestrane {

class ShadowCells {
  public:
    // Cells of this side, angstrom, unless the discs need more than MostCells of them: fine enough
    // to follow the discs' outline within a cell's width, coarse enough that covering a thousand
    // discs costs less than one trajectory.
    static constexpr double FinestSide = 1.0;
    static constexpr std::size_t MostCells = std::size_t{1} << 21;

    // Covers the discs (x[i], y[i]) of radius radius[i], and the disc of radius centreRadius
    // about the origin if it is above 0: every cell that meets one of them. Throws
    // std::invalid_argument for a disc that is not finite.
    void Cover(std::span<const double> x, std::span<const double> y, std::span<const double> radius,
               double centreRadius = 0.0);

    // The area of the covered cells, square angstrom.
    double Area() const { return static_cast<double>(covered_.size()) * side_ * side_; }
    std::size_t Count() const { return covered_.size(); }
    double Side() const { return side_; }

    // The point at u, v, w in [0, 1): the covered cell by u, the place in it by v and w. With
    // them uniform, the point is uniform over the covered cells.
    void PointAt(double u, double v, double w, double& x, double& y) const;

    // Whether (x, y) lies in a covered cell.
    bool Holds(double x, double y) const;

  private:
    struct Cell {
        long long Row = 0, Column = 0;
        auto operator<=>(const Cell&) const = default;
    };

    double left_ = 0.0, bottom_ = 0.0, side_ = FinestSide;
    long long columns_ = 0, rows_ = 0;
    bool dense_ = true;
    std::vector<std::uint8_t> isCovered_;  // the dense map, row by row
    std::vector<Cell> covered_;            // the covered cells, row by row
};

}  // namespace kestrane
