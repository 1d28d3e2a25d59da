#pragma once
// The exact projected area of one orientation: the area of the union of the collision discs,
// from each circle's arcs that no other disc covers, integrated by Green's theorem. The other area
// measure beside the grid count of GridMeasurement.h; it has no grid, so no sampling error.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrane {

// Reusable workspace, one per thread; Area() allocates nothing once it has grown.
class DiscUnionArea {
  public:
    // The area covered by at least one disc (x[i], y[i]) of radius radius[i], i below the shortest
    // span's size. A disc with a NaN value covers nothing; then a radius of 0 or less covers
    // nothing, wherever its centre; any other infinite value or radius makes the area +inf.
    // Finite inputs give a finite area or +inf (overflow), never NaN. The same inputs give the
    // same bits; the order of the discs changes the area only by rounding.
    //
    // The absolute error is a few ulps of (spread of the centres) * radius per boundary arc.
    // Discs more than 2^200 times smaller than the largest count as points, and so do discs more
    // than about 2^700 times smaller than the spread of the centres.
    double Area(std::span<const double> x, std::span<const double> y,
                std::span<const double> radius);

  private:
    struct Disc {
        double X, Y, R;     // relative to the local origin, in the local scale
        std::size_t Index;  // the position in the input, to break ties between identical discs
    };
    // One covered stretch of a circle, as pseudo-angles in [0, 4] from the +x direction. Its ends
    // are 2 j and 2 j + 1 for the start and end of its arc in sorted_[j], or +x where it wraps.
    struct Cover {
        double Start, End;
        std::size_t StartEnd, EndEnd;
    };

    void SortIntoCells();
    // Twice the area that circle i adds to the boundary integral (0 when it has no free arc).
    double CircleIntegral(std::size_t i);

    std::vector<Disc> discs_;             // the discs that count, in input order
    std::vector<Disc> sorted_;            // the same, cell by cell
    std::vector<std::size_t> cellStart_;  // sorted_ index of each cell's first disc, and the end
    std::vector<std::size_t> cellOf_, cellFill_;
    std::vector<std::size_t> near_, far_;  // sorted_ indices of discs that may cross a circle
    std::vector<Cover> covers_, ordered_;
    std::size_t columns_ = 0, rows_ = 0, reach_ = 1;  // reach_: the cells either side to search
    double cellSize_ = 0.0, left_ = 0.0, bottom_ = 0.0;
};

}  // namespace kestrane
