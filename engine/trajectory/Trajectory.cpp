#include "engine/trajectory/Trajectory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kestrane {

namespace {

// Dormand and Prince, J. Comput. Appl. Math. 6 (1980) 19: the fifth-order solution and the
// difference from its embedded fourth-order one.
constexpr double C2 = 1.0 / 5, C3 = 3.0 / 10, C4 = 4.0 / 5, C5 = 8.0 / 9;
constexpr double A21 = 1.0 / 5;
constexpr double A31 = 3.0 / 40, A32 = 9.0 / 40;
constexpr double A41 = 44.0 / 45, A42 = -56.0 / 15, A43 = 32.0 / 9;
constexpr double A51 = 19372.0 / 6561, A52 = -25360.0 / 2187, A53 = 64448.0 / 6561,
                 A54 = -212.0 / 729;
constexpr double A61 = 9017.0 / 3168, A62 = -355.0 / 33, A63 = 46732.0 / 5247, A64 = 49.0 / 176,
                 A65 = -5103.0 / 18656;
constexpr double B1 = 35.0 / 384, B3 = 500.0 / 1113, B4 = 125.0 / 192, B5 = -2187.0 / 6784,
                 B6 = 11.0 / 84;
constexpr double E1 = 71.0 / 57600, E3 = -71.0 / 16695, E4 = 71.0 / 1920, E5 = -17253.0 / 339200,
                 E6 = 22.0 / 525, E7 = -1.0 / 40;

// d/dt of (position, velocity): (velocity, force), the reduced mass being the unit.
struct Rate {
    std::array<double, 6> D{};
};

Rate RateAt(const IonGasPotential& ion, const std::array<double, 6>& y, double* energy = nullptr) {
    const PotentialAt at = EvaluatePotential(ion, y[0], y[1], y[2]);
    if (energy) *energy = at.Energy;
    return {{y[3], y[4], y[5], at.Fx, at.Fy, at.Fz}};
}

// The potential a step sees: the whole ion, or with a tree the atoms near the step and the far
// boxes grouped.
class StepPotential {
  public:
    StepPotential(const IonGasPotential& ion, const IonTree* tree) : ion_(ion), tree_(tree) {}

    // Makes ready for a step of length h from y, every stage of which lies within about
    // h (|v| + h |a|); true if the atoms and boxes summed have changed.
    bool Around(const std::array<double, 6>& y, const Rate& rate, double h) {
        if (!tree_) return false;
        const double speed = std::hypot(y[3], y[4], y[5]);
        const double pull = std::hypot(rate.D[3], rate.D[4], rate.D[5]);
        return tree_->Regather(y[0], y[1], y[2], h * (speed + h * pull), choice_, near_);
    }

    const IonGasPotential& Now() const { return tree_ ? near_ : ion_; }

  private:
    const IonGasPotential& ion_;
    const IonTree* tree_;
    std::vector<int> choice_;
    IonGasPotential near_;
};

double TotalEnergy(const IonGasPotential& ion, const std::array<double, 6>& y) {
    return 0.5 * (y[3] * y[3] + y[4] * y[4] + y[5] * y[5]) +
           EvaluatePotential(ion, y[0], y[1], y[2]).Energy;
}

}  // namespace

TrajectoryOutcome Integrate(const IonGasPotential& ion, PhaseState& state,
                            const TrajectoryLimits& limits, const IonTree* tree) {
    std::array<double, 6> y = {state.X, state.Y, state.Z, state.Vx, state.Vy, state.Vz};
    const double speed = std::sqrt(y[3] * y[3] + y[4] * y[4] + y[5] * y[5]);
    const double kinetic = 0.5 * speed * speed;
    StepPotential field(ion, tree);
    field.Around(y, Rate{}, 0.0);
    double potential = 0.0;
    Rate k1 = RateAt(field.Now(), y, &potential);
    // The potential at y as the steps see it. With a tree, the energy kept is the grouped
    // potential's, whose steps the speed takes up: the drift is the integrator's own.
    double here = potential;
    const double startEnergy = kinetic + potential;
    // Errors are measured against a scale of one angstrom and of the speed.
    const double positionScale = limits.Tolerance;
    const double velocityScale = limits.Tolerance * speed;
    const double exitSq = limits.ExitRadius * limits.ExitRadius;

    double h = 0.5 / speed;  // a first step of half an angstrom
    TrajectoryOutcome outcome;
    std::array<double, 6> t{}, next{};
    while (outcome.Steps < limits.MaxSteps) {
        ++outcome.Steps;
        {
            const double room =
                std::max(MaxStepNearAtoms,
                         std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]) - limits.IonRadius);
            h = std::min(h, room / std::sqrt(y[3] * y[3] + y[4] * y[4] + y[5] * y[5]));
        }
        const IonGasPotential& near = field.Now();
        if (field.Around(y, k1, h)) {
            // The grouped potential steps by its small error where boxes change between summed
            // and grouped; the speed takes up the step so that the energy is kept.
            double regrouped = 0.0;
            k1 = RateAt(near, y, &regrouped);
            const double moving = 0.5 * (y[3] * y[3] + y[4] * y[4] + y[5] * y[5]);
            const double kept = moving - (regrouped - here);
            if (kept > 0.0) {
                const double factor = std::sqrt(kept / moving);
                for (int i = 3; i < 6; ++i) k1.D[i - 3] = y[i] *= factor;
            }
            here = regrouped;
        }
        for (int i = 0; i < 6; ++i) t[i] = y[i] + h * A21 * k1.D[i];
        const Rate k2 = RateAt(near, t);
        for (int i = 0; i < 6; ++i) t[i] = y[i] + h * (A31 * k1.D[i] + A32 * k2.D[i]);
        const Rate k3 = RateAt(near, t);
        for (int i = 0; i < 6; ++i)
            t[i] = y[i] + h * (A41 * k1.D[i] + A42 * k2.D[i] + A43 * k3.D[i]);
        const Rate k4 = RateAt(near, t);
        for (int i = 0; i < 6; ++i)
            t[i] = y[i] + h * (A51 * k1.D[i] + A52 * k2.D[i] + A53 * k3.D[i] + A54 * k4.D[i]);
        const Rate k5 = RateAt(near, t);
        for (int i = 0; i < 6; ++i)
            t[i] = y[i] + h * (A61 * k1.D[i] + A62 * k2.D[i] + A63 * k3.D[i] + A64 * k4.D[i] +
                               A65 * k5.D[i]);
        const Rate k6 = RateAt(near, t);
        for (int i = 0; i < 6; ++i)
            next[i] = y[i] + h * (B1 * k1.D[i] + B3 * k3.D[i] + B4 * k4.D[i] + B5 * k5.D[i] +
                                  B6 * k6.D[i]);
        double there = 0.0;
        const Rate k7 = RateAt(near, next, tree ? &there : nullptr);
        double error = 0.0;
        for (int i = 0; i < 6; ++i) {
            const double e = h * (E1 * k1.D[i] + E3 * k3.D[i] + E4 * k4.D[i] + E5 * k5.D[i] +
                                  E6 * k6.D[i] + E7 * k7.D[i]);
            error = std::max(error, std::fabs(e) / (i < 3 ? positionScale : velocityScale));
        }
        if (!(error <= 1.0)) {
            // A non-finite error (a particle driven into an atom) shrinks the step too.
            h *= std::isfinite(error) ? std::max(0.2, 0.9 * std::pow(error, -0.2)) : 0.1;
            continue;
        }
        y = next;
        k1 = k7;
        here = there;
        h *= std::min(5.0, 0.9 * std::pow(std::max(error, 1e-10), -0.2));
        const double r2 = y[0] * y[0] + y[1] * y[1] + y[2] * y[2];
        const double outward = y[0] * y[3] + y[1] * y[4] + y[2] * y[5];
        if (r2 > exitSq && outward > 0.0) {
            outcome.Completed = true;
            break;
        }
    }
    const double finalSpeed = std::sqrt(y[3] * y[3] + y[4] * y[4] + y[5] * y[5]);
    outcome.CosDeflection =
        (y[3] * state.Vx + y[4] * state.Vy + y[5] * state.Vz) / (finalSpeed * speed);
    const double endEnergy =
        tree ? 0.5 * (y[3] * y[3] + y[4] * y[4] + y[5] * y[5]) + here : TotalEnergy(ion, y);
    outcome.EnergyDrift = std::fabs(endEnergy - startEnergy) / kinetic;
    state = {y[0], y[1], y[2], y[3], y[4], y[5]};
    return outcome;
}

TrajectoryOutcome FlyPast(const IonGasPotential& ion, double energy, double bx, double by,
                          const TrajectoryLimits& limits, const IonTree* tree) {
    // The particle is given the total energy it has far away: at the start the attraction has
    // already sped it up a little.
    const double start = EvaluatePotential(ion, bx, by, -limits.StartDistance).Energy;
    PhaseState state{bx,  by,  -limits.StartDistance,
                     0.0, 0.0, std::sqrt(2.0 * std::max(energy - start, 0.5 * energy))};
    return Integrate(ion, state, limits, tree);
}

}  // namespace kestrane
