#include "engine/trajectory/IonGasPotential.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kestrane {

namespace {

// The force loops are built for AVX2 with FMA as well as for the baseline, and the machine picks at
// load time (GCC's ifunc). Sanitizer builds take the baseline only: an ifunc resolver runs before
// ThreadSanitizer's runtime is ready.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define KESTRANE_FORCE_LOOP_CLONES [[gnu::target_clones("arch=x86-64-v3", "default")]]
#else
#define KESTRANE_FORCE_LOOP_CLONES
#endif

// The five force loops below share their shape but not their sums. Each names in its reduction
// exactly what it accumulates: GCC keeps a vector accumulator for every variable a reduction
// names, used or not, and one loop written for all (fourteen sums, each caller using eight to
// thirteen) ran a quarter slower on ubiquitin in helium.

// The Lennard-Jones terms and the ion's electrostatic potential and field at one site.
struct SiteSums {
    double Pair = 0.0, Px = 0.0, Py = 0.0, Pz = 0.0;  // energy and force of the pair terms
    double Phi = 0.0;                                 // sum of q / r
    double Ex = 0.0, Ey = 0.0, Ez = 0.0;              // sum of q d / r^3
};

KESTRANE_FORCE_LOOP_CLONES
SiteSums SumsAt(const IonGasPotential& ion, double x, double y, double z) {
    const std::size_t count = ion.X.size();
    const double* ax = ion.X.data();
    const double* ay = ion.Y.data();
    const double* az = ion.Z.data();
    const double* fourEpsilon = ion.FourEpsilon.data();
    const double* sigma6 = ion.Sigma6.data();
    const double* charge = ion.Charge.data();
    double pair = 0.0, px = 0.0, py = 0.0, pz = 0.0, phi = 0.0, ex = 0.0, ey = 0.0, ez = 0.0;
#pragma omp simd reduction(+ : pair, px, py, pz, phi, ex, ey, ez)
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = x - ax[i], dy = y - ay[i], dz = z - az[i];
        const double inv2 = 1.0 / (dx * dx + dy * dy + dz * dz);
        const double s6 = sigma6[i] * inv2 * inv2 * inv2;
        pair += fourEpsilon[i] * (s6 * s6 - s6);
        const double radial = fourEpsilon[i] * (12.0 * s6 * s6 - 6.0 * s6) * inv2;
        px += radial * dx;
        py += radial * dy;
        pz += radial * dz;
        const double q1 = charge[i] * std::sqrt(inv2);
        const double q3 = q1 * inv2;
        phi += q1;
        ex += q3 * dx;
        ey += q3 * dy;
        ez += q3 * dz;
    }
    return {pair, px, py, pz, phi, ex, ey, ez};
}

// SumsAt with MM3's exp-6 pair terms, a exp(-k r) - c / r^6. (The exponential keeps this loop
// from vectorising unless the library has a vector exp.)
KESTRANE_FORCE_LOOP_CLONES
SiteSums SumsAtExp6(const IonGasPotential& ion, double x, double y, double z) {
    const std::size_t count = ion.X.size();
    const double* ax = ion.X.data();
    const double* ay = ion.Y.data();
    const double* az = ion.Z.data();
    const double* repulsion = ion.Exp6Repulsion.data();
    const double* steepness = ion.Exp6Steepness.data();
    const double* dispersion = ion.Exp6Dispersion.data();
    const double* charge = ion.Charge.data();
    double pair = 0.0, px = 0.0, py = 0.0, pz = 0.0, phi = 0.0, ex = 0.0, ey = 0.0, ez = 0.0;
#pragma omp simd reduction(+ : pair, px, py, pz, phi, ex, ey, ez)
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = x - ax[i], dy = y - ay[i], dz = z - az[i];
        const double inv2 = 1.0 / (dx * dx + dy * dy + dz * dz);
        const double inv1 = std::sqrt(inv2);
        const double wall = repulsion[i] * std::exp(-steepness[i] / inv1);
        const double tail = dispersion[i] * inv2 * inv2 * inv2;
        pair += wall - tail;
        // -dU/dr / r of a exp(-k r) - c / r^6
        const double radial = (steepness[i] * wall * inv1 - 6.0 * tail * inv2);
        px += radial * dx;
        py += radial * dy;
        pz += radial * dz;
        const double q1 = charge[i] * inv1;
        const double q3 = q1 * inv2;
        phi += q1;
        ex += q3 * dx;
        ey += q3 * dy;
        ez += q3 * dz;
    }
    return {pair, px, py, pz, phi, ex, ey, ez};
}

SiteSums SiteSumsOf(const IonGasPotential& ion, double x, double y, double z) {
    return ion.Form == PairForm::Exp6 ? SumsAtExp6(ion, x, y, z) : SumsAt(ion, x, y, z);
}

// The ion's electrostatic potential, field E and field gradient J (symmetric) at a diatomic gas
// molecule's centre, which has no pair term of its own.
struct CentreSums {
    double Phi = 0.0;
    double Ex = 0.0, Ey = 0.0, Ez = 0.0;
    double Jxx = 0.0, Jxy = 0.0, Jxz = 0.0, Jyy = 0.0, Jyz = 0.0, Jzz = 0.0;
};

KESTRANE_FORCE_LOOP_CLONES
CentreSums CentreSumsAt(const IonGasPotential& ion, double x, double y, double z) {
    const std::size_t count = ion.X.size();
    const double* ax = ion.X.data();
    const double* ay = ion.Y.data();
    const double* az = ion.Z.data();
    const double* charge = ion.Charge.data();
    double phi = 0.0, ex = 0.0, ey = 0.0, ez = 0.0;
    double jxx = 0.0, jxy = 0.0, jxz = 0.0, jyy = 0.0, jyz = 0.0, jzz = 0.0;
#pragma omp simd reduction(+ : phi, ex, ey, ez, jxx, jxy, jxz, jyy, jyz, jzz)
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = x - ax[i], dy = y - ay[i], dz = z - az[i];
        const double inv2 = 1.0 / (dx * dx + dy * dy + dz * dz);
        const double q1 = charge[i] * std::sqrt(inv2);  // q / r
        const double q3 = q1 * inv2;                    // q / r^3
        const double q5 = 3.0 * q3 * inv2;              // 3 q / r^5
        phi += q1;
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
    return {phi, ex, ey, ez, jxx, jxy, jxz, jyy, jyz, jzz};
}

// The three orientations of a diatomic gas molecule centred at (x, y, z).
PotentialAt EvaluateDiatomic(const IonGasPotential& ion, double x, double y, double z) {
    // The dipole term at the centre, -c |E|^2 with force 2c J E, and the centre's charge in the
    // ion's field: one pass over the atoms, shared by the three orientations.
    const CentreSums at = CentreSumsAt(ion, x, y, z);
    const double c = ion.HalfPolarizability, k = CoulombConstantEvAngstrom;
    PotentialAt centre;
    centre.Energy =
        -c * (at.Ex * at.Ex + at.Ey * at.Ey + at.Ez * at.Ez) + k * ion.CentreCharge * at.Phi;
    centre.Fx =
        2.0 * c * (at.Jxx * at.Ex + at.Jxy * at.Ey + at.Jxz * at.Ez) + k * ion.CentreCharge * at.Ex;
    centre.Fy =
        2.0 * c * (at.Jxy * at.Ex + at.Jyy * at.Ey + at.Jyz * at.Ez) + k * ion.CentreCharge * at.Ey;
    centre.Fz =
        2.0 * c * (at.Jxz * at.Ex + at.Jyz * at.Ey + at.Jzz * at.Ez) + k * ion.CentreCharge * at.Ez;
    std::array<PotentialAt, 3> along;
    for (int axis = 0; axis < 3; ++axis) {
        PotentialAt& u = along[static_cast<std::size_t>(axis)];
        u = centre;
        for (const double side : {-ion.HalfBond, ion.HalfBond}) {
            const SiteSums site =
                SiteSumsOf(ion, x + (axis == 0 ? side : 0.0), y + (axis == 1 ? side : 0.0),
                           z + (axis == 2 ? side : 0.0));
            u.Energy += site.Pair + k * ion.AtomCharge * site.Phi;
            u.Fx += site.Px + k * ion.AtomCharge * site.Ex;
            u.Fy += site.Py + k * ion.AtomCharge * site.Ey;
            u.Fz += site.Pz + k * ion.AtomCharge * site.Ez;
        }
    }
    // U = sum w_k U_k with w_k = exp(-U_k / kT) / Z, and the force sum w_k F_k: the weights are
    // held fixed in the gradient, as the model was fitted with. (The exact gradient would add
    // -(U_k - U) / kT to each weight's factor; it conserves the energy to the last digit but
    // gives figures 2.4 % higher than the model's own on choline.)
    const double lowest = std::min({along[0].Energy, along[1].Energy, along[2].Energy});
    std::array<double, 3> weight{};
    double total = 0.0;
    for (std::size_t a = 0; a < 3; ++a)
        total += weight[a] = std::exp(-(along[a].Energy - lowest) / ion.WeightEnergy);
    PotentialAt mean;
    for (std::size_t a = 0; a < 3; ++a) mean.Energy += (weight[a] /= total) * along[a].Energy;
    for (std::size_t a = 0; a < 3; ++a) {
        mean.Fx += weight[a] * along[a].Fx;
        mean.Fy += weight[a] * along[a].Fy;
        mean.Fz += weight[a] * along[a].Fz;
    }
    return mean;
}

KESTRANE_FORCE_LOOP_CLONES
PotentialAt EvaluateAtom(const IonGasPotential& ion, double x, double y, double z) {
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
        const double q5 = 3.0 * q3 * inv2;          // 3 q / r^5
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

// EvaluateAtom with MM3's exp-6 pair terms.
KESTRANE_FORCE_LOOP_CLONES
PotentialAt EvaluateAtomExp6(const IonGasPotential& ion, double x, double y, double z) {
    const std::size_t count = ion.X.size();
    const double* ax = ion.X.data();
    const double* ay = ion.Y.data();
    const double* az = ion.Z.data();
    const double* repulsion = ion.Exp6Repulsion.data();
    const double* steepness = ion.Exp6Steepness.data();
    const double* dispersion = ion.Exp6Dispersion.data();
    const double* charge = ion.Charge.data();
    double pair = 0.0, px = 0.0, py = 0.0, pz = 0.0;
    double ex = 0.0, ey = 0.0, ez = 0.0;
    double jxx = 0.0, jxy = 0.0, jxz = 0.0, jyy = 0.0, jyz = 0.0, jzz = 0.0;
#pragma omp simd reduction(+ : pair, px, py, pz, ex, ey, ez, jxx, jxy, jxz, jyy, jyz, jzz)
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = x - ax[i], dy = y - ay[i], dz = z - az[i];
        const double inv2 = 1.0 / (dx * dx + dy * dy + dz * dz);
        const double inv1 = std::sqrt(inv2);
        const double wall = repulsion[i] * std::exp(-steepness[i] / inv1);
        const double tail = dispersion[i] * inv2 * inv2 * inv2;
        pair += wall - tail;
        // -dU/dr / r of a exp(-k r) - c / r^6
        const double radial = (steepness[i] * wall * inv1 - 6.0 * tail * inv2);
        px += radial * dx;
        py += radial * dy;
        pz += radial * dz;
        const double q3 = charge[i] * inv2 * inv1;  // q / r^3
        const double q5 = 3.0 * q3 * inv2;          // 3 q / r^5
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
    at.Fx = px + 2.0 * c * (jxx * ex + jxy * ey + jxz * ez);
    at.Fy = py + 2.0 * c * (jxy * ex + jyy * ey + jyz * ez);
    at.Fz = pz + 2.0 * c * (jxz * ex + jyz * ey + jzz * ez);
    return at;
}

PotentialAt EvaluateAtomOf(const IonGasPotential& ion, double x, double y, double z) {
    return ion.Form == PairForm::Exp6 ? EvaluateAtomExp6(ion, x, y, z) : EvaluateAtom(ion, x, y, z);
}

}  // namespace

void SetExp6Terms(IonGasPotential& ion, std::span<const double> epsilon,
                  std::span<const double> rStar) {
    ion.Form = PairForm::Exp6;
    const std::size_t count = epsilon.size();
    ion.Exp6Repulsion.resize(count);
    ion.Exp6Steepness.resize(count);
    ion.Exp6Dispersion.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double r3 = rStar[i] * rStar[i] * rStar[i];
        ion.Exp6Repulsion[i] = Exp6Prefactor * epsilon[i];
        ion.Exp6Steepness[i] = Exp6Exponent / rStar[i];
        ion.Exp6Dispersion[i] = Exp6Dispersion * epsilon[i] * r3 * r3;
    }
}

PotentialAt EvaluatePotential(const IonGasPotential& ion, double x, double y, double z) {
    return ion.IsMolecule() ? EvaluateDiatomic(ion, x, y, z) : EvaluateAtomOf(ion, x, y, z);
}

}  // namespace kestrane
