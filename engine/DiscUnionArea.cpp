#include "engine/DiscUnionArea.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kestrane {

double DiscUnionArea::Area(std::span<const double> x, std::span<const double> y,
                           std::span<const double> radius) {
    constexpr double Pi = std::numbers::pi;
    const std::size_t n = std::min({x.size(), y.size(), radius.size()});
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double ri = radius[i];
        if (!(ri > 0.0) || std::isnan(x[i]) || std::isnan(y[i])) continue;
        if (std::isinf(ri) || std::isinf(x[i]) || std::isinf(y[i]))
            return std::numeric_limits<double>::infinity();
        intervals_.clear();
        bool hidden = false;
        for (std::size_t j = 0; j < n && !hidden; ++j) {
            const double rj = radius[j];
            if (j == i || !(rj > 0.0) || std::isnan(x[j]) || std::isnan(y[j])) continue;
            const double dx = x[j] - x[i], dy = y[j] - y[i];
            const double d = std::hypot(dx, dy);
            if (d >= ri + rj) continue;
            if (d + ri <= rj) {
                if (d == 0 && ri == rj && j > i) continue;  // identical: the first one counts
                hidden = true;
                continue;
            }
            if (d + rj <= ri) continue;
            const double centre = std::atan2(dy, dx);
            const double half =
                std::acos(std::clamp((ri * ri + d * d - rj * rj) / (2 * ri * d), -1.0, 1.0));
            double a = centre - half, b = centre + half;
            if (a < -Pi) {
                intervals_.push_back({a + 2 * Pi, Pi});
                a = -Pi;
            }
            if (b > Pi) {
                intervals_.push_back({-Pi, b - 2 * Pi});
                b = Pi;
            }
            intervals_.push_back({a, b});
        }
        if (hidden) continue;
        std::sort(intervals_.begin(), intervals_.end());
        double from = -Pi;
        const auto arc = [&](double t1, double t2) {
            if (t2 <= t1) return;
            total += ri * ri * (t2 - t1) + x[i] * ri * (std::sin(t2) - std::sin(t1)) -
                     y[i] * ri * (std::cos(t2) - std::cos(t1));
        };
        for (const auto& [a, b] : intervals_) {
            arc(from, a);
            from = std::max(from, b);
        }
        arc(from, Pi);
    }
    return total / 2;
}

}  // namespace kestrane
