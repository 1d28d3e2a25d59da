// kestrane-cli sigma --average sphere: the result line and JSON, radius sets, MOBCAL's inputs and
// printed figures, and the same figures on any number of threads.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "RunCli.h"

namespace {

// Each test runs the command-line program through RunCli and judges only what a user would see:
// the exit status, the text on standard output, the error text and the method line, which CliRun
// holds apart from the output. JSON output goes through JsonOf, which also expects a zero status,
// so those tests go straight to the fields. Figures are checked against known values, against a
// second run reaching the same figure by other options, or against the text of a run that must
// match to the last character. The tests share no state and may run in any order. The path below
// serves the MOBCAL comparison alone, which is skipped where its folder is absent.
const std::string kShared = std::string(KESTRANE_CLI_DATA) + "/../../../../shared/data";

// The status check is EXPECT, since ASSERT cannot be used in a function that returns a value. A
// failed run is therefore still parsed, and output that is not JSON ends the test with the
// parser's exception, after the error text has been reported.
nlohmann::json JsonOf(const CliRun& run) {
    EXPECT_EQ(run.Status, 0) << run.Err;
    return nlohmann::json::parse(run.Out);
}

TEST(SphereAveraging, PrintsTheMeanWithItsStandardErrorAndDirections) {
    // No precision or direction count is given, so this also covers the defaults of the sphere
    // average.
    const CliRun run = RunCli({"sigma", Naphthalene(), "--average", "sphere"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    // One line for the path and one for the figures. ASSERT, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Naphthalene());
    std::smatch match;
    // regex_match needs the whole line to fit, so an extra field or a changed gap fails. The
    // groups are the directions, the mean, its error and the error in percent. The match points
    // into lines[1], which must stay alive and unchanged while the groups are read.
    ASSERT_TRUE(std::regex_match(
        lines[1], match,
        std::regex(
            R"(Directions: (\d+),  rGas = 1\.2,  Sigma = (\d+\.\d{3}),  SE = (\d\.\d{3}) \((\d\.\d{3}) %\))")))
        << lines[1];
    const double sigma = std::stod(match[2]), error = std::stod(match[3]);
    EXPECT_NEAR(sigma, 70.3, 0.2);
    // The printed error is rounded to three decimals and can exceed the true one by 0.0005. At a
    // mean of 70.3 the limit is 0.0703 + 0.0005 = 0.0708.
    EXPECT_LE(error, 0.001 * sigma + 0.0005) << "the default precision is 0.1 %";
    // The directions come as 8 copies of one point set, all of the same size, so the total divides
    // by 8.
    EXPECT_EQ(std::stoi(match[1]) % 8, 0);
}

TEST(SphereAveraging, JsonCarriesTheAveragingTheRadiiAndTheError) {
    const nlohmann::json sphere = JsonOf(
        RunCli({"sigma", Naphthalene(), "--average", "sphere", "--directions", "256", "--json"}));
    EXPECT_EQ(sphere["average"], "sphere");
    EXPECT_EQ(sphere["area"], "exact");
    EXPECT_EQ(sphere["radii"], "default");
    // 256 over 8 copies asks for 32 points each. The rule holds 4m^2 points, which is 16 for m = 2
    // and 36 for m = 3, so each copy takes 36 and the total is 8 * 36 = 288.
    EXPECT_EQ(sphere["directions"], 288) << "8 copies of the Gauss rule's 36 points";
    EXPECT_GT(sphere["sigma_se"].get<double>(), 0.0);
    EXPECT_FALSE(sphere.contains("grid_steps")) << "no grid with the exact area";
    EXPECT_FALSE(sphere.contains("requested_orientations"));

    const nlohmann::json grid =
        JsonOf(RunCli({"sigma", Naphthalene(), "--average", "grid", "--json"}));
    EXPECT_EQ(grid["average"], "grid");
    EXPECT_EQ(grid["area"], "grid");
    // The grid average keeps its figure under mean_sigma and repeats it as sigma, so a reader of
    // the JSON can take sigma whichever averaging was used.
    EXPECT_EQ(grid["sigma"], grid["mean_sigma"]);
    EXPECT_EQ(grid["grid_steps"], 300);
    EXPECT_FALSE(grid.contains("sigma_se"));
}

// The true average is what a newcomer gets; the first line says how each figure was made, so that
// a figure copied from a terminal keeps its method, sizes and precision.
TEST(SphereAveraging, IsTheDefaultAndTheFirstLineNamesMethodRadiiAndPrecision) {
    // Each case pairs options with the complete first line they must produce. The line gives the
    // values in force and not just the options typed: 1000 trajectories are reported as at least
    // 1068 paths, EHSS names the mobcal-he radii without being told to, and the trajectory method
    // names its potential in place of the radii.
    const struct {
        std::vector<std::string> Options;
        const char* Method;
    } cases[] = {
        {{},
         "Method: PA (exact projected area), averaged over the sphere to 0.1 % standard error;  "
         "radii: default (element radii + gas radius 1.2)"},
        {{"--precision", "0.5", "--radii", "mobcal-he"},
         "Method: PA (exact projected area), averaged over the sphere to 0.5 % standard error;  "
         "radii: mobcal-he"},
        {{"--area", "grid", "--steps", "200", "--directions", "100"},
         "Method: PA (projected area on a 200-step grid), averaged over at least 100 sphere "
         "directions;  radii: default (element radii + gas radius 1.2)"},
        {{"--average", "grid", "--angles", "16", "--gas-radius", "1.5"},
         "Method: PA (projected area on a 300-step grid), averaged over the Alpha/Beta grid of 16 "
         "orientations (the desktop window's figure; no standard error);  radii: default "
         "(element radii + gas radius 1.5)"},
        {{"--method", "ehss", "--trajectories", "1000", "--temperature", "301"},
         "Method: EHSS (exact hard-sphere scattering) in he at 301 K, following at least 1068 "
         "paths;  radii: mobcal-he"},
        {{"--method", "tm", "--gas", "n2", "--charge-distribution", "equal", "--trajectories",
          "16"},
         "Method: TM (trajectory method) in n2 at 300 K, following at least 16 paths;  "
         "potential: kim2008"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"sigma", Naphthalene()};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        SCOPED_TRACE(c.Method);
        const CliRun run = RunCli(arguments);
        ASSERT_EQ(run.Status, 0) << run.Err;
        // Compared whole, so any change to the wording of the method line has to be made here as
        // well.
        EXPECT_EQ(run.Method, c.Method);
        // The figures follow it; JSON and CSV carry the same in their fields and have no such
        // line.
        EXPECT_EQ(Lines(run.Out).at(0), Naphthalene());
        // The same options with JSON added must leave the method line empty, so that the output
        // stays one parsable document.
        arguments.push_back("--json");
        EXPECT_EQ(RunCli(arguments).Method, "");
    }
    const std::vector<std::string> lines = Lines(RunCli({"sigma", Naphthalene()}).Out);
    EXPECT_TRUE(lines.at(1).starts_with("Directions: ")) << lines.at(1);
}

TEST(SphereAveraging, MobilityUsesTheSphereMean) {
    const nlohmann::json result =
        JsonOf(RunCli({"sigma", Naphthalene(), "--average", "sphere", "--mobility", "--json"}));
    // Naphthalene, C10H8: the ion mass is the structure's own unless given.
    EXPECT_NEAR(result["ion_mass"].get<double>(), 10 * 12.011 + 8 * 1.008, 1e-9);
    // dump() writes a number so that it reads back as the same double. The mobility command thus
    // starts from the very sigma and mass used above, and the results can be compared for equality
    // instead of within a tolerance.
    const nlohmann::json direct =
        JsonOf(RunCli({"mobility", "--sigma", result["sigma"].dump(), "--ion-mass",
                       result["ion_mass"].dump(), "--json"}));
    EXPECT_EQ(result["k0"], direct["k0"]);
    EXPECT_EQ(result["diffusion"], direct["diffusion"]);
    EXPECT_EQ(result["k"], direct["k"]);
    // A mass on the command line takes the place of the one summed from the atoms, 128.174 for
    // naphthalene.
    const nlohmann::json given = JsonOf(RunCli({"sigma", Naphthalene(), "--average", "sphere",
                                                "--mobility", "--ion-mass", "19", "--json"}));
    EXPECT_EQ(given["ion_mass"], 19.0);
}

TEST(SphereAveraging, GivesTheSameOutputOnAnyThreadCount) {
    // Two molecules in one run, so that the order of the results is covered along with their
    // figures.
    const std::vector<std::string> base = {"sigma",     Naphthalene(), CliData("one_carbon.xyz"),
                                           "--average", "sphere",      "--json"};
    std::vector<std::string> one = base, two = base, three = base;
    one.insert(one.end(), {"--threads", "1"});
    two.insert(two.end(), {"--threads", "2"});
    three.insert(three.end(), {"--threads", "3"});
    // The single-thread run is the reference. The others are compared as text, where a difference
    // in the last digit of a sum is enough to fail.
    const CliRun reference = RunCli(one);
    ASSERT_EQ(reference.Status, 0);
    EXPECT_EQ(RunCli(two).Out, reference.Out);
    EXPECT_EQ(RunCli(three).Out, reference.Out);
}

// The molecule is centred before it is turned, so coordinates far out lose nothing: the pair 1 A
// apart at x = 1e308 is the pair at the origin.
TEST(SphereAveraging, AMoleculeFarOutGivesItsFigureAtTheOrigin) {
    // Both ways of measuring an area are covered, since each has to work from the centred
    // coordinates.
    for (const char* area : {"exact", "grid"}) {
        SCOPED_TRACE(area);
        const nlohmann::json far =
            JsonOf(RunCli({"sigma", CliData("pair_at_1e308.xyz"), "--average", "sphere", "--area",
                           area, "--json"}));
        const nlohmann::json near =
            JsonOf(RunCli({"sigma", CliData("pair_at_origin.xyz"), "--average", "sphere", "--area",
                           area, "--json"}));
        EXPECT_EQ(far["sigma"], near["sigma"]);
        EXPECT_EQ(far["sigma_se"], near["sigma_se"]);
        EXPECT_EQ(far["directions"], near["directions"]);
        EXPECT_EQ(far["summary"], near["summary"]);
        // Equality alone would also hold if both runs had merged the two atoms into one. A figure
        // more than 1.1 times that of a single carbon, measured the same way, rules this out.
        EXPECT_GT(far["sigma"].get<double>(),
                  1.1 * JsonOf(RunCli({"sigma", CliData("one_carbon.xyz"), "--average", "sphere",
                                       "--area", area, "--json"}))["sigma"]
                            .get<double>())
            << "two discs, not one";
    }
}

// Discs of no size give a mean of 0, whose relative error is no number.
TEST(SphereAveraging, SaysThereIsNoRelativeErrorOfAZeroMean) {
    const CliRun run = RunCli({"sigma", CliData("one_carbon.xyz"), "--average", "sphere", "--radii",
                               CliData("radii_zero.txt"), "--directions", "8"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(Lines(run.Out).size(), 2u);
    // 8 directions ask for one point in each of 8 copies, but the smallest Gauss rule has 4, hence
    // 32. The percentage would be 0 / 0, so the line prints n/a in its place.
    EXPECT_EQ(Lines(run.Out)[1], "Directions: 32,  rGas = 0,  Sigma = 0.000,  SE = 0.000 (n/a)");
}

TEST(RadiusSets, AFileOfCollisionDistancesGivesWhatTheBuiltInSetGives) {
    const nlohmann::json builtIn = JsonOf(
        RunCli({"sigma", Naphthalene(), "--average", "sphere", "--radii", "mobcal-he", "--json"}));
    const nlohmann::json file = JsonOf(RunCli({"sigma", Naphthalene(), "--average", "sphere",
                                               "--radii", CliData("radii_ch.txt"), "--json"}));
    // Exact equality holds because both runs hand the same distances to the same directions; only
    // the source of the radii differs.
    EXPECT_EQ(file["sigma"], builtIn["sigma"]);
    EXPECT_EQ(builtIn["radii"], "mobcal-he");
    // The set already holds collision distances, with the gas included, so the gas radius is 0 and
    // nothing is added twice.
    EXPECT_EQ(builtIn["gas_radius"], 0.0);
    // The default radii with a gas radius of 1 are the same distances for C and H.
    const nlohmann::json withGas = JsonOf(
        RunCli({"sigma", Naphthalene(), "--average", "sphere", "--gas-radius", "1", "--json"}));
    // C is 1.7 + 1 = 2.7 and H is 1.2 + 1 = 2.2, the distances of the built-in set.
    EXPECT_EQ(withGas["sigma"], builtIn["sigma"]);
}

TEST(RadiusSets, AMissingElementOrABadRadiusFileIsAFileError) {
    const CliRun missing = RunCli({"sigma", Naphthalene(), "--radii", CliData("radii_carbon.txt")});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Out, "");
    // Atoms are numbered from 1 in the message. The ten carbons come first in the file, so the
    // first atom without a radius is number 11. Standard output stays empty, so a script never
    // picks up a partial result.
    EXPECT_EQ(missing.Err, "kestrane-cli: " + Naphthalene() + ": atom 11 (H): the radius set " +
                               CliData("radii_carbon.txt") + " has no radius for H\n");

    const CliRun negative =
        RunCli({"sigma", Naphthalene(), "--radii", CliData("radii_negative.txt")});
    EXPECT_EQ(negative.Status, 1);
    EXPECT_EQ(negative.Out, "");
    // Only the file and the line number are fixed here; the wording after them is free to change.
    EXPECT_NE(negative.Err.find(CliData("radii_negative.txt") + ": line 2: "), std::string::npos)
        << negative.Err;

    // A name that is neither a built-in set nor a file must appear in the message, so that a
    // typing error can be spotted.
    const CliRun absent = RunCli({"sigma", Naphthalene(), "--radii", "mobcal-xe"});
    EXPECT_EQ(absent.Status, 1);
    EXPECT_NE(absent.Err.find("mobcal-xe"), std::string::npos) << absent.Err;
}

// MOBCAL's own inputs and its printed "average PA cross section", which carries about 0.3 %
// Monte Carlo noise.
TEST(MobcalPeer, MeetsMobcalsPrintedProjectionApproximation) {
    struct Case {
        const char* File;
        // The printed figure also serves below as the key to the expected atom count.
        double Mobcal;
    };
    for (const Case c : {Case{"mobcal/naph.mjf", 64.155}, Case{"mobcal/n2o.mjf", 32.663},
                         Case{"mobcal/Choline.mfj", 61.075}}) {
        const std::string path = kShared + "/" + c.File;
        // GTEST_SKIP returns from the whole test, so the first absent file also ends the cases
        // after it. Checking here keeps a checkout without the shared folder from failing.
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "shared data file " << path
                         << " is absent (the folder ../shared/data beside the checkout)";
        const nlohmann::json result = JsonOf(
            RunCli({"sigma", path, "--average", "sphere", "--radii", "mobcal-he", "--json"}));
        // The tolerance is MOBCAL's own noise: for naphthalene 0.003 * 64.155 = 0.19 A^2 to either
        // side.
        EXPECT_NEAR(result["sigma"].get<double>(), c.Mobcal, 0.003 * c.Mobcal) << c.File;
        // The figures are compared as doubles, which works because the same literals appear in the
        // table. A figure changed there must be changed here too, or its file falls through to the
        // 21 atoms of the last case.
        EXPECT_EQ(result["atoms"], c.Mobcal == 32.663 ? 3 : (c.Mobcal == 64.155 ? 18 : 21));
    }
}

}  // namespace
