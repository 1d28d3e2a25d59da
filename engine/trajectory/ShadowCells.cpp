/*
 * Lays a square grid over the box around a set of discs and keeps the cells the discs reach into.
 * Cover must run first: it fits the box, doubles the cell side until the count is bounded, chooses
 * a dense map or a sparse list, and marks cells disc by disc. Either way covered_ ends up in
 * row-major order without repeats, which the area, the drawing of points and the sparse lookup all
 * rely on. PointAt and Holds then only read that state, in the caller's coordinates.
 */
#include "engine/trajectory/ShadowCells.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestrane {

namespace {

// A box of at most this many cells, and not many more than its discs can touch, is held as a
// dense map (a byte each, cleared and read whole at every cover); beyond it, the covered cells
// alone.
constexpr double DenseCells = 1 << 22;
constexpr double DenseOverTouched = 4.0;
// Cell indices stay exact in a double and far from the range of long long.
constexpr double WidestSpan = 0x1p40;

}  // namespace

void ShadowCells::Cover(std::span<const double> x, std::span<const double> y,
                        std::span<const double> radius, double centreRadius) {
    const std::size_t count = radius.size();
    covered_.clear();
    isCovered_.clear();
    columns_ = rows_ = 0;
    side_ = FinestSide;
    dense_ = true;
    const bool centre = centreRadius > 0.0;
    // With nothing to cover, the state just reset stands: no cells, zero area, and Holds refuses
    // every point because columns_ and rows_ are 0.
    if (count == 0 && !centre) return;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (std::size_t i = 0; i < count; ++i) {
        minX = std::min(minX, x[i] - radius[i]);
        maxX = std::max(maxX, x[i] + radius[i]);
        minY = std::min(minY, y[i] - radius[i]);
        maxY = std::max(maxY, y[i] + radius[i]);
    }
    if (centre) {
        minX = std::min(minX, -centreRadius);
        maxX = std::max(maxX, centreRadius);
        minY = std::min(minY, -centreRadius);
        maxY = std::max(maxY, centreRadius);
    }
    if (!std::isfinite(maxX - minX) || !std::isfinite(maxY - minY))
        throw std::invalid_argument("the shadow's discs are not finite");

    // The cells each disc's square can touch bound the cells covered; coarser cells where they
    // would be too many.
    const auto mostTouched = [&](double side) {
        double cells = 0.0;
        for (std::size_t i = 0; i <= count; ++i) {
            if (i == count && !centre) break;
            // An interval of length 2r overlaps at most 2r / side + 2 cells, however it lies on
            // the grid: radius 1.5 at side 1 gives 5 across, so 25 cells. Overlapping discs are
            // counted separately, so the sum also bounds the sparse list before its repeats are
            // removed.
            const double across = 2.0 * (i < count ? radius[i] : centreRadius) / side + 2.0;
            cells += across * across;
        }
        return cells;
    };
    const double span = std::max(maxX - minX, maxY - minY);
    double touched = mostTouched(side_);
    while (touched > static_cast<double>(MostCells) || span / side_ > WidestSpan) {
        side_ *= 2.0;
        touched = mostTouched(side_);
    }

    left_ = minX;
    bottom_ = minY;
    // The extra cell gives the far edge an index of its own when the width is an exact multiple of
    // the side.
    columns_ = static_cast<long long>(std::floor((maxX - minX) / side_)) + 1;
    rows_ = static_cast<long long>(std::floor((maxY - minY) / side_)) + 1;
    const double boxCells = static_cast<double>(columns_) * static_cast<double>(rows_);
    // Two discs of radius 1 set 1000 apart along x give 1003 by 3 cells, 3009, against 32 touched;
    // that exceeds 4 times 32, so they go to the sparse list.
    dense_ = boxCells <= DenseCells && boxCells <= DenseOverTouched * touched;
    if (dense_) isCovered_.assign(static_cast<std::size_t>(columns_ * rows_), 0);
    for (std::size_t i = 0; i <= count; ++i) {
        if (i == count && !centre) break;
        const double cx = (i < count ? x[i] : 0.0) - left_, cy = (i < count ? y[i] : 0.0) - bottom_;
        const double r = i < count ? radius[i] : centreRadius;
        const long long firstColumn =
            std::max(0LL, static_cast<long long>(std::floor((cx - r) / side_)));
        const long long lastColumn =
            std::min(columns_ - 1, static_cast<long long>(std::floor((cx + r) / side_)));
        const long long firstRow =
            std::max(0LL, static_cast<long long>(std::floor((cy - r) / side_)));
        const long long lastRow =
            std::min(rows_ - 1, static_cast<long long>(std::floor((cy + r) / side_)));
        for (long long row = firstRow; row <= lastRow; ++row) {
            // The cell's nearest point to the centre, row by row and column by column.
            const double low = static_cast<double>(row) * side_;
            const double dy = std::max({low - cy, 0.0, cy - (low + side_)});
            for (long long column = firstColumn; column <= lastColumn; ++column) {
                const double start = static_cast<double>(column) * side_;
                const double dx = std::max({start - cx, 0.0, cx - (start + side_)});
                // Strictly less, so a cell that only meets the rim is left out and a disc of zero
                // radius covers nothing.
                if (!(dx * dx + dy * dy < r * r)) continue;
                if (dense_)
                    isCovered_[static_cast<std::size_t>(row * columns_ + column)] = 1;
                else
                    covered_.push_back({row, column});
            }
        }
    }
    if (dense_) {
        for (long long cell = 0; cell < columns_ * rows_; ++cell)
            if (isCovered_[static_cast<std::size_t>(cell)])
                covered_.push_back({cell / columns_, cell % columns_});
    } else {
        // Overlapping discs push the same cell more than once; a repeat would inflate the area and
        // be drawn too often.
        std::sort(covered_.begin(), covered_.end());
        covered_.erase(std::unique(covered_.begin(), covered_.end()), covered_.end());
    }
}

void ShadowCells::PointAt(double u, double v, double w, double& x, double& y) const {
    // Needs at least one covered cell, since size() - 1 wraps on an empty list. With 4 cells, u =
    // 0.6 picks index 2; the min guards against a product that rounds up to the size.
    const std::size_t pick = std::min(
        covered_.size() - 1, static_cast<std::size_t>(u * static_cast<double>(covered_.size())));
    const Cell& cell = covered_[pick];
    x = left_ + (static_cast<double>(cell.Column) + v) * side_;
    y = bottom_ + (static_cast<double>(cell.Row) + w) * side_;
}

bool ShadowCells::Holds(double x, double y) const {
    const double column = std::floor((x - left_) / side_);
    const double row = std::floor((y - bottom_) / side_);
    // Compared as doubles before the casts, so a far-off or NaN point is refused without an
    // out-of-range conversion.
    if (!(column >= 0.0 && row >= 0.0 && column < static_cast<double>(columns_) &&
          row < static_cast<double>(rows_)))
        return false;
    const Cell cell{static_cast<long long>(row), static_cast<long long>(column)};
    if (dense_) return isCovered_[static_cast<std::size_t>(cell.Row * columns_ + cell.Column)] != 0;
    return std::binary_search(covered_.begin(), covered_.end(), cell);
}

}  // namespace kestrane
