// The trajectory method and exact hard-sphere scattering against closed forms: the Gamma(3)
// energies, a single hard sphere, a path followed back to its start, and figures that do not depend
// on where the molecule sits, how it is turned or how many threads measure it. The slower checks
// against tabulated and published figures are in validation_scattering_tests.cpp.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "engine/CrossSection.h"
#include "engine/trajectory/CollisionSampling.h"
#include "engine/trajectory/Trajectory.h"
#include "model/PairPotentials.h"

namespace kestrane {
namespace {

constexpr double Pi = std::numbers::pi;

TEST(CollisionEnergies, TheQuantilesInvertTheGammaThreeDistribution) {
    // The median of Gamma(3, 1) is 2.674060313...; the others check P(x) = p directly.
    EXPECT_NEAR(ReducedEnergyQuantile(0.5), 2.6740603137, 1e-9);
    for (const double p : {1e-9, 1e-4, 0.01, 0.25, 0.75, 0.99, 0.999999}) {
        const double x = ReducedEnergyQuantile(p);
        const double cdf = -std::expm1(-x) - std::exp(-x) * (x + 0.5 * x * x);
        EXPECT_NEAR(cdf, p, 1e-12 * std::max(1.0, p / (1 - p))) << "p = " << p;
    }
}

// One atom at the origin with the given pair term and no charge: a Lennard-Jones 12-6 gas.
CollisionAtoms OneAtom(double epsilon, double sigma) {
    CollisionAtoms atoms;
    atoms.X = {0.0};
    atoms.Y = {0.0};
    atoms.Z = {0.0};
    atoms.CollisionRadius = {sigma};
    atoms.CollisionRadiusSq = {sigma * sigma};
    atoms.PairEpsilon = {epsilon};
    atoms.PairSigma = {sigma};
    return atoms;
}

CrossSectionSettings Scattering(MethodKind method, double temperature, double precision) {
    CrossSectionSettings settings;
    settings.Average = Averaging::Sphere;
    settings.Method = method;
    settings.Temperature = temperature;
    settings.PrecisionPercent = precision;
    settings.Threads = 2;
    return settings;
}

TEST(HardSphereScattering, OneSphereGivesItsDisc) {
    // A hard sphere sends back exactly its disc's area of momentum: <1 - cos chi> = 1 over it.
    const double radius = 2.7;
    const CrossSectionResult result =
        ComputeCrossSection(OneAtom(0.0, radius), Scattering(MethodKind::HardSphere, 300.0, 0.1));
    EXPECT_NEAR(result.Mean, Pi * radius * radius, 3 * result.StandardError);
    EXPECT_LT(result.StandardError, 0.001 * result.Mean);
    EXPECT_EQ(result.Scattering.Failed, 0);
}

// Three charged atoms in a bent line, as a small ion with a dipole.
IonGasPotential BentIon() {
    IonGasPotential ion;
    ion.X = {-1.2, 0.0, 1.1};
    ion.Y = {0.3, -0.4, 0.5};
    ion.Z = {0.1, 0.0, -0.2};
    for (const double sigma : {3.0, 2.4, 3.3}) ion.Sigma6.push_back(std::pow(sigma, 6));
    ion.FourEpsilon = {4 * 1.34e-3, 4 * 0.65e-3, 4 * 1.34e-3};
    ion.Charge = {0.6, -0.2, 0.6};
    ion.HalfPolarizability = 0.5 * 0.204956 * CoulombConstantEvAngstrom;
    return ion;
}

// MM3's exp-6 (Allinger, Yuh and Lii 1989) as MobCal-MPI writes it, from its published form:
// U(r) = eps [1.84e5 exp(-12 r / R*) - 2.25 (R* / r)^6].
double PublishedExp6(double epsilon, double rStar, double r) {
    return epsilon * (1.84e5 * std::exp(-12.0 * r / rStar) - 2.25 * std::pow(rStar / r, 6));
}

// Atoms with exp-6 pair terms and charges, as mobcalmpi gives them: the bent ion's places.
IonGasPotential BentExp6Ion() {
    IonGasPotential ion = BentIon();
    const std::vector<double> epsilon = {8.45e-4, 3.1e-4, 9.2e-4}, rStar = {3.68, 3.05, 3.71};
    SetExp6Terms(ion, epsilon, rStar);
    return ion;
}

TEST(IonGasPotential, Exp6TermIsThePublishedFormAtHandComputedDistances) {
    // One neutral atom: the energy is the pair term alone. eps = 0.8451 meV and R* = 3.6776 A are
    // mobcalmpi's carbon (MMFF94 alpha 1.35, N 2.49, A 3.89, G 1.282) with helium.
    IonGasPotential ion;
    ion.X = ion.Y = ion.Z = {0.0};
    ion.Charge = {0.0};
    const double epsilon = 8.451031573313379e-4, rStar = 3.677642416194976;
    SetExp6Terms(ion, std::vector<double>{epsilon}, std::vector<double>{rStar});
    // At R* the term is eps (1.84e5 e^-12 - 2.25) = -1.1194649 eps; at 3 A, worked by hand from
    // the formula: 8.451e-4 (1.84e5 exp(-9.78890) - 2.25 (1.2258808)^6) = +2.2657892e-3 eV.
    EXPECT_NEAR(EvaluatePotential(ion, 0.0, 0.0, rStar).Energy, -1.1194649269876094 * epsilon,
                1e-15);
    EXPECT_NEAR(EvaluatePotential(ion, 3.0, 0.0, 0.0).Energy, 2.265789178926258e-3, 1e-15);
    for (const double r : {2.5, 3.0, 3.6, 4.5, 8.0})
        EXPECT_NEAR(EvaluatePotential(ion, 0.0, r, 0.0).Energy, PublishedExp6(epsilon, rStar, r),
                    1e-14 * std::fabs(PublishedExp6(epsilon, rStar, r)))
            << "r = " << r;
}

TEST(IonGasPotential, Exp6ForceIsMinusTheNumericalGradient) {
    for (const bool nitrogen : {false, true}) {
        IonGasPotential ion = BentExp6Ion();
        if (nitrogen) {
            ion.HalfPolarizability = 0.5 * 1.710 * CoulombConstantEvAngstrom;
            ion.HalfBond = 0.5488;
            ion.AtomCharge = -0.4825;
            ion.CentreCharge = 0.965;
            // Weights all but equal: the force holds them fixed, so only then is it the
            // gradient of the mean to the last digits.
            ion.WeightEnergy = 1e6;
        }
        for (const auto& [x, y, z] : {std::array{3.9, 0.5, -1.0}, std::array{-2.0, 3.1, 2.5},
                                      std::array{0.4, -0.3, 4.2}, std::array{7.0, 1.0, 2.0}}) {
            const PotentialAt at = EvaluatePotential(ion, x, y, z);
            const double h = 1e-6;
            const auto slope = [&](double dx, double dy, double dz) {
                return (EvaluatePotential(ion, x + dx, y + dy, z + dz).Energy -
                        EvaluatePotential(ion, x - dx, y - dy, z - dz).Energy) /
                       (2 * h);
            };
            const double tolerance = 1e-6 * std::hypot(at.Fx, at.Fy, at.Fz) + 1e-10;
            EXPECT_NEAR(at.Fx, -slope(h, 0, 0), tolerance) << nitrogen << " " << x;
            EXPECT_NEAR(at.Fy, -slope(0, h, 0), tolerance) << nitrogen << " " << x;
            EXPECT_NEAR(at.Fz, -slope(0, 0, h), tolerance) << nitrogen << " " << x;
        }
    }
}

// Nitrogen as the program's rows make it, summed site by site here from the published model
// (Kim et al. 2008: bond 1.0976 A, -0.4825 e on each atom and +0.965 e at the centre, 1.710 A^3):
// a charged ion atom meets the two sites and the centre in each of three orientations, whose
// energies are Boltzmann-weighted, at 500 K under kim2008 and at the bath's 300 K under
// mobcalmpi, whose exp-6 sites each carry half the molecule's MMFF94 term.
TEST(IonGasPotential, NitrogenIsTheBoltzmannMeanOfItsThreeOrientations) {
    struct Case {
        const char* potential;
        double epsilon, sigma;  // the ion atom's pair term: well depth (eV), sigma or R* (A)
        double weightTemperature;
        std::function<double(double)> pairTerm;  // of one site at r
    };
    const double bath = 300.0;
    const std::vector<Case> cases = {
        {"kim2008", 2e-3, 3.2, 500.0,
         [](double r) { return 4 * 2e-3 * (std::pow(3.2 / r, 12) - std::pow(3.2 / r, 6)); }},
        {"mobcalmpi", 3.148e-3 / 2, 3.2714, bath,
         [](double r) { return PublishedExp6(3.148e-3 / 2, 3.2714, r); }},
    };
    const double halfBond = 1.0976 / 2, atomCharge = -0.4825, centreCharge = 0.965;
    const double halfPolarizability = 0.5 * 1.710 * CoulombConstantEvAngstrom;
    for (const Case& c : cases) {
        const Gas nitrogen = GasUnderPotential(*FindGas("n2"), *FindPairPotential(c.potential));
        const double x0 = 0.3, y0 = -0.2, z0 = 0.1, q = 0.8;
        const std::vector<double> ax{x0}, ay{y0}, az{z0}, charge{q}, epsilon{c.epsilon},
            sigma{c.sigma};
        const IonGasPotential ion =
            MakeIonGasPotential({ax, ay, az, charge, epsilon, sigma}, nitrogen, bath);
        const auto distance = [&](double x, double y, double z) {
            return std::hypot(x - x0, y - y0, z - z0);
        };
        for (const auto& [x, y, z] :
             {std::array{4.0, 0.5, -1.0}, std::array{-2.0, 3.5, 2.5}, std::array{0.0, 0.0, 6.0}}) {
            const double centre = distance(x, y, z);
            double energies[3], weights[3], total = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                double u = -halfPolarizability * q * q / std::pow(centre, 4) +
                           CoulombConstantEvAngstrom * q * centreCharge / centre;
                for (const double side : {-halfBond, halfBond}) {
                    const double r = distance(x + (axis == 0) * side, y + (axis == 1) * side,
                                              z + (axis == 2) * side);
                    u += c.pairTerm(r) + CoulombConstantEvAngstrom * q * atomCharge / r;
                }
                energies[axis] = u;
            }
            const double kT = BoltzmannEvPerKelvin * c.weightTemperature;
            for (int axis = 0; axis < 3; ++axis)
                total += weights[axis] = std::exp(-energies[axis] / kT);
            double expected = 0.0;
            for (int axis = 0; axis < 3; ++axis) expected += weights[axis] / total * energies[axis];
            EXPECT_NEAR(EvaluatePotential(ion, x, y, z).Energy, expected,
                        1e-12 * std::fabs(expected) + 1e-15)
                << c.potential << " at " << x << ", " << y << ", " << z;
        }
    }
}

// A gas row of a shape the engine has no form for (three pair-term sites, as carbon dioxide would
// be, or two unlike ones) is refused, not followed as helium or nitrogen.
TEST(IonGasPotential, AGasOfAnotherShapeIsRefused) {
    const std::vector<double> one{0.0}, charge{1.0}, epsilon{2e-3}, sigma{3.2};
    const IonAtoms atom{one, one, one, charge, epsilon, sigma};
    Gas carbonDioxide = *FindGas("n2");
    carbonDioxide.Label = "carbon dioxide";
    carbonDioxide.Sites = {{-1.16, -0.35, true}, {0.0, 0.7, true}, {1.16, -0.35, true}};
    Gas unlike = *FindGas("n2");
    unlike.Sites = {{-0.5, -0.2, true}, {0.6, -0.2, true}};
    for (const Gas& gas : {carbonDioxide, unlike})
        EXPECT_THROW(MakeIonGasPotential(atom, gas, 300.0), std::invalid_argument) << gas.Label;
    // The program's own rows: helium's single site, nitrogen's two about a charged centre.
    EXPECT_FALSE(MakeIonGasPotential(atom, *FindGas("he"), 300.0).IsMolecule());
    EXPECT_EQ(MakeIonGasPotential(atom, *FindGas("n2"), 300.0).HalfBond, 1.0976 / 2);
}

TEST(Trajectory, AnExp6PathFollowedBackwardsReturnsToItsStartWithItsEnergy) {
    const IonGasPotential ion = BentExp6Ion();
    TrajectoryLimits limits;
    limits.StartDistance = 30.0;
    limits.ExitRadius = 30.0;
    limits.Tolerance = 1e-9;
    for (const double b : {0.0, 1.5, 3.0, 5.0}) {
        PhaseState state{b, 0.4 * b, -30.0, 0.0, 0.0, std::sqrt(2 * 0.02)};
        const PhaseState start = state;
        const TrajectoryOutcome there = Integrate(ion, state, limits);
        ASSERT_TRUE(there.Completed);
        EXPECT_LT(there.EnergyDrift, 1e-7) << "b = " << b;
        state.Vx = -state.Vx;
        state.Vy = -state.Vy;
        state.Vz = -state.Vz;
        limits.ExitRadius = std::hypot(start.X, start.Y, start.Z) - 1e-9;
        const TrajectoryOutcome back = Integrate(ion, state, limits);
        limits.ExitRadius = 30.0;
        ASSERT_TRUE(back.Completed);
        const double t = (state.Z - start.Z) / state.Vz;
        EXPECT_NEAR(state.X - t * state.Vx, start.X, 1e-4) << "b = " << b;
        EXPECT_NEAR(state.Y - t * state.Vy, start.Y, 1e-4) << "b = " << b;
    }
}

TEST(Trajectory, APathFollowedBackwardsReturnsToItsStartWithItsEnergy) {
    const IonGasPotential ion = BentIon();
    TrajectoryLimits limits;
    limits.StartDistance = 30.0;
    limits.ExitRadius = 30.0;
    limits.Tolerance = 1e-9;
    for (const double b : {0.0, 1.5, 3.0, 5.0}) {
        PhaseState state{b, 0.4 * b, -30.0, 0.0, 0.0, std::sqrt(2 * 0.02)};
        const PhaseState start = state;
        const TrajectoryOutcome there = Integrate(ion, state, limits);
        ASSERT_TRUE(there.Completed);
        EXPECT_LT(there.EnergyDrift, 1e-7) << "b = " << b;
        state.Vx = -state.Vx;
        state.Vy = -state.Vy;
        state.Vz = -state.Vz;
        limits.ExitRadius = std::hypot(start.X, start.Y, start.Z) - 1e-9;
        const TrajectoryOutcome back = Integrate(ion, state, limits);
        limits.ExitRadius = 30.0;
        ASSERT_TRUE(back.Completed);
        // It leaves where it came in, along the line it came in on.
        const double along = -state.Vz / std::hypot(state.Vx, state.Vy, state.Vz);
        EXPECT_NEAR(along, 1.0, 1e-8) << "b = " << b;
        const double t = (state.Z - start.Z) / state.Vz;  // back to the start plane
        EXPECT_NEAR(state.X - t * state.Vx, start.X, 1e-4) << "b = " << b;
        EXPECT_NEAR(state.Y - t * state.Vy, start.Y, 1e-4) << "b = " << b;
    }
}

CollisionAtoms BentMolecule(double shiftX, double shiftY, double shiftZ, bool turned) {
    const IonGasPotential ion = BentIon();
    CollisionAtoms atoms;
    for (std::size_t i = 0; i < ion.X.size(); ++i) {
        // A quarter turn about Z, then a shift.
        const double x = turned ? -ion.Y[i] : ion.X[i];
        const double y = turned ? ion.X[i] : ion.Y[i];
        atoms.X.push_back(x + shiftX);
        atoms.Y.push_back(y + shiftY);
        atoms.Z.push_back(ion.Z[i] + shiftZ);
        const double sigma = std::pow(ion.Sigma6[i], 1.0 / 6);
        atoms.CollisionRadius.push_back(sigma);
        atoms.CollisionRadiusSq.push_back(sigma * sigma);
        atoms.PairEpsilon.push_back(ion.FourEpsilon[i] / 4);
        atoms.PairSigma.push_back(sigma);
        atoms.Charge.push_back(ion.Charge[i]);
    }
    return atoms;
}

TEST(ScatteringMethods, TheFiguresDoNotDependOnWhereTheMoleculeSitsOrHowItIsTurned) {
    for (const MethodKind method : {MethodKind::Trajectory, MethodKind::HardSphere}) {
        CrossSectionSettings settings = Scattering(method, 298.0, 0.5);
        const CrossSectionResult here = ComputeCrossSection(BentMolecule(0, 0, 0, false), settings);
        // Moved far away: the same frame about the molecule, the same samples.
        const CrossSectionResult there =
            ComputeCrossSection(BentMolecule(250.0, -75.0, 40.0, false), settings);
        EXPECT_NEAR(there.Mean, here.Mean, 1e-6 * here.Mean);
        // Turned: other samples, the same average.
        settings.Seed = 7;
        const CrossSectionResult turned =
            ComputeCrossSection(BentMolecule(0, 0, 0, true), settings);
        EXPECT_NEAR(turned.Mean, here.Mean,
                    3 * std::hypot(here.StandardError, turned.StandardError));
    }
}

TEST(ScatteringMethods, TheSameSeedGivesTheSameFiguresOnAnyThreadCount) {
    for (const MethodKind method : {MethodKind::Trajectory, MethodKind::HardSphere}) {
        CrossSectionSettings settings = Scattering(method, 298.0, 2.0);
        settings.Threads = 1;
        const CrossSectionResult one = ComputeCrossSection(BentMolecule(0, 0, 0, false), settings);
        settings.Threads = 3;
        const CrossSectionResult three =
            ComputeCrossSection(BentMolecule(0, 0, 0, false), settings);
        EXPECT_EQ(one.Mean, three.Mean);
        EXPECT_EQ(one.StandardError, three.StandardError);
        EXPECT_EQ(one.Scattering.Trajectories, three.Scattering.Trajectories);
    }
}

// Two atoms far apart scatter as two atoms: the paths and rays are drawn over the cells of their
// shadow, not the empty space between them, and no precision is claimed on the first few
// rotations (where every ray once missed, and a mean of 0 "reached" any precision).
TEST(ScatteringMethods, AtomsFarApartScatterAsTwoAtoms) {
    for (const MethodKind method : {MethodKind::HardSphere, MethodKind::Trajectory}) {
        SCOPED_TRACE(MethodOf(method).Name);
        CollisionAtoms pair = OneAtom(1.34e-3, 3.043), one = pair;
        for (std::vector<double>* values :
             {&pair.X, &pair.Y, &pair.Z, &pair.CollisionRadius, &pair.CollisionRadiusSq,
              &pair.PairEpsilon, &pair.PairSigma})
            values->push_back(values->front());
        pair.X.back() = method == MethodKind::HardSphere ? 10000.0 : 1000.0;
        const CrossSectionSettings settings =
            Scattering(method, 298.0, method == MethodKind::HardSphere ? 0.5 : 2.0);
        const CrossSectionResult apart = ComputeCrossSection(pair, settings);
        const CrossSectionResult alone = ComputeCrossSection(one, settings);
        EXPECT_TRUE(apart.PrecisionReached);
        EXPECT_GE(apart.Directions, 256);
        EXPECT_NEAR(apart.Mean, 2 * alone.Mean,
                    3 * std::hypot(apart.StandardError, 2 * alone.StandardError));
    }
}

// Keeping the figures keeps every rotation's, in order: their plain mean is the figure.
TEST(ScatteringMethods, KeptFiguresAreEveryRotations) {
    CrossSectionSettings settings = Scattering(MethodKind::HardSphere, 298.0, 1.0);
    settings.KeepAreas = true;
    const CrossSectionResult result = ComputeCrossSection(BentMolecule(0, 0, 0, false), settings);
    ASSERT_EQ(static_cast<long long>(result.Areas.size()), result.Directions);
    double sum = 0.0;
    for (const double area : result.Areas) sum += area;
    EXPECT_NEAR(sum / static_cast<double>(result.Areas.size()), result.Mean, 1e-9 * result.Mean);
}

struct BeyondAnyAtom {
    const char* Name;
    double Charge, Epsilon, Sigma;
    const char* Message;
};

void PrintTo(const BeyondAnyAtom& c, std::ostream* out) {
    *out << c.Name;
}

class PairTermsBeyondAnyAtom : public testing::TestWithParam<BeyondAnyAtom> {};

// Terms that would make the reach of the paths astronomical are refused before any path, with the
// atom named; they once overflowed the shadow's grid.
TEST_P(PairTermsBeyondAnyAtom, AreRefusedWithTheAtomNamed) {
    const BeyondAnyAtom& c = GetParam();
    CollisionAtoms atoms = BentMolecule(0, 0, 0, false);
    atoms.Charge[1] = c.Charge;
    atoms.PairEpsilon[1] = c.Epsilon;
    atoms.PairSigma[1] = c.Sigma;
    try {
        ComputeCrossSection(atoms, Scattering(MethodKind::Trajectory, 298.0, 1.0));
        FAIL() << "no error";
    } catch (const CrossSectionError& error) {
        EXPECT_STREQ(error.what(), c.Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Terms, PairTermsBeyondAnyAtom,
    testing::Values(
        BeyondAnyAtom{"HugeSigma", 0.0, 1e-3, 1e30,
                      "atom 2: the pair term's distance 1e+30 angstrom is beyond any atom's "
                      "(more than 0, at most 20)"},
        BeyondAnyAtom{"ZeroSigma", 0.0, 1e-3, 0.0,
                      "atom 2: the pair term's distance 0 angstrom is beyond any atom's (more "
                      "than 0, at most 20)"},
        BeyondAnyAtom{"DeepWell", 0.0, 50.0, 3.0,
                      "atom 2: the pair term's well depth 50 eV is beyond any atom's (0 to 1)"},
        BeyondAnyAtom{"NanWell", 0.0, std::nan(""), 3.0,
                      "atom 2: the pair term's well depth nan eV is beyond any atom's (0 to 1)"},
        BeyondAnyAtom{"InfiniteCharge", INFINITY, 1e-3, 3.0,
                      "atom 2: the partial charge is not a finite number"}),
    [](const testing::TestParamInfo<BeyondAnyAtom>& info) { return std::string(info.param.Name); });

TEST(ScatteringMethods, TheGridAveragingIsRefused) {
    CrossSectionSettings settings = Scattering(MethodKind::Trajectory, 298.0, 1.0);
    settings.Average = Averaging::Grid;
    EXPECT_THROW(ComputeCrossSection(BentMolecule(0, 0, 0, false), settings), CrossSectionError);
}

}  // namespace
}  // namespace kestrane
