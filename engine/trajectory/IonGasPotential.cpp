#include "engine/trajectory/IonGasPotential.h"

#include <cmath>
#include <cstddef>

namespace kestrane {

// Built for AVX2 with FMA as well as for the baseline; the machine picks at load time.
[[gnu::target_clones("arch=x86-64-v3", "default")]]
PotentialAt EvaluatePotential(const IonGasPotential& ion, double x, double y, double z) {
    const std::size_t count = ion.X.size();
    const double* ax = ion.X.data();
    const double* ay = ion.Y.data();
    const double* az = ion.Z.data();
    const double* fourEpsilon = ion.FourEpsilon.data();
    const double* sigma6 = ion.Sigma6.data();
    const double* charge = ion.Charge.data();
    // The pair terms, and the ion's field E with its gradient J (symmetric, six entries).
    double pair = 0.0, px = 0.0, py = 0.0, pz = 0.0;
    double ex = 0.0, ey = 0.0, ez = 0.0;
    double jxx = 0.0, jxy = 0.0, jxz = 0.0, jyy = 0.0, jyz = 0.0, jzz = 0.0;
#pragma omp simd reduction(+ : pair, px, py, pz, ex, ey, ez, jxx, jxy, jxz, jyy, jyz, jzz)
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = x - ax[i], dy = y - ay[i], dz = z - az[i];
        const double r2 = dx * dx + dy * dy + dz * dz;
        const double inv2 = 1.0 / r2;
        const double inv6 = inv2 * inv2 * inv2;
        const double s6 = sigma6[i] * inv6;
        pair += fourEpsilon[i] * (s6 * s6 - s6);
        // -dU/dr / r of 4 eps (s^12 - s^6)
        const double radial = fourEpsilon[i] * (12.0 * s6 * s6 - 6.0 * s6) * inv2;
        px += radial * dx;
        py += radial * dy;
        pz += radial * dz;
        const double inv1 = std::sqrt(inv2);
        const double q3 = charge[i] * inv2 * inv1;  // q / r^3
        const double q5 = 3.0 * q3 * inv2;         // 3 q / r^5
        ex += q3 * dx;
        ey += q3 * dy;
        ez += q3 * dz;
        jxx += q3 - q5 * dx * dx;
        jyy += q3 - q5 * dy * dy;
        jzz += q3 - q5 * dz * dz;
        jxy -= q5 * dx * dy;
        jxz -= q5 * dx * dz;
        jyz -= q5 * dy * dz;
    }
    const double c = ion.HalfPolarizability;
    PotentialAt at;
    at.Energy = pair - c * (ex * ex + ey * ey + ez * ez);
    // U = -c |E|^2, so F = -grad U = 2c J E.
    at.Fx = px + 2.0 * c * (jxx * ex + jxy * ey + jxz * ez);
    at.Fy = py + 2.0 * c * (jxy * ex + jyy * ey + jyz * ez);
    at.Fz = pz + 2.0 * c * (jxz * ex + jyz * ey + jzz * ez);
    return at;
}

}  // namespace kestrane
