// One net charge per structure through the command line: the mobility and the trajectory method
// take the structure's own charge state, a --charge that disagrees is refused, the records say
// where the charges came from, and charges that are no ion's fail their file while the files
// around them are measured.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunCli.h"

namespace {

std::string TestData(const std::string& relative) {
    return std::string(KESTRANE_SOURCE_DIR) + "/tests/data/" + relative;
}

nlohmann::json JsonOf(const CliRun& run) {
    EXPECT_EQ(run.Status, 0) << run.Err;
    return nlohmann::json::parse(run.Out);
}

// Charges summing to 2 make the mobility a dication's, as --charge 2 says; --charge 1 disagrees.
TEST(NetCharge, TheMobilityTakesTheStructuresChargeState) {
    const std::string ion = CliData("water-dication.xyz");
    const nlohmann::json own = JsonOf(RunCli({"sigma", ion, "--mobility", "--json"}));
    const nlohmann::json said =
        JsonOf(RunCli({"sigma", ion, "--mobility", "--json", "--charge", "2"}));
    EXPECT_EQ(own["k0"], said["k0"]);
    EXPECT_EQ(own["charge_source"], "file");
    EXPECT_EQ(own["net_charge"], 2);

    const CliRun refused = RunCli({"sigma", ion, "--mobility", "--charge", "1"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Err, "kestrane-cli: " + ion +
                               ": --charge 1 disagrees with the structure's charges (file), which "
                               "sum to 2: give --charge 2 or leave it out\n");
    // The projection approximation alone takes no charge: nothing is said of one.
    const nlohmann::json pa = JsonOf(RunCli({"sigma", ion, "--json"}));
    EXPECT_FALSE(pa.contains("charge_source"));
}

// A MOBCAL equal input spreads the charge state given, as --charge-distribution equal does.
TEST(NetCharge, MobcalEqualSpreadsTheChargeGiven) {
    const auto run = [](const std::string& charge) {
        return JsonOf(
            RunCli({"sigma", CliData("water-cation-equal.mfj"), "--method", "tm", "--trajectories",
                    "256", "--json", "--mobility", "--charge", charge}));
    };
    const nlohmann::json once = run("1"), twice = run("2");
    EXPECT_EQ(twice["charge_source"], "equal");
    EXPECT_EQ(twice["net_charge"], 2);
    EXPECT_GT(twice["sigma"].get<double>(), once["sigma"].get<double>());
}

// A neutral structure is measured, and says so; a MOBCAL calc input's charges are "mfj calc".
TEST(NetCharge, NeutralIonIsMeasuredWithAWarning) {
    const std::string water = TestData("mfj/two-sets.mfj");
    const CliRun run = RunCli(
        {"sigma", water, "--method", "tm", "--trajectories", "256", "--frames", "1", "--json"});
    const nlohmann::json neutral = JsonOf(run);
    EXPECT_EQ(neutral["charge_source"], "mfj calc");
    EXPECT_EQ(neutral["net_charge"], 0);
    const std::string warning =
        "the ion is neutral (its charges sum to 0): no net charge draws the gas, so only its "
        "Lennard-Jones terms and its partial charges' near field act";
    EXPECT_EQ(neutral["warnings"], nlohmann::json::array({warning}));
    EXPECT_EQ(run.Err, "kestrane-cli: " + water + ": warning: " + warning + "\n");
}

// The CSV row carries the same two fields, in the last columns.
TEST(NetCharge, CsvEndsWithTheChargeSourceAndTheNetCharge) {
    const CliRun run =
        RunCli({"sigma", CliData("water-dication.xyz"), "--mobility", "--format", "csv"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(",charge_source,net_charge\r")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(",\"file\",2\r")) << lines[1];
}

struct ChargeFault {
    const char* Name;
    std::string File;
    std::vector<std::string> Options;
    std::string Error;                               // after "kestrane-cli: FILE: "
    std::string Good = CliData("water-cation.mfj");  // measured after it
};

void PrintTo(const ChargeFault& c, std::ostream* out) {
    *out << c.Name;
}

class ChargeFaults : public testing::TestWithParam<ChargeFault> {};

// The faulty file is named with its reason; the good one after it keeps its figure.
TEST_P(ChargeFaults, FailTheirFileAndKeepTheOthers) {
    const ChargeFault& c = GetParam();
    const std::string& good = c.Good;
    std::vector<std::string> arguments = {"sigma", c.File,           good, "--method",
                                          "tm",    "--trajectories", "128"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "kestrane-cli: " + c.File + ": " + c.Error + "\n");
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_GE(lines.size(), 2u) << run.Out;
    EXPECT_EQ(lines[0], good);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChargeFaults,
    testing::Values(
        ChargeFault{"MassesInTheChargeColumn",
                    TestData("bad/xyz-charges-are-masses.xyz"),
                    {},
                    "atom 1 (C) has a partial charge of 12.011 e (file), beyond any chemistry: at "
                    "most 3 e on one atom"},
        ChargeFault{"PqrRadiiForCharges",
                    TestData("bad/pqr-charge-radius-swapped.pqr"),
                    {},
                    "the charges (pqr) sum to 7.3012, which is no whole charge: an ion's charges "
                    "sum to its charge state within 0.1 e"},
        ChargeFault{"NanInTheChargeColumn",
                    TestData("bad/xyz-charge-nan.xyz"),
                    {},
                    "frame 1, line 4: the charge 'nan' is not a finite number"},
        ChargeFault{"CalcWithoutCharges",
                    TestData("mfj/bad/calc-without-charge.mfj"),
                    {},
                    "line 8: expected x y z mass charge (the charge type is calc), found 4 "
                    "fields"},
        ChargeFault{"NeutralMobility",
                    TestData("real/pdb2pqr-5vav-cyclic-peptide.pqr"),
                    {"--mobility"},
                    "the structure's charges (pqr) sum to 0: a neutral molecule drifts in no "
                    "field and has no mobility"},
        ChargeFault{"ChargeDisagrees",
                    CliData("water-dication.xyz"),
                    {"--charge", "1"},
                    "--charge 1 disagrees with the structure's charges (file), which sum to 2: "
                    "give --charge 2 or leave it out"},
        ChargeFault{"ChainsOnXyz",
                    CliData("water-dication.xyz"),
                    {"--chains", "A"},
                    "XYZ files name no chains: chains are chosen only in PDB, mmCIF and PQR "
                    "files",
                    TestData("pqr/two-chains-water.pqr")}),
    [](const testing::TestParamInfo<ChargeFault>& info) { return std::string(info.param.Name); });

// The PQR file's filters are the PDB file's: its waters are left out unless asked for, and a
// chain selection keeps that chain's atoms and charges (the mobility's charge state says which).
TEST(PqrFilters, WatersAndChainsAsInAPdbFile) {
    const std::string file = TestData("pqr/two-chains-water.pqr");
    const auto run = [&](std::vector<std::string> options) {
        std::vector<std::string> arguments = {"sigma", file, "--mobility", "--json"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return JsonOf(RunCli(arguments));
    };
    const nlohmann::json dry = run({});
    EXPECT_EQ(dry["atoms"], 10);
    EXPECT_EQ(dry["waters_left_out"], 2);
    EXPECT_EQ(dry["net_charge"], 4);
    EXPECT_EQ(run({"--keep-water"})["atoms"], 16);
    const nlohmann::json chainA = run({"--chains", "A"});
    EXPECT_EQ(chainA["atoms"], 5);
    EXPECT_EQ(chainA["net_charge"], 1);
    EXPECT_EQ(chainA["chains"], nlohmann::json::array({"A"}));
    const CliRun lacking = RunCli({"sigma", file, "--chains", "Z"});
    EXPECT_EQ(lacking.Status, 1);
    EXPECT_EQ(lacking.Err,
              "kestrane-cli: " + file + ": no chain Z in this file; its chains are A, B\n");
}

}  // namespace
