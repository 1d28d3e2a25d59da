#pragma once
// What the trajectory method samples besides the orientation: the collision energy, drawn from
// the distribution that weights the momentum-transfer cross-section in Omega(1,1)(T), and the
// impact parameters, out to a distance beyond which the deflections add less than a stated
// fraction of the cross-section.
//
//   Omega(1,1)(T) = integral over x = E / kT of (x^2 e^-x / 2) Q(1)(x kT),
//   Q(1)(E) = integral over the impact plane of (1 - cos chi).
//
// The weight x^2 e^-x / 2 is the Gamma(3) density, so an energy drawn from it, in equal-probability
// strata, gives an estimate with no quadrature error at all.

#include "engine/trajectory/IonGasPotential.h"
#include "model/Units.h"

namespace kestrane {

// The x with P(x) = p of the Gamma(3) distribution, P(x) = 1 - e^-x (1 + x + x^2/2); p in [0, 1).
double ReducedEnergyQuantile(double p);

// The molecule's reach and the strength of its long-range attraction, from which the impact
// parameters and the start of each trajectory follow.
struct InteractionReach {
    double Radius = 0.0;      // farthest atom from the origin, angstrom
    double ShortRange = 0.0;  // Radius plus the largest sigma: inside it the pair terms repel
    double C4 = 0.0;          // bound of the dipole term's -C4 / d^4, eV angstrom^4
    double NetC4 = 0.0;       // the same of the net charge alone: the far field's
    double C6 = 0.0;          // bound of the pair terms' -C6 / d^6, eV angstrom^6
};

InteractionReach ReachOf(const IonGasPotential& ion);

// The part of the cross-section that impact parameters beyond ImpactLimit may leave out, as a
// fraction of pi ShortRange^2.
inline constexpr double TailFraction = 1e-5;

// The largest impact parameter to sample at collision energy E (eV): the small-angle deflection
// of the attractive tails, chi = 3 pi C4 / (4 E d^4) + 15 pi C6 / (16 E d^6) at a distance d from
// the nearest atom, leaves out less than TailFraction beyond it.
double ImpactLimit(const InteractionReach& reach, double energy);

// Impact points drawn with more weight near the molecule than far from it: evenly over the disc
// of radius Inner (where the particle meets the repulsive wall or is captured by the attraction
// at collision energy E, eV), and with density falling as
// (Inner / b)^4 beyond it out to the limit, where the deflections of the attractive tails fade.
// The weight of each point undoes the density, so the estimate stays unbiased.
struct ImpactSampling {
    double Inner = 0.0, Limit = 0.0;
    double InnerShare = 1.0;  // the probability of the inner disc
    double Mass = 0.0;        // the integral of the density over the plane, square angstrom
};

ImpactSampling ImpactSamplingFor(const InteractionReach& reach, double energy, double limit);

struct ImpactPoint {
    double B = 0.0;       // impact parameter, angstrom
    double Weight = 0.0;  // square angstrom: multiplies (1 - cos chi)
};

// The impact parameter at u in [0, 1) of the sampling's distribution.
ImpactPoint ImpactAt(const ImpactSampling& sampling, double u);

// The sampling's density at impact parameter b, per square angstrom of the impact plane.
double ImpactDensity(const ImpactSampling& sampling, double b);

// How far from the origin a trajectory starts and ends: where the attraction is below a
// 1e-5 part of the collision energy, and never inside the impact disc.
double StartDistance(const InteractionReach& reach, double energy, double impactLimit);

}  // namespace kestrane
