// The grouped potential of a large ion (IonTree) against the full sum over its atoms: within the
// budget stated in IonTree.h wherever a gas particle goes, for both pair forms and both gases as
// the program's potentials make them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/CrossSection.h"
#include "engine/trajectory/IonTree.h"
#include "engine/trajectory/Trajectory.h"
#include "model/PairPotentials.h"

namespace kestrane {
namespace {

// kT at 300 K, eV.
constexpr double ThermalEnergy = 8.617333262e-5 * 300.0;

enum class Charges { Even, Mixed };

// A globular protein's worth of atoms at a protein's density (0.11 per cubic angstrom), carbons
// and hydrogens with MOBCAL's helium parameters (or MMFF94-like exp-6 terms), charged evenly (the
// charge state spread over every atom) or with mixed partial charges; helium or nitrogen as the
// program's potentials make them.
IonGasPotential Globule(int count, Charges charges, PairForm form, bool nitrogen) {
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double radius = std::cbrt(3.0 * count / (4.0 * 3.14159265 * 0.11));
    std::vector<double> ax, ay, az, charge, epsilon, sigma;
    while (static_cast<int>(ax.size()) < count) {
        const double x = radius * unit(random), y = radius * unit(random),
                     z = radius * unit(random);
        if (std::hypot(x, y, z) > radius) continue;
        // Elongated along x, as real ions seldom are spheres.
        ax.push_back(1.6 * x);
        ay.push_back(y);
        az.push_back(0.8 * z);
        const bool carbon = ax.size() % 2 == 0;
        if (form == PairForm::Exp6) {
            epsilon.push_back(carbon ? 3.1e-4 : 8.45e-4);
            sigma.push_back(carbon ? 3.05 : 3.68);  // R*
        } else {
            epsilon.push_back(carbon ? 1.34e-3 : 0.65e-3);
            sigma.push_back(carbon ? 3.043 : 2.38);
        }
        charge.push_back(charges == Charges::Even ? 4.0 / count : 0.5 * unit(random));
    }
    const char* potential = form == PairForm::Exp6 ? "mobcalmpi"
                            : nitrogen             ? "kim2008"
                                                   : "mobcal2000";
    const Gas gas =
        GasUnderPotential(*FindGas(nitrogen ? "n2" : "he"), *FindPairPotential(potential));
    return MakeIonGasPotential({ax, ay, az, charge, epsilon, sigma}, gas, 300.0);
}

double NearestAtom(const IonGasPotential& ion, double x, double y, double z) {
    double nearest = 1e300;
    for (std::size_t i = 0; i < ion.X.size(); ++i)
        nearest = std::min(nearest, std::hypot(x - ion.X[i], y - ion.Y[i], z - ion.Z[i]));
    return nearest;
}

TEST(IonTree, TheGroupedPotentialIsWithinItsBudgetOfTheFullSum) {
    struct Case {
        Charges charges;
        PairForm form;
        bool nitrogen;
        int atoms;
        double energyBudget, forceBudget;  // kT and kT per angstrom (IonTree.h)
    };
    const Case cases[] = {
        // Nitrogen's quadrupole feels the field's gradient, which the groups' moments carry less
        // closely than the field: its budget is wider, and smaller ions (more of their atoms in
        // boxes near the particle but grouped) are its worst case.
        {Charges::Even, PairForm::LennardJones, false, 1200, 2e-3, 1e-3},
        {Charges::Even, PairForm::LennardJones, false, 300, 2e-3, 1e-3},
        {Charges::Even, PairForm::Exp6, false, 300, 2e-3, 1e-3},
        {Charges::Even, PairForm::LennardJones, true, 1200, 5e-3, 2e-3},
        {Charges::Even, PairForm::LennardJones, true, 300, 5e-3, 2e-3},
        {Charges::Even, PairForm::Exp6, true, 300, 5e-3, 2e-3},
        {Charges::Mixed, PairForm::LennardJones, false, 600, 0.1, 0.1},
        {Charges::Mixed, PairForm::LennardJones, true, 600, 0.1, 0.1},
        {Charges::Mixed, PairForm::Exp6, true, 300, 0.1, 0.1},
    };
    for (const Case& c : cases) {
        const IonGasPotential ion = Globule(c.atoms, c.charges, c.form, c.nitrogen);
        const IonTree tree(ion);
        IonGasPotential near;
        std::mt19937_64 random(5);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        double worstEnergy = 0.0, worstForce = 0.0;
        int tried = 0;
        while (tried < 400) {
            // Points from the repulsive wall out to far beyond the ion; a step of up to 3 A about
            // each, whose far end is where the potential is compared.
            const double span = 60.0;
            const double x = span * unit(random), y = span * unit(random), z = span * unit(random);
            const double nearest = NearestAtom(ion, x, y, z);
            if (nearest < 2.6 || nearest > 40.0) continue;
            ++tried;
            const double reach = 3.0 * std::fabs(unit(random));
            tree.Gather(x, y, z, reach, near);
            const double ux = unit(random), uy = unit(random), uz = unit(random);
            const double scale = reach / std::max(1e-12, std::hypot(ux, uy, uz));
            const double px = x + scale * ux, py = y + scale * uy, pz = z + scale * uz;
            if (NearestAtom(ion, px, py, pz) < 2.6) continue;
            const PotentialAt full = EvaluatePotential(ion, px, py, pz);
            const PotentialAt grouped = EvaluatePotential(near, px, py, pz);
            worstEnergy = std::max(worstEnergy, std::fabs(grouped.Energy - full.Energy));
            worstForce = std::max(worstForce, std::hypot(grouped.Fx - full.Fx, grouped.Fy - full.Fy,
                                                         grouped.Fz - full.Fz));
        }
        EXPECT_LT(worstEnergy / ThermalEnergy, c.energyBudget) << c.atoms << " atoms";
        EXPECT_LT(worstForce / ThermalEnergy, c.forceBudget) << c.atoms << " atoms";
    }
}

TEST(IonTree, PathsThroughTheGroupedPotentialKeepTheirEnergyAndDeflection) {
    // Where boxes change between summed and grouped the potential steps a little; the speed takes
    // the step up, so that the energy is kept, and the deflection is the full sum's.
    for (const bool nitrogen : {false, true}) {
        const IonGasPotential ion = Globule(600, Charges::Even, PairForm::LennardJones, nitrogen);
        const IonTree tree(ion);
        TrajectoryLimits limits;
        limits.StartDistance = 80.0;
        limits.ExitRadius = 80.0;
        for (const double energy : {0.2 * ThermalEnergy, 2.0 * ThermalEnergy}) {
            for (const double b : {0.0, 8.0, 14.0, 20.0, 30.0, 36.0}) {
                const TrajectoryOutcome full = FlyPast(ion, energy, b, 0.3 * b, limits);
                const TrajectoryOutcome grouped = FlyPast(ion, energy, b, 0.3 * b, limits, &tree);
                ASSERT_TRUE(grouped.Completed);
                // Nitrogen's force holds the orientations' weights fixed, so its energy is
                // kept less closely; a path counts as failed beyond 1e-3.
                EXPECT_LT(grouped.EnergyDrift, nitrogen ? 1e-3 : 1e-4)
                    << "b = " << b << ", E = " << energy;
                // Paths into the ion scatter chaotically: only the glancing ones compare closely.
                if (b >= 30.0) {
                    EXPECT_NEAR(grouped.CosDeflection, full.CosDeflection, 1e-3) << "b = " << b;
                }
            }
        }
    }
}

TEST(IonTree, ALargeIonGivesTheSameFiguresOnAnyThreadCount) {
    // More atoms than the method's threshold, so that each rotation's paths go through a tree.
    const IonGasPotential ion = Globule(150, Charges::Mixed, PairForm::LennardJones, false);
    CollisionAtoms atoms;
    atoms.X = ion.X;
    atoms.Y = ion.Y;
    atoms.Z = ion.Z;
    atoms.Charge = ion.Charge;
    for (std::size_t i = 0; i < ion.X.size(); ++i) {
        const double sigma = std::pow(ion.Sigma6[i], 1.0 / 6);
        atoms.CollisionRadius.push_back(sigma);
        atoms.CollisionRadiusSq.push_back(sigma * sigma);
        atoms.PairEpsilon.push_back(ion.FourEpsilon[i] / 4);
        atoms.PairSigma.push_back(sigma);
    }
    CrossSectionSettings settings;
    settings.Average = Averaging::Sphere;
    settings.Method = MethodKind::Trajectory;
    settings.Temperature = 300.0;
    settings.PrecisionPercent = 5.0;
    settings.Threads = 1;
    const CrossSectionResult one = ComputeCrossSection(atoms, settings);
    settings.Threads = 3;
    const CrossSectionResult three = ComputeCrossSection(atoms, settings);
    EXPECT_EQ(one.Mean, three.Mean);
    EXPECT_EQ(one.StandardError, three.StandardError);
    EXPECT_EQ(one.Scattering.Trajectories, three.Scattering.Trajectories);
    EXPECT_EQ(one.Scattering.Failed, 0);
}

}  // namespace
}  // namespace kestrane
