#include "engine/GridMeasurement.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kestrane {

// The sample coordinates with what it takes to guess an index from a value. Guesses are only
// starting points: every run is settled by the exact hit test, which is monotone along an axis
// (rounding is monotone), so the covered points of a row form one contiguous run.
struct ProjectedAreaMeter::Axis {
    std::span<const double> Samples;
    double Origin = 0.0;
    double PerStep = 0.0;  // 1 / mean spacing

    std::size_t Guess(double value) const {
        const double guess = (value - Origin) * PerStep;
        if (!(guess > 0.0)) return 0;
        if (guess >= static_cast<double>(Samples.size())) return Samples.size();
        return static_cast<std::size_t>(guess);
    }

    // The first index whose coordinate is >= value (Samples.size() when none).
    std::size_t LowerBound(double value) const {
        std::size_t index = Guess(value);
        while (index > 0 && Samples[index - 1] >= value) --index;
        while (index < Samples.size() && Samples[index] < value) ++index;
        return index;
    }

    // The first index whose coordinate is > value (Samples.size() when none).
    std::size_t UpperBound(double value) const {
        std::size_t index = Guess(value);
        while (index > 0 && Samples[index - 1] > value) --index;
        while (index < Samples.size() && Samples[index] <= value) ++index;
        return index;
    }

    // The run of indices where covered() holds; covered() is smallest at centre and about
    // centre +- halfWidth (halfWidth >= 0) is where it stops holding. False when the run is empty.
    template <typename Covered>
    bool Run(double centre, double halfWidth, Covered covered, std::size_t& first,
             std::size_t& last) const {
        const std::size_t count = Samples.size();
        const std::size_t low = LowerBound(centre - halfWidth);
        const std::size_t end = UpperBound(centre + halfWidth);
        if (low < end) {
            // Both ends in and both neighbours out settle the run at once.
            if (covered(low) && covered(end - 1) && (low == 0 || !covered(low - 1)) &&
                (end == count || !covered(end))) {
                first = low;
                last = end - 1;
                return true;
            }
        } else if ((low == count || !covered(low)) && (low == 0 || !covered(low - 1))) {
            // No sample within the guess: the two around the centre, where the test is
            // smallest, are both out, so every one is.
            return false;
        }
        return Search(LowerBound(centre), centre, halfWidth, covered, first, last);
    }

    // The same, walking from a guess to the exact ends.
    template <typename Covered>
    bool Search(std::size_t centreBound, double centre, double halfWidth, Covered covered,
                std::size_t& first, std::size_t& last) const {
        const std::size_t count = Samples.size();
        std::size_t middle;
        if (centreBound < count && covered(centreBound))
            middle = centreBound;
        else if (centreBound > 0 && covered(centreBound - 1))
            middle = centreBound - 1;
        else
            return false;

        first = std::min(LowerBound(centre - halfWidth), middle);
        if (covered(first)) {
            while (first > 0 && covered(first - 1)) --first;
        } else {
            while (!covered(first)) ++first;
        }
        const std::size_t upper = UpperBound(centre + halfWidth);
        last = std::max(upper > 0 ? upper - 1 : 0, middle);
        if (covered(last)) {
            while (last + 1 < count && covered(last + 1)) ++last;
        } else {
            while (!covered(last)) --last;
        }
        return true;
    }
};

std::int64_t ProjectedAreaMeter::CountCovered(std::span<const double> rotatedX,
                                              std::span<const double> rotatedY,
                                              std::span<const double> collisionRadiusSq,
                                              std::span<const double> samples) {
    const std::size_t points = samples.size();
    if (points == 0) return 0;
    // The grid is left clear by every call, so only the rows a disc touched are cleared again.
    if (bits_.size() != points * ((points + 63) / 64)) {
        words_ = (points + 63) / 64;
        bits_.assign(points * words_, 0);
    }
    firstRow_ = points;
    lastRow_ = 0;

    bool regular = std::isfinite(samples.front()) && std::isfinite(samples.back());
    for (std::size_t i = 1; regular && i < points; ++i) regular = samples[i] > samples[i - 1];
    Axis axis{samples, samples.front(), 0.0};
    if (points > 1)
        axis.PerStep = static_cast<double>(points - 1) / (samples.back() - samples.front());

    const std::size_t atoms =
        std::min({rotatedX.size(), rotatedY.size(), collisionRadiusSq.size()});
    for (std::size_t i = 0; i < atoms; ++i) {
        const double y = rotatedY[i], x = rotatedX[i], radiusSq = collisionRadiusSq[i];
        // NaN anywhere makes every test false; a negative square can never be reached.
        if (std::isnan(y) || std::isnan(x) || std::isnan(radiusSq) || radiusSq < 0.0) continue;
        if (regular && std::isfinite(y) && std::isfinite(x) && std::isfinite(radiusSq))
            CoverDisc(axis, y, x, radiusSq);
        else
            CoverPointByPoint(samples, y, x, radiusSq);
    }

    std::int64_t covered = 0;
    if (firstRow_ <= lastRow_) {
        const auto first = bits_.begin() + static_cast<std::ptrdiff_t>(firstRow_ * words_);
        const auto last = bits_.begin() + static_cast<std::ptrdiff_t>((lastRow_ + 1) * words_);
        for (auto word = first; word != last; ++word) covered += std::popcount(*word);
        std::fill(first, last, 0);
    }
    return covered;
}

inline void ProjectedAreaMeter::SetRun(std::size_t row, std::size_t first, std::size_t last) {
    std::uint64_t* const words = bits_.data() + row * words_;
    const std::size_t firstWord = first / 64, lastWord = last / 64;
    const std::uint64_t low = ~std::uint64_t{0} << (first % 64);
    const std::uint64_t high = ~std::uint64_t{0} >> (63 - last % 64);
    if (firstWord == lastWord) {
        words[firstWord] |= low & high;
        return;
    }
    words[firstWord] |= low;
    for (std::size_t w = firstWord + 1; w < lastWord; ++w) words[w] = ~std::uint64_t{0};
    words[lastWord] |= high;
}

void ProjectedAreaMeter::CoverDisc(const Axis& axis, double rotatedY, double rotatedX,
                                   double radiusSq) {
    const std::span<const double> samples = axis.Samples;
    const long double limit = radiusSq;

    // A row can hold covered points only where (u - y)^2 alone is within the limit.
    const auto rowReached = [&](std::size_t row) {
        const long double du = static_cast<long double>(samples[row]) - rotatedY;
        return du * du <= limit;
    };
    std::size_t firstRow = 0, lastRow = 0;
    if (!axis.Run(rotatedY, std::sqrt(radiusSq), rowReached, firstRow, lastRow)) return;
    // The rows to count and clear: a row of the range whose run comes out empty costs nothing.
    firstRow_ = std::min(firstRow_, firstRow);
    lastRow_ = std::max(lastRow_, lastRow);

    for (std::size_t row = firstRow; row <= lastRow; ++row) {
        const long double du = static_cast<long double>(samples[row]) - rotatedY;
        const long double duSq = du * du;
        const auto covered = [&](std::size_t column) {
            const long double dv = static_cast<long double>(samples[column]) - rotatedX;
            return duSq + dv * dv <= limit;
        };
        std::size_t first = 0, last = 0;
        const double halfWidth = std::sqrt(static_cast<double>(limit - duSq));
        if (axis.Run(rotatedX, halfWidth, covered, first, last)) SetRun(row, first, last);
    }
}

void ProjectedAreaMeter::CoverPointByPoint(std::span<const double> samples, double rotatedY,
                                           double rotatedX, double radiusSq) {
    firstRow_ = 0;
    lastRow_ = samples.size() - 1;
    for (std::size_t row = 0; row < samples.size(); ++row)
        for (std::size_t column = 0; column < samples.size(); ++column)
            if (PointCovered(samples[row], samples[column], rotatedY, rotatedX, radiusSq))
                bits_[row * words_ + column / 64] |= std::uint64_t{1} << (column % 64);
}

}  // namespace kestrane
