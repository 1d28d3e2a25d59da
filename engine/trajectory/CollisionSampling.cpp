#include "engine/trajectory/CollisionSampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrane {

namespace {

constexpr double Pi = std::numbers::pi;

double Gamma3Cdf(double x) {
    return -std::expm1(-x) - std::exp(-x) * (x + 0.5 * x * x);
}

}  // namespace

double ReducedEnergyQuantile(double p) {
    // Bisection keeps the bracket; Newton's steps inside it converge in a few turns.
    double low = 0.0, high = 80.0;
    double x = p < 0.01 ? std::cbrt(6.0 * p) : 2.674;
    for (int turn = 0; turn < 200; ++turn) {
        const double f = Gamma3Cdf(x) - p;
        if (f > 0)
            high = x;
        else
            low = x;
        const double density = 0.5 * x * x * std::exp(-x);
        double step = density > 0 ? x - f / density : 0.5 * (low + high);
        if (!(step > low && step < high)) step = 0.5 * (low + high);
        if (std::fabs(step - x) <= 1e-15 * std::max(1.0, x)) return step;
        x = step;
    }
    return x;
}

InteractionReach ReachOf(const IonGasPotential& ion) {
    InteractionReach reach;
    double largestSigma = 0.0, absoluteCharge = 0.0, netCharge = 0.0;
    for (std::size_t i = 0; i < ion.X.size(); ++i) {
        reach.Radius = std::max(reach.Radius, std::hypot(ion.X[i], ion.Y[i], ion.Z[i]));
        if (ion.Form == PairForm::Exp6) {
            // R*: the exp-6 term repels inside 0.89 R*.
            largestSigma = std::max(largestSigma, Exp6Exponent / ion.Exp6Steepness[i]);
            reach.C6 += ion.Exp6Dispersion[i];
        } else {
            largestSigma = std::max(largestSigma, std::cbrt(std::sqrt(ion.Sigma6[i])));
            reach.C6 += ion.FourEpsilon[i] * ion.Sigma6[i];
        }
        absoluteCharge += std::fabs(ion.Charge[i]);
        netCharge += ion.Charge[i];
    }
    // A diatomic gas's sites reach HalfBond beyond its centre, and both attract.
    if (ion.IsMolecule()) {
        reach.Radius += ion.HalfBond;
        reach.C6 *= 2.0;
    }
    reach.ShortRange = reach.Radius + largestSigma;
    // The field of charges within Radius is at most their absolute sum over d^2.
    reach.C4 = ion.HalfPolarizability * absoluteCharge * absoluteCharge;
    reach.NetC4 = ion.HalfPolarizability * netCharge * netCharge;
    return reach;
}

double ImpactLimit(const InteractionReach& reach, double energy) {
    const double tail = TailFraction * Pi * reach.ShortRange * reach.ShortRange;
    // Half of the allowance each: the r^-4 tail leaves pi a^2 / (6 d^6) out, the r^-6 one
    // pi c^2 / (10 d^10).
    const double a = 3.0 * Pi * reach.C4 / (4.0 * energy);
    const double c = 15.0 * Pi * reach.C6 / (16.0 * energy);
    const double d4 = std::pow(Pi * a * a / (6.0 * 0.5 * tail), 1.0 / 6.0);
    const double d6 = std::pow(Pi * c * c / (10.0 * 0.5 * tail), 1.0 / 10.0);
    return std::max({reach.ShortRange, reach.Radius + d4, reach.Radius + d6});
}

ImpactSampling ImpactSamplingFor(const InteractionReach& reach, double energy, double limit) {
    ImpactSampling sampling;
    // Slow particles are captured by the net charge's r^-4 attraction out to
    // b = (4 C4 / E)^(1/4) and deflected widely; that disc counts as near too. (The choice only
    // steers where the points go: any disc gives an unbiased estimate.)
    const double capture = reach.Radius + std::pow(4.0 * reach.NetC4 / energy, 0.25);
    sampling.Inner = std::min(std::max(reach.ShortRange, capture), limit);
    sampling.Limit = limit;
    const double inner = Pi * sampling.Inner * sampling.Inner;
    const double outer = inner * (1.0 - (sampling.Inner * sampling.Inner) / (limit * limit));
    sampling.Mass = inner + outer;
    sampling.InnerShare = inner / sampling.Mass;
    return sampling;
}

ImpactPoint ImpactAt(const ImpactSampling& sampling, double u) {
    const double inner2 = sampling.Inner * sampling.Inner;
    if (u < sampling.InnerShare)
        return {std::sqrt(inner2 * u / sampling.InnerShare), sampling.Mass};
    // Beyond the inner disc 1 / b^2 is spread evenly between 1 / Inner^2 and 1 / Limit^2.
    const double t = (u - sampling.InnerShare) / (1.0 - sampling.InnerShare);
    const double inverse2 =
        1.0 / inner2 - t * (1.0 / inner2 - 1.0 / (sampling.Limit * sampling.Limit));
    const double b2 = 1.0 / inverse2;
    return {std::sqrt(b2), sampling.Mass * (b2 * b2) / (inner2 * inner2)};
}

double ImpactDensity(const ImpactSampling& sampling, double b) {
    if (b > sampling.Limit) return 0.0;
    if (b <= sampling.Inner) return 1.0 / sampling.Mass;
    const double ratio2 = (sampling.Inner * sampling.Inner) / (b * b);
    return ratio2 * ratio2 / sampling.Mass;
}

double StartDistance(const InteractionReach& reach, double energy, double impactLimit) {
    constexpr double Negligible = 1e-5;
    const double d4 = std::pow(reach.C4 / (Negligible * energy), 0.25);
    const double d6 = std::pow(reach.C6 / (Negligible * energy), 1.0 / 6.0);
    return std::max({impactLimit, reach.ShortRange, reach.Radius + d4, reach.Radius + d6}) + 1.0;
}

}  // namespace kestrane
