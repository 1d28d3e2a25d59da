// kestrane-cli sigma --method ehss|tm: the result line and JSON, the same figures on any number of
// threads, and the runs refused before any work or failed per file with a message.

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "RunCli.h"

namespace {

// Parses all of standard output as one JSON value, so it suits runs of a single structure: output
// of one object per line for several files would make the parse throw. A failed run is reported
// with its error text first, and the parse still goes ahead, since a function that returns a value
// cannot use ASSERT.
nlohmann::json JsonOf(const CliRun& run) {
    EXPECT_EQ(run.Status, 0) << run.Err;
    return nlohmann::json::parse(run.Out);
}

TEST(ScatteringMethods, PrintTheMethodGasPotentialAndPaths) {
    const CliRun run = RunCli({"sigma", CliData("water-cation.mfj"), "--method", "tm",
                               "--precision", "5", "--temperature", "298"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    // The first line is the path of the file, the second its result.
    ASSERT_EQ(lines.size(), 2u);
    // regex_match has to cover the whole line, so extra text at either end fails. The figures are
    // left open, but not their shape: three decimals each, and a single digit before the point of
    // the relative error, so an error printed as 10 % or more would not match.
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex(R"(TM in he \(mobcal2000\), T = 298 K,  Sigma = \d+\.\d{3},  SE = )"
                             R"(\d+\.\d{3} \(\d\.\d{3} %\),  \d+ paths)")))
        << lines[1];
}

// Checks which keys each method writes as well as their values: a key that belongs to another
// method has to be absent, not null or empty.
TEST(ScatteringMethods, JsonCarriesTheMethodTheGasAndTheCounts) {
    const nlohmann::json tm =
        JsonOf(RunCli({"sigma", CliData("water-cation.mfj"), "--method", "tm", "--potential",
                       "mobcal2012", "--directions", "64", "--json", "--mobility"}));
    EXPECT_EQ(tm["method"], "tm");
    EXPECT_EQ(tm["gas"], "he");
    EXPECT_EQ(tm["potential"], "mobcal2012");
    // No temperature was asked for, so this is the default, and so is the averaging over the
    // sphere below.
    EXPECT_EQ(tm["temperature"], 300.0);
    EXPECT_EQ(tm["average"], "sphere");
    EXPECT_EQ(tm["directions"], 64);
    // Each of the 64 directions is one rotation, and each rotation is followed at four energies:
    // 256 trajectories in all.
    EXPECT_EQ(tm["trajectories"], 4 * 64) << "four energy strata per rotation";
    EXPECT_EQ(tm["failed_trajectories"], 0);
    EXPECT_FALSE(tm.contains("area"));
    EXPECT_GT(tm["sigma_se"].get<double>(), 0.0);

    const nlohmann::json ehss =
        JsonOf(RunCli({"sigma", CliData("water-cation.mfj"), "--method", "ehss", "--json"}));
    EXPECT_EQ(ehss["method"], "ehss");
    EXPECT_EQ(ehss["radii"], "mobcal-he") << "MOBCAL's hard spheres unless others are given";
    EXPECT_FALSE(ehss.contains("potential"));
    EXPECT_GT(ehss["trajectories"].get<long long>(), 0);

    // The projection approximation names its method too, and keeps its area.
    const nlohmann::json pa = JsonOf(RunCli({"sigma", Naphthalene(), "--json"}));
    EXPECT_EQ(pa["method"], "pa");
    EXPECT_EQ(pa["area"], "exact");
    EXPECT_FALSE(pa.contains("trajectories"));
}

// The run names no potential, so kim2008 has to follow from the gas alone; helium's default,
// mobcal2000, would be refused here.
TEST(ScatteringMethods, NitrogenTakesItsOwnPotentialAndMass) {
    const nlohmann::json n2 =
        JsonOf(RunCli({"sigma", CliData("water-cation.mfj"), "--method", "tm", "--gas", "n2",
                       "--directions", "32", "--json", "--mobility", "--ion-mass", "19"}));
    EXPECT_EQ(n2["gas"], "n2");
    EXPECT_EQ(n2["potential"], "kim2008");
    // The mobility takes nitrogen's mass: the same as the mobility command's with 28.0134 u
    // (helium's 4 u would give a figure 1.85 times higher).
    char sigma[32];
    // Seventeen significant digits are enough for a double to be read back unchanged, so the
    // mobility command starts from the same cross section as the run above. The longest such text,
    // with sign and exponent, is 24 characters and fits the buffer.
    std::snprintf(sigma, sizeof sigma, "%.17g", n2["sigma"].get<double>());
    const nlohmann::json same = JsonOf(RunCli(
        {"mobility", "--sigma", sigma, "--ion-mass", "19", "--gas-mass", "28.0134", "--json"}));
    // The mobility goes with one over the root of the reduced mass. For 19 u that is 11.32 u with
    // nitrogen and 3.30 u with helium, and the root of their ratio is the 1.85 above. The bound is
    // relative, leaving room for rounding alone. Neither command sets a temperature or pressure,
    // so both must fall back on the same ones.
    EXPECT_NEAR(n2["k0"].get<double>(), same["k0"].get<double>(), 1e-12 * same["k0"].get<double>());
}

// The run is given a precision and no path count, so it decides for itself when to stop. Equal
// figures therefore need the same stopping point on both thread counts, not just the same sum.
TEST(ScatteringMethods, GiveTheSameFiguresOnAnyNumberOfThreads) {
    for (const char* method : {"tm", "ehss"}) {
        std::vector<std::string> arguments = {
            "sigma", CliData("water-cation.mfj"), "--method", method, "--precision", "3", "--json"};
        // The thread count has to stay the last argument, because the second run replaces it
        // through back().
        arguments.insert(arguments.end(), {"--threads", "1"});
        const nlohmann::json one = JsonOf(RunCli(arguments));
        arguments.back() = "2";
        const nlohmann::json two = JsonOf(RunCli(arguments));
        // The numbers are compared exactly, with no tolerance: a sum taken in the order the
        // threads happen to finish could differ in its last bits and fail here.
        EXPECT_EQ(one["sigma"], two["sigma"]) << method;
        EXPECT_EQ(one["sigma_se"], two["sigma_se"]) << method;
    }
}

// A requested count is a lower bound on the paths followed. It is divided by the paths of one
// rotation and rounded up, then rounded up again to sets of 32 rotations, so 1000 trajectories
// become 1024 and 5000 rays become 5696.
TEST(ScatteringMethods, FixedPathCountsRoundUpToWholeSetsOfRotations) {
    const struct {
        const char* Method;
        const char* Paths;
        long long Rotations;  // whole sets of 32 rotations
        long long Followed;
    } cases[] = {{"tm", "1000", 256, 4 * 256},    // 250 rotations of 4 trajectories, then 8 sets
                 {"ehss", "5000", 64, 89 * 64}};  // 57 rotations of 89 rays, then 2 sets
    for (const auto& c : cases) {
        const nlohmann::json run = JsonOf(RunCli({"sigma", CliData("water-cation.mfj"), "--method",
                                                  c.Method, "--trajectories", c.Paths, "--json"}));
        EXPECT_EQ(run["directions"], c.Rotations) << c.Method;
        EXPECT_EQ(run["trajectories"], c.Followed) << c.Method;
    }
}

// --charge-distribution equal replaces the file's charges with MOBCAL's "equal": the same figure
// as the file that asks for it, and a structure without charges becomes measurable.
TEST(ScatteringMethods, EqualChargesAreMobcalsEqual) {
    // A fixed count makes the runs follow equally many paths, so their figures can be compared
    // exactly. 256 trajectories are 64 rotations, two whole sets of 32, and nothing is rounded up.
    const std::vector<std::string> fixed = {"--method", "tm", "--trajectories", "256", "--json"};
    // Runs one file with the shared options first and the extra ones after them, and returns its
    // JSON object. Passing no extra options gives the figure with the charges as the file states
    // them.
    auto run = [&](const std::string& file, std::vector<std::string> extra) {
        std::vector<std::string> arguments = {"sigma", file};
        arguments.insert(arguments.end(), fixed.begin(), fixed.end());
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return JsonOf(RunCli(arguments));
    };
    const nlohmann::json spread =
        run(CliData("water-cation.mfj"), {"--charge-distribution", "equal"});
    const nlohmann::json asked = run(CliData("water-cation-equal.mfj"), {});
    const nlohmann::json own = run(CliData("water-cation.mfj"), {});
    EXPECT_EQ(spread["sigma"], asked["sigma"]);
    // Without this check an option that was silently ignored could go unnoticed.
    EXPECT_NE(spread["sigma"], own["sigma"]) << "the file's own charges were kept";
    // A doubly charged ion spreads twice the charge: a stronger ion-induced dipole.
    const nlohmann::json twice =
        run(CliData("water-cation.mfj"), {"--charge-distribution", "equal", "--charge", "2"});
    EXPECT_GT(twice["sigma"].get<double>(), spread["sigma"].get<double>());
    // Naphthalene's file has no charges and the trajectory method refuses it as it stands (the
    // NoCharges case below), so getting a figure at all shows that the option supplied them.
    const nlohmann::json naphthalene = run(Naphthalene(), {"--charge-distribution", "equal"});
    EXPECT_GT(naphthalene["sigma"].get<double>(), 0.0);
}

// Two carbons 10 000 angstrom apart once gave Sigma = 0.000 "to 0.1 %": every ray of the first
// rotations missed both. Their figure is two discs of MOBCAL's carbon (2 pi 2.7^2 = 45.8).
TEST(ScatteringMethods, AtomsFarApartGiveTheirDiscsNotZero) {
    const CliRun run = RunCli({"sigma", CliData("carbons-far-apart.xyz"), "--method", "ehss"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The wide gap must not bring a warning either: the hard spheres use no grid that could be too
    // coarse for it.
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    std::smatch sigma;
    // The match keeps iterators into lines[1], so that string has to outlive it; matching against
    // a temporary would leave sigma[1] dangling.
    ASSERT_TRUE(std::regex_search(lines[1], sigma, std::regex(R"(Sigma = (\d+\.\d+))")))
        << lines[1];
    // The tolerance of 0.5 is about 1 % of 45.8, room for the scatter of a random average but far
    // too little for a missed disc, which would halve the figure.
    EXPECT_NEAR(std::stod(sigma[1]), 2 * 3.14159265 * 2.7 * 2.7, 0.5);
}

// A MobCal-MPI input whose alpha passes as a positive number but no atom has once overflowed the
// shadow's grid and crashed, losing the figure of the file before it.
TEST(ScatteringMethods, ParametersBeyondAnyAtomFailTheirFileAndKeepTheOthers) {
    // The good file comes first, so its figure already exists when the second file fails.
    const std::string good = CliData("../../data/mfj/methylammonium-mobcalmpi.mfj");
    const std::string huge = CliData("methylammonium-huge-alpha.mfj");
    const CliRun run = RunCli({"sigma", good, huge, "--method", "tm", "--gas", "n2", "--potential",
                               "mobcalmpi", "--trajectories", "64"});
    // Status 1 means that a file failed while the run went on; options refused before any work
    // give 2.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "kestrane-cli: " + huge +
                           ": atom 5: the MMFF94 parameter alpha = 1e+300 is outside any atom's "
                           "range (more than 0, at most 100)\n");
    const std::vector<std::string> lines = Lines(run.Out);
    // Two lines are the good file's path and its result. The failed file prints nothing here, not
    // even its path.
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_EQ(lines[0], good);
    EXPECT_NE(lines[1].find("TM in n2 (mobcalmpi)"), std::string::npos) << lines[1];
}

// One refused run. Arguments follow the word sigma. Status is 2 when the options themselves are
// refused and 1 when the structure cannot be measured. Message need only occur somewhere in the
// error text, so a case may give just the part that matters.
struct Refusal {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    const char* Message;
};

class ScatteringRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(ScatteringRefusals, SayWhy) {
    const Refusal& refusal = GetParam();
    std::vector<std::string> arguments = {"sigma"};
    arguments.insert(arguments.end(), refusal.Arguments.begin(), refusal.Arguments.end());
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.Status, refusal.Status);
    EXPECT_NE(run.Err.find(refusal.Message), std::string::npos) << run.Err;
}

// The last argument makes each Name part of its test's name, so names must be unique and hold
// nothing but letters, digits and underscores, or GoogleTest stops at registration.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScatteringRefusals,
    testing::Values(
        Refusal{"GridAveraging",
                {CliData("water-cation.mfj"), "--method", "tm", "--average", "grid"},
                2,
                "--average: grid applies only to the projection approximation; --method tm "
                "averages over random rotations"},
        Refusal{"GridOption",
                {CliData("water-cation.mfj"), "--method", "ehss", "--angles", "10"},
                2,
                "--angles: applies only to the projection approximation, not --method ehss"},
        Refusal{"PotentialWithoutTm",
                {CliData("water-cation.mfj"), "--potential", "mobcal2012"},
                2,
                "--potential: applies only to --method tm"},
        Refusal{"NitrogenWithoutTm",
                {CliData("water-cation.mfj"), "--gas", "n2", "--method", "ehss"},
                2,
                "--gas: n2 applies only to --method tm; the projection approximation and the hard "
                "spheres are helium's"},
        Refusal{"HeliumPotentialInNitrogen",
                {CliData("water-cation.mfj"), "--gas", "n2", "--method", "tm", "--potential",
                 "mobcal2012"},
                2,
                "--potential: mobcal2012 describes helium; --gas n2 takes kim2008 or mobcalmpi"},
        Refusal{"MobcalMpiWithoutMmffParameters",
                {CliData("water-cation.mfj"), "--method", "tm", "--gas", "n2", "--potential",
                 "mobcalmpi"},
                1,
                "the potential mobcalmpi needs each atom's MMFF94 parameters (alpha, N, A, G), "
                "which MobCal-MPI's nine-column .mfj atom lines give (x y z mass charge alpha N A "
                "G) or Python's Structure(mmff=...); "},
        Refusal{"PathsWithoutScattering",
                {Naphthalene(), "--trajectories", "1000"},
                2,
                "--trajectories: applies only to --method tm and --method ehss; the projection "
                "approximation follows no paths"},
        Refusal{"PathsAndPrecision",
                {Naphthalene(), "--method", "ehss", "--trajectories", "1000", "--precision", "1"},
                2,
                "--trajectories and --precision: give one of them"},
        Refusal{"EqualChargesWithoutTm",
                {Naphthalene(), "--method", "ehss", "--charge-distribution", "equal"},
                2,
                "--charge-distribution: applies only to --method tm"},
        Refusal{"NoThermalEnergy",
                {CliData("water-cation.mfj"), "--method", "tm", "--temperature", "0"},
                2,
                "--temperature: the trajectory method takes 1 to 100000 K, not 0"},
        Refusal{"NoCharges",
                {Naphthalene(), "--method", "tm"},
                1,
                "the trajectory method needs partial charges, and this structure has none"},
        Refusal{"ElementWithoutPairTerm",
                {CliData("fluoride-cation.mfj"), "--method", "tm"},
                1,
                "atom 2 (F): the potential mobcal2000 has no pair term for F"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.Name); });

}  // namespace
