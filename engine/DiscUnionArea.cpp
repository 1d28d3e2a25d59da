#include "engine/DiscUnionArea.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kestrane {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Below these, a disc counts as a point and two centres as one: past them the end vectors of a
// covered arc would leave the range of doubles.
constexpr double kSmallestRadius = 0x1p-200;     // of the largest radius
constexpr double kConcentric = 0x1p-200;         // of the squared sum of the two radii
constexpr int kSpreadExponentAboveRadius = 500;  // keeps squared distances finite
// The end of a covered arc that the +x direction cuts, where the pseudo-angle wraps.
constexpr std::size_t kPlusX = ~std::size_t{0};

// A monotone stand-in for the angle of (x, y) != (0, 0), measured from +x: 0 at +x, 1 at +y, 2 at
// -x, 3 at -y, up to 4 just below +x. Half a turn is exactly 2. Sorting by it needs no
// trigonometry.
inline double PseudoAngle(double x, double y) {
    const double t = x / (std::fabs(x) + std::fabs(y));
    // 1 - t above the x axis, 3 + t below (and on -0, making +x 4 there), without a branch: the
    // side is a coin toss for the predictor.
    return 2.0 - std::copysign(1.0 + t, y);
}

// The bits of the 64 equal pseudo-angle bins that lie wholly within [start, end], 0 <= start,
// end <= 4; branch-free for the same reason.
inline std::uint64_t BinsWithin(double start, double end) {
    const double first = start * 16.0;
    auto low = static_cast<unsigned>(first);
    low += static_cast<double>(low) < first;  // the ceiling
    const auto high = static_cast<unsigned>(end * 16.0);
    const std::uint64_t below = high >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << high) - 1;
    const std::uint64_t fromLow = low >= 64 ? 0 : ~std::uint64_t{0} << low;
    return below & fromLow;
}

// The bits of the bins that [start, end] meets, its ends included.
inline std::uint64_t BinsTouched(double start, double end) {
    const double first = start * 16.0;
    auto low = static_cast<unsigned>(first);
    low -= (low > 0) & (static_cast<double>(low) == first);  // the bin below an edge meets it too
    const auto high = std::min(static_cast<unsigned>(end * 16.0), 63u);
    return (~std::uint64_t{0} << low) & (~std::uint64_t{0} >> (63 - high));
}

// The bin of a pseudo-angle in [0, 4].
inline std::size_t BinOf(double pseudoAngle) {
    return std::min(static_cast<std::size_t>(pseudoAngle * 16.0), std::size_t{63});
}

inline std::size_t CellOf(double value, double origin, double cell, std::size_t count) {
    // value >= origin; huge spreads are capped by the caller's choice of cell, rounding here.
    const double index = (value - origin) / cell;
    return std::min(static_cast<std::size_t>(std::min(index, static_cast<double>(count - 1))),
                    count - 1);
}

}  // namespace

double DiscUnionArea::Area(std::span<const double> x, std::span<const double> y,
                           std::span<const double> radius) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::size_t n = std::min({x.size(), y.size(), radius.size()});
    const auto counts = [&](std::size_t i) {
        // !(r > 0) also drops a NaN radius.
        return !std::isnan(x[i]) && !std::isnan(y[i]) && radius[i] > 0.0;
    };

    double minX = inf, maxX = -inf, minY = inf, maxY = -inf, maxR = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!counts(i)) continue;
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || radius[i] == inf) return inf;
        minX = std::min(minX, x[i]);
        maxX = std::max(maxX, x[i]);
        minY = std::min(minY, y[i]);
        maxY = std::max(maxY, y[i]);
        maxR = std::max(maxR, radius[i]);
    }
    if (maxR == 0.0) return 0.0;

    // Centred on the bounding box to avoid cancellation in the boundary integral, and scaled by a
    // power of two (exact) so that the largest radius is about 1: squares neither overflow nor
    // underflow whatever the units. Halves first, so that the sums cannot overflow.
    const double originX = minX / 2 + maxX / 2, originY = minY / 2 + maxY / 2;
    const double spread = std::max(maxX / 2 - minX / 2, maxY / 2 - minY / 2);
    int exponent = std::ilogb(maxR);
    if (spread > 0.0)
        exponent = std::max(exponent, std::ilogb(spread) - kSpreadExponentAboveRadius);
    // Two factors, since 2^-exponent alone may not be a double for subnormal radii.
    const double scaleHigh = std::ldexp(1.0, -exponent / 2);
    const double scaleLow = std::ldexp(1.0, -exponent - (-exponent / 2));

    discs_.clear();
    double left = inf, right = -inf, bottom = inf, top = -inf, largest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!counts(i)) continue;
        const Disc disc{(x[i] - originX) * scaleHigh * scaleLow,
                        (y[i] - originY) * scaleHigh * scaleLow, radius[i] * scaleHigh * scaleLow,
                        i};
        if (!(disc.R >= kSmallestRadius)) continue;
        discs_.push_back(disc);
        left = std::min(left, disc.X);
        right = std::max(right, disc.X);
        bottom = std::min(bottom, disc.Y);
        top = std::max(top, disc.Y);
        largest = std::max(largest, disc.R);
    }
    if (discs_.empty()) return 0.0;

    // Cells of the largest radius: discs that touch are at most two cells apart, and the 5 x 5
    // cells about a disc hold fewer that do not than 3 x 3 cells of the diameter would. Sparse
    // inputs get wider cells, at most about three per disc.
    const auto count = static_cast<double>(discs_.size());
    const double width = right - left, height = top - bottom;
    const double cell =
        std::max({largest, width / count, height / count, std::sqrt(width * height / count)});
    reach_ = cell >= 2.0 * largest ? 1 : 2;
    left_ = left;
    bottom_ = bottom;
    cellSize_ = cell;
    columns_ = static_cast<std::size_t>(width / cell) + 1;
    rows_ = static_cast<std::size_t>(height / cell) + 1;
    SortIntoCells();
    // Room for the discs near one circle and their covered arcs (two for one that wraps).
    if (near_.size() < discs_.size()) {
        near_.resize(discs_.size());
        far_.resize(discs_.size());
        covers_.resize(2 * discs_.size());
        ordered_.resize(2 * discs_.size());
    }

    double total = 0.0;
    for (std::size_t i = 0; i < sorted_.size(); ++i) total += CircleIntegral(i);
    // Rounding may leave a hair below zero when everything cancels.
    return std::ldexp(0.5 * std::max(total, 0.0), 2 * exponent);
}

void DiscUnionArea::SortIntoCells() {
    // A counting sort, stable, so that the order of the sum depends on the input alone.
    cellStart_.assign(columns_ * rows_ + 1, 0);
    cellOf_.resize(discs_.size());
    for (std::size_t i = 0; i < discs_.size(); ++i) {
        const std::size_t cell = CellOf(discs_[i].Y, bottom_, cellSize_, rows_) * columns_ +
                                 CellOf(discs_[i].X, left_, cellSize_, columns_);
        cellOf_[i] = cell;
        ++cellStart_[cell + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    sorted_.resize(discs_.size());
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < discs_.size(); ++i) sorted_[cellFill_[cellOf_[i]]++] = discs_[i];
}

double DiscUnionArea::CircleIntegral(std::size_t i) {
    const Disc a = sorted_[i];
    const std::size_t column = CellOf(a.X, left_, cellSize_, columns_);
    const std::size_t row = CellOf(a.Y, bottom_, cellSize_, rows_);

    // The discs whose circles may cross a's, those nearer than 0.4 of the sum of the radii apart:
    // each covers over a third of a's circle (equal radii), and most circles are covered all
    // round by a few of them. Sorted into the two lists without branching on the tests, which no
    // predictor would guess.
    std::size_t nearCount = 0, farCount = 0;
    const Disc* const discs = sorted_.data();
    std::size_t* const nearList = near_.data();
    std::size_t* const farList = far_.data();
    const auto gather = [&](std::size_t r, std::size_t fromColumn, std::size_t toColumn) {
        const std::size_t last = cellStart_[r * columns_ + toColumn + 1];
        for (std::size_t j = cellStart_[r * columns_ + fromColumn]; j < last; ++j) {
            const double dx = discs[j].X - a.X, dy = discs[j].Y - a.Y;
            const double d2 = dx * dx + dy * dy;
            const double sumR = a.R + discs[j].R;
            const double sumR2 = sumR * sumR;
            nearList[nearCount] = farList[farCount] = j;
            // Touching from outside covers nothing. This test is symmetric in a and b to the
            // bit, as are the ones below, so a pair is judged alike from either side.
            const bool touches = (d2 < sumR2) & (j != i);
            const bool near = d2 < 0.16 * sumR2;
            nearCount += touches & near;
            farCount += touches & !near;
        }
    };
    // Near discs all lie in the 3 x 3 cells about a's (a cell is at least the largest radius);
    // the rest of the block is searched only when they leave part of the circle free.
    const std::size_t innerFirstColumn = column > 0 ? column - 1 : 0;
    const std::size_t innerLastColumn = std::min(column + 1, columns_ - 1);
    const std::size_t innerFirstRow = row > 0 ? row - 1 : 0;
    const std::size_t innerLastRow = std::min(row + 1, rows_ - 1);
    for (std::size_t r = innerFirstRow; r <= innerLastRow; ++r)
        gather(r, innerFirstColumn, innerLastColumn);

    std::size_t coverCount = 0;
    std::uint64_t binsCovered = 0;
    const auto addCover = [&](double start, double end, std::size_t startEnd, std::size_t endEnd) {
        covers_[coverCount++] = {start, end, startEnd, endEnd};
        binsCovered |= BinsWithin(start, end);
    };

    // The ends of the arc of a inside disc j, centred on the direction to it with half-angle t
    // where cos t = along / (2 d a.R) and sin t = across / (2 d a.R). The vectors are 2 d^2 a.R
    // long: only the few that end free arcs are normalised, recomputed then.
    struct ArcEnds {
        double Sx, Sy, Ex, Ey, Along;
    };
    const auto arcEnds = [&](const Disc& b) {
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double d2 = dx * dx + dy * dy;
        const double sumR = a.R + b.R, diffR = a.R - b.R;
        const double along = d2 + diffR * sumR;
        const double across = std::sqrt((sumR * sumR - d2) * (d2 - diffR * diffR));
        return ArcEnds{dx * along + dy * across, dy * along - dx * across, dx * along - dy * across,
                       dy * along + dx * across, along};
    };

    // Records the arc of a inside disc j; true when that settles that a adds no boundary at all.
    const auto hides = [&](std::size_t j) {
        const Disc& b = discs[j];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double d2 = dx * dx + dy * dy;
        const double sumR = a.R + b.R, diffR = a.R - b.R;
        if (!(d2 - diffR * diffR > 0.0) || d2 <= kConcentric * sumR * sumR) {
            // One disc holds the other (touching from inside too). The smaller adds no boundary;
            // of identical discs only the first in the input does.
            return diffR < 0.0 || (diffR == 0.0 && b.Index < a.Index);
        }
        const ArcEnds arc = arcEnds(b);
        const double start = PseudoAngle(arc.Sx, arc.Sy), end = PseudoAngle(arc.Ex, arc.Ey);
        // Half a turn is 2 in pseudo-angle, so the sign of `along` tells a wrapped arc from one
        // whose ends rounding has swapped (an arc of about nothing or of a full turn).
        if (arc.Along >= 0.0) {
            if (end < start && start - end < 1.0) return false;
        } else if (end >= start && end - start < 1.0) {
            return true;
        }
        if (end >= start) {
            addCover(start, end, 2 * j, 2 * j + 1);
        } else {
            addCover(start, 4.0, 2 * j, kPlusX);
            addCover(0.0, end, kPlusX, 2 * j + 1);
        }
        // Covered all round (most circles inside a molecule's outline): no sort needed.
        return binsCovered == ~std::uint64_t{0};
    };
    // From both ends of the list in turn: it runs through the cells row by row, so its ends lie
    // on opposite sides of the circle, whose cover then closes sooner.
    for (std::size_t k = 0; k < nearCount; ++k)
        if (hides(nearList[k % 2 == 0 ? k / 2 : nearCount - 1 - k / 2])) return 0.0;
    if (reach_ == 2) {  // the rest of the 5 x 5 cells
        const std::size_t firstColumn = column >= 2 ? column - 2 : 0;
        const std::size_t lastColumn = std::min(column + 2, columns_ - 1);
        if (row >= 2) gather(row - 2, firstColumn, lastColumn);
        if (row + 2 < rows_) gather(row + 2, firstColumn, lastColumn);
        for (std::size_t r = innerFirstRow; r <= innerLastRow; ++r) {
            if (column >= 2) gather(r, column - 2, column - 2);
            if (column + 2 < columns_) gather(r, column + 2, column + 2);
        }
    }
    for (std::size_t k = 0; k < farCount; ++k)
        if (hides(far_[k])) return 0.0;
    if (coverCount == 0) return kTwoPi * a.R * a.R;

    // Only arcs that reach a bin not wholly covered can bound a free arc; the rest are dropped
    // before sorting. That leaves false gaps where a dropped arc was the only cover, but those lie
    // wholly in covered bins: the arc that covers the bin beside a free one reaches into it.
    const std::uint64_t openBins = ~binsCovered;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < coverCount; ++k) {
        covers_[kept] = covers_[k];
        kept += (BinsTouched(covers_[k].Start, covers_[k].End) & openBins) != 0;
    }
    // Sorted by start: by bin first, a counting sort, then the few within a bin by insertion.
    std::size_t binStart[65] = {};
    for (std::size_t k = 0; k < kept; ++k) ++binStart[BinOf(covers_[k].Start) + 1];
    for (std::size_t bin = 1; bin < 65; ++bin) binStart[bin] += binStart[bin - 1];
    for (std::size_t k = 0; k < kept; ++k)
        ordered_[binStart[BinOf(covers_[k].Start)]++] = covers_[k];
    for (std::size_t k = 1; k < kept; ++k) {
        const Cover cover = ordered_[k];
        std::size_t m = k;
        for (; m > 0 && ordered_[m - 1].Start > cover.Start; --m) ordered_[m] = ordered_[m - 1];
        ordered_[m] = cover;
    }
    double turn = 0.0, linear = 0.0;
    const auto unitVector = [&](std::size_t end, double& x, double& y) {
        if (end == kPlusX) {
            x = 1.0;
            y = 0.0;
            return;
        }
        const Disc& b = discs[end / 2];
        const ArcEnds arc = arcEnds(b);
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double length = 2.0 * (dx * dx + dy * dy) * a.R;
        x = (end % 2 == 0 ? arc.Sx : arc.Ex) / length;
        y = (end % 2 == 0 ? arc.Sy : arc.Ey) / length;
    };
    // The free arc between two ends, counterclockwise, at pseudo-angles first and last. atan2
    // gives it in (-pi, pi]; the pseudo-angle length tells an arc past half a turn from ends that
    // rounding has crossed where arcs of several circles meet in one point, and a full turn from
    // ends that coincide.
    const auto freeArc = [&](std::size_t from, std::size_t to, double first, double last) {
        if (((openBins >> BinOf(0.5 * (first + last))) & 1) == 0) return;  // a false gap
        const double pseudoLength = last - first;
        double x1, y1, x2, y2;
        unitVector(from, x1, y1);
        unitVector(to, x2, y2);
        double angle = std::atan2(x1 * y2 - y1 * x2, x1 * x2 + y1 * y2);
        if (angle < 0.0)
            angle = pseudoLength > 1.0 ? angle + kTwoPi : 0.0;
        else if (pseudoLength > 3.0 && angle < 0.5 * std::numbers::pi)
            angle += kTwoPi;
        turn += angle;
        linear += a.X * (y2 - y1) - a.Y * (x2 - x1);
    };
    double reach = 0.0;
    std::size_t reachEnd = kPlusX;
    for (std::size_t k = 0; k < kept; ++k) {
        const Cover& cover = ordered_[k];
        if (cover.Start > reach) freeArc(reachEnd, cover.StartEnd, reach, cover.Start);
        if (cover.End > reach) {
            reach = cover.End;
            reachEnd = cover.EndEnd;
        }
    }
    if (reach < 4.0) freeArc(reachEnd, kPlusX, reach, 4.0);
    // Green's theorem over the free arcs: r^2 dt + r (cx dsin t - cy dcos t), doubled.
    return a.R * a.R * turn + a.R * linear;
}

}  // namespace kestrane
