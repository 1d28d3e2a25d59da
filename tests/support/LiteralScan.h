#pragma once
// The grid measurement exactly as written: every sample point against every atom in index order,
// the area added once per covered point. The reference for the fast measurement in tests and
// benchmarks; far too slow for anything else.

#include <cstddef>
#include <span>

namespace kestrane::literal {

inline double OrientationSigma(std::span<const double> rotatedX, std::span<const double> rotatedY,
                               std::span<const double> collisionRadiusSq, std::size_t atomCount,
                               double frameWidth, double gridStep, double cellArea) {
    double sigma = 0.0;
    const long double half = static_cast<long double>(frameWidth) / 2;
    double u = static_cast<double>(-static_cast<long double>(frameWidth) / 2);
    while (half > u) {
        double v = static_cast<double>(-static_cast<long double>(frameWidth) / 2);
        while (half > v) {
            for (std::size_t i = 0; i < atomCount; ++i) {
                const long double du = static_cast<long double>(u) - rotatedY[i];
                const long double dv = static_cast<long double>(v) - rotatedX[i];
                if (du * du + dv * dv <= static_cast<long double>(collisionRadiusSq[i])) {
                    sigma = static_cast<double>(static_cast<long double>(sigma) + cellArea);
                    break;
                }
            }
            v = static_cast<double>(static_cast<long double>(v) + gridStep);
        }
        u = static_cast<double>(static_cast<long double>(u) + gridStep);
    }
    return sigma;
}

}  // namespace kestrane::literal
