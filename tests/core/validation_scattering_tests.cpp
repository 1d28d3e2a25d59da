// The trajectory method and exact hard-sphere scattering against figures others have published:
// the tabulated collision integral of the Lennard-Jones 12-6 potential, MOBCAL's own outputs
// for naphthalene, N2O and choline in helium, and MobCal-MPI's for a small ion under its own
// potential. These take seconds each, so the sanitizer builds leave them out (ctest label
// "validation").

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "TestData.h"
#include "engine/CrossSection.h"
#include "engine/trajectory/CollisionSampling.h"
#include "model/RadiusSet.h"
#include "readers/StructureStream.h"
#include "run/CollisionRadii.h"
#include "run/MeasureStructure.h"
#include "run/RequestBuilder.h"

namespace kestrane {
namespace {

constexpr double Pi = std::numbers::pi;

// Neufeld, Janzen and Aziz, J. Chem. Phys. 57 (1972) 1100: their fit of the tabulated reduced
// collision integral of the 12-6 potential, within 0.064 % for 0.3 <= T* <= 100.
double NeufeldOmega11(double reducedTemperature) {
    const double t = reducedTemperature;
    return 1.06036 / std::pow(t, 0.15610) + 0.19300 / std::exp(0.47635 * t) +
           1.03587 / std::exp(1.52996 * t) + 1.76474 / std::exp(3.89411 * t);
}

TEST(TrajectoryMethod, OneLennardJonesAtomGivesTheTabulatedCollisionIntegral) {
    const double sigma = 3.0, temperature = 300.0;
    CrossSectionSettings settings;
    settings.Average = Averaging::Sphere;
    settings.Method = MethodKind::Trajectory;
    settings.Temperature = temperature;
    settings.PrecisionPercent = 0.25;
    settings.Threads = 2;
    for (const double reducedTemperature : {0.5, 1.0, 4.0, 20.0}) {
        CollisionAtoms atom;
        atom.X = atom.Y = atom.Z = {0.0};
        atom.CollisionRadius = {sigma};
        atom.CollisionRadiusSq = {sigma * sigma};
        atom.PairEpsilon = {BoltzmannEvPerKelvin * temperature / reducedTemperature};
        atom.PairSigma = {sigma};
        const CrossSectionResult result = ComputeCrossSection(atom, settings);
        const double expected = Pi * sigma * sigma * NeufeldOmega11(reducedTemperature);
        EXPECT_TRUE(result.PrecisionReached);
        EXPECT_NEAR(result.Mean, expected, 3 * result.StandardError + 0.001 * expected)
            << "T* = " << reducedTemperature;
        EXPECT_EQ(result.Scattering.Failed, 0);
        EXPECT_LT(result.Scattering.WorstEnergyDrift, 1e-3);
    }
}

struct MobcalCase {
    const char* File;
    const char* Gas;
    const char* Method;
    const char* Potential;  // empty for the hard spheres
    const char* Temperature;
    double Printed;    // MOBCAL's figure, square angstrom
    double Tolerance;  // relative
};

// The figures MOBCAL printed for these inputs (../shared/data/mobcal/*.out); its own standard
// errors are 0.3 % (choline) to 0.8 % (naphthalene) for the trajectory method. In nitrogen,
// MOBCAL's 0.35 % and this program's put two standard errors of the difference at 1 %, and
// MOBCAL leaves out the deflections below 1 - cos chi = 0.0005 at large impact parameters, so the
// bound there is 1.5 %.
class MobcalFigures : public testing::TestWithParam<MobcalCase> {};

TEST_P(MobcalFigures, AreMetWithinTheirUncertainty) {
    const MobcalCase& c = GetParam();
    KESTRANE_REQUIRE_SHARED_DATA(std::string("mobcal/") + c.File);
    // The inputs of the older MOBCAL are named .mjf; they are read as the .mfj they are.
    GivenOptions given;
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"method", c.Method},
                                      {"gas", c.Gas},
                                      {"temperature", c.Temperature},
                                      {"precision", std::string(c.Method) == "tm" ? "0.35" : "0.1"},
                                      {"threads", "2"}})
        given.Set(name, OptionValue::Text(value));
    if (*c.Potential) given.Set("potential", OptionValue::Text(c.Potential));
    const SigmaRequest request = BuildSigmaRequest(given);
    const std::string text = test::ReadBytes(test::SharedDataPath(std::string("mobcal/") + c.File));
    const auto stream = StructuresOfText(text, GeometryFormat::Mfj, request.Reading);
    const Structure structure = *stream->Next();
    const SigmaResult result =
        MeasureStructure(request, LoadRadiusSet(request.Radii), c.File, structure, 2);
    EXPECT_NEAR(result.MeanSigma, c.Printed, c.Tolerance * c.Printed) << ResultSummary(result);
    // Nitrogen's force holds its orientation weights fixed, so a long, orbiting path may drift in
    // energy past the limit; such paths are counted, and stay rare.
    EXPECT_LE(result.FailedTrajectories, result.Trajectories / 10000) << ResultSummary(result);
}

INSTANTIATE_TEST_SUITE_P(
    InHelium, MobcalFigures,
    testing::Values(MobcalCase{"naph.mjf", "he", "tm", "mobcal2000", "298", 61.042, 0.01},
                    MobcalCase{"naph.mjf", "he", "ehss", "", "298", 65.724, 0.005},
                    MobcalCase{"n2o.mjf", "he", "tm", "mobcal2000", "298", 33.073, 0.01},
                    MobcalCase{"n2o.mjf", "he", "ehss", "", "298", 32.672, 0.005},
                    MobcalCase{"Choline.mfj", "he", "tm", "mobcal2012", "301", 55.402, 0.01},
                    MobcalCase{"Choline.mfj", "he", "ehss", "", "301", 63.473, 0.005},
                    MobcalCase{"Choline.mfj", "n2", "tm", "kim2008", "301", 115.92, 0.015}),
    [](const testing::TestParamInfo<MobcalCase>& info) {
        std::string name = std::string(info.param.File).substr(0, 4) + "_" + info.param.Gas + "_" +
                           info.param.Method;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

struct MobcalMpiCase {
    const char* Gas;
    double Printed;             // MobCal-MPI's CCS at T_eff = T_bath, square angstrom
    double PrintedUncertainty;  // its printed "uncertainty", relative
    const char* Precision;      // this program's, percent
};

// MobCal-MPI 2.0.3 (MobCal_MPI.f, built with gfortran at -O2, one process) on the hand-written
// fixture tests/data/mfj/methylammonium-mobcalmpi.mfj at 300 K, its run line
// "10 40 500 1 -20261217 300.0" in helium and "10 40 300 2 -20261217 300.0" in nitrogen (itn inp
// imp gas seed T): the CCS of its "Mobility Summary" at E/N = 0, 32.08 A^2 (uncertainty 1.73 %) and
// 114.66 A^2 (2.05 %), no failed trajectories. Its uncertainties dominate the bound.
class MobcalMpiFigures : public testing::TestWithParam<MobcalMpiCase> {};

TEST_P(MobcalMpiFigures, AreMetWithinTheCombinedUncertainty) {
    const MobcalMpiCase& c = GetParam();
    GivenOptions given;
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"method", "tm"},
                                      {"gas", c.Gas},
                                      {"potential", "mobcalmpi"},
                                      {"temperature", "300"},
                                      {"precision", c.Precision},
                                      {"threads", "2"}})
        given.Set(name, OptionValue::Text(value));
    const SigmaRequest request = BuildSigmaRequest(given);
    const std::string path = test::TestDataPath("mfj/methylammonium-mobcalmpi.mfj");
    const auto stream =
        StructuresOfText(test::ReadBytes(path), GeometryFormat::Mfj, request.Reading);
    const SigmaResult result =
        MeasureStructure(request, LoadRadiusSet(request.Radii), path, *stream->Next(), 2);
    // Two combined standard errors: 1.2 A^2 in helium, 4.9 in nitrogen, where the Lennard-Jones
    // potentials' figures (34.65 and 100.27) lie 2.6 and 14 away.
    const double combined = std::hypot(result.StandardError, c.PrintedUncertainty * c.Printed);
    EXPECT_NEAR(result.MeanSigma, c.Printed, 2 * combined) << ResultSummary(result);
    EXPECT_LE(result.FailedTrajectories, result.Trajectories / 10000) << ResultSummary(result);
}

INSTANTIATE_TEST_SUITE_P(MethylammoniumAt300K, MobcalMpiFigures,
                         testing::Values(MobcalMpiCase{"he", 32.08, 0.0173, "0.5"},
                                         MobcalMpiCase{"n2", 114.66, 0.0205, "1"}),
                         [](const testing::TestParamInfo<MobcalMpiCase>& info) {
                             return std::string(info.param.Gas);
                         });

}  // namespace
}  // namespace kestrane
