#include "engine/trajectory/ShadowCells.h"

#include <algorithm>
#include <cmath>

namespace kestrane {

void ShadowCells::Cover(std::span<const double> x, std::span<const double> y,
                        std::span<const double> radius, double centreRadius) {
    const std::size_t count = radius.size();
    covered_.clear();
    columns_ = rows_ = 0;
    if (count == 0 && !(centreRadius > 0.0)) return;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (std::size_t i = 0; i < count; ++i) {
        minX = std::min(minX, x[i] - radius[i]);
        maxX = std::max(maxX, x[i] + radius[i]);
        minY = std::min(minY, y[i] - radius[i]);
        maxY = std::max(maxY, y[i] + radius[i]);
    }
    if (centreRadius > 0.0) {
        minX = std::min(minX, -centreRadius);
        maxX = std::max(maxX, centreRadius);
        minY = std::min(minY, -centreRadius);
        maxY = std::max(maxY, centreRadius);
    }
    left_ = minX;
    bottom_ = minY;
    columns_ = static_cast<long>(std::floor((maxX - minX) / CellSide)) + 1;
    rows_ = static_cast<long>(std::floor((maxY - minY) / CellSide)) + 1;
    isCovered_.assign(static_cast<std::size_t>(columns_ * rows_), 0);
    for (std::size_t i = 0; i <= count; ++i) {
        if (i == count && !(centreRadius > 0.0)) break;
        const double cx = (i < count ? x[i] : 0.0) - left_, cy = (i < count ? y[i] : 0.0) - bottom_;
        const double r = i < count ? radius[i] : centreRadius;
        const long firstColumn = std::max(0L, static_cast<long>(std::floor((cx - r) / CellSide)));
        const long lastColumn =
            std::min(columns_ - 1, static_cast<long>(std::floor((cx + r) / CellSide)));
        const long firstRow = std::max(0L, static_cast<long>(std::floor((cy - r) / CellSide)));
        const long lastRow = std::min(rows_ - 1, static_cast<long>(std::floor((cy + r) / CellSide)));
        for (long row = firstRow; row <= lastRow; ++row) {
            // The cell's nearest point to the centre, row by row and column by column.
            const double low = row * CellSide;
            const double dy = std::max({low - cy, 0.0, cy - (low + CellSide)});
            for (long column = firstColumn; column <= lastColumn; ++column) {
                const double start = column * CellSide;
                const double dx = std::max({start - cx, 0.0, cx - (start + CellSide)});
                if (dx * dx + dy * dy < r * r)
                    isCovered_[static_cast<std::size_t>(row * columns_ + column)] = 1;
            }
        }
    }
    for (long cell = 0; cell < columns_ * rows_; ++cell)
        if (isCovered_[static_cast<std::size_t>(cell)]) covered_.push_back(cell);
}

void ShadowCells::PointAt(double u, double v, double w, double& x, double& y) const {
    const std::size_t pick = std::min(covered_.size() - 1,
                                      static_cast<std::size_t>(u * static_cast<double>(covered_.size())));
    const long cell = covered_[pick];
    x = left_ + (static_cast<double>(cell % columns_) + v) * CellSide;
    y = bottom_ + (static_cast<double>(cell / columns_) + w) * CellSide;
}

bool ShadowCells::Holds(double x, double y) const {
    const double column = std::floor((x - left_) / CellSide);
    const double row = std::floor((y - bottom_) / CellSide);
    if (!(column >= 0.0 && row >= 0.0 && column < static_cast<double>(columns_) &&
          row < static_cast<double>(rows_)))
        return false;
    return isCovered_[static_cast<std::size_t>(static_cast<long>(row) * columns_ +
                                               static_cast<long>(column))] != 0;
}

}  // namespace kestrane
