// What a load gave (--verbose on standard error, and in the JSON objects) and the chain selection
// of PDB and mmCIF files.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunCli.h"

namespace {

// Chain A: ALA (N, 3 C, O) and one water; chain B: GLY (N, 2 C, O) and two waters.
const std::string TwoChains = CliData("two_chains.pdb");

// Runs sigma with the same averaging options each time and appends the test's own files and flags
// after them, so that two runs differing by one flag can be compared byte for byte.
CliRun Sigma(std::vector<std::string> options) {
    std::vector<std::string> arguments = {"sigma", "--average", "grid", "--angles", "1"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunCli(arguments);
}

TEST(Verbose, SaysWhatEachFileGaveAndLeavesStandardOutputAlone) {
    // Waters are counted within the chosen chains only: chain B alone leaves out its own 2, both
    // chains leave out 3. With --keep-water those 3 join the atoms, so 9 becomes 12 and O 2
    // becomes 5, and the waters part disappears. Asking for "B,A" is still reported as "chains A,
    // B", not in the order given.
    const struct {
        std::vector<std::string> Options;
        std::string Said;
    } cases[] = {
        {{TwoChains}, "9 atoms (C 5, N 2, O 2); 3 waters left out"},
        {{TwoChains, "--keep-water"}, "12 atoms (C 5, N 2, O 5)"},
        {{TwoChains, "--chains", "B"}, "4 atoms (C 2, N 1, O 1); 2 waters left out; chain B"},
        {{TwoChains, "--chains", "B,A"}, "9 atoms (C 5, N 2, O 2); 3 waters left out; chains A, B"},
        {{CliData("uranyl.xyz")}, "3 atoms (O 2, U 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Said);
        std::vector<std::string> verbose = c.Options;
        verbose.push_back("--verbose");
        const CliRun quiet = Sigma(c.Options);
        const CliRun said = Sigma(verbose);
        ASSERT_EQ(said.Status, 0) << said.Err;
        // The expected prefix is built from Options[0], so every case must put its file first and
        // its flags after it.
        EXPECT_EQ(said.Out, quiet.Out);
        // Said as the structure is taken, before its warnings (uranium's radius).
        EXPECT_EQ(said.Err, "kestrane-cli: " + c.Options[0] + ": " + c.Said + "\n" + quiet.Err);
    }
}

// Both structures of the second file have 5 atoms, so the comparison has to look at the elements:
// C 1 giving way to S 1 earns a new line with its frame number. The second file's first structure
// matches the first file's composition and is still reported, because each file starts afresh.
TEST(Verbose, SaysAStructureAgainOnlyWhereItsAtomsDiffer) {
    const std::string same = CliData("conformers.xyz");
    const std::string other = CliData("two-one-sulfur.xyz");
    const CliRun run = Sigma({same, other, "--verbose"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "kestrane-cli: " + same + ": 5 atoms (C 1, H 4)\n" +
                           "kestrane-cli: " + other + ": 5 atoms (C 1, H 4)\n" +
                           "kestrane-cli: " + other + ": frame 2: 5 atoms (H 4, S 1)\n");
}

TEST(Json, GivesTheCompositionTheWatersAndTheChains) {
    const CliRun all = Sigma({TwoChains, "--json"});
    ASSERT_EQ(all.Status, 0) << all.Err;
    const nlohmann::json object = nlohmann::json::parse(all.Out);
    EXPECT_EQ(object["composition"].dump(), R"({"C":5,"N":2,"O":2})");  // Hill order kept
    EXPECT_EQ(object["waters_left_out"], 3);
    // Without --chains the key is absent altogether, not an empty array.
    EXPECT_FALSE(object.contains("chains"));

    const CliRun chainA = Sigma({TwoChains, "--json", "--chains", "A"});
    ASSERT_EQ(chainA.Status, 0) << chainA.Err;
    const nlohmann::json a = nlohmann::json::parse(chainA.Out);
    EXPECT_EQ(a["atoms"], 5);
    EXPECT_EQ(a["composition"].dump(), R"({"C":3,"N":1,"O":1})");
    EXPECT_EQ(a["waters_left_out"], 1);
    EXPECT_EQ(a["chains"], nlohmann::json::array({"A"}));
}

// One unknown chain fails the file even though A exists, and the message names only the one that
// is missing. Status 1 stands for a file that could not be computed, status 2 below for an option
// value that is malformed in itself, which is why that message carries no file name.
TEST(Chains, AChainTheFileLacksFailsItNamingThoseItHas) {
    const CliRun missing = Sigma({TwoChains, "--chains", "A,C"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Out.find("Sigma"), std::string::npos);
    EXPECT_EQ(missing.Err,
              "kestrane-cli: " + TwoChains + ": no chain C in this file; its chains are A, B\n");
    const CliRun usage = Sigma({TwoChains, "--chains", ","});
    EXPECT_EQ(usage.Status, 2);
    EXPECT_EQ(usage.Err,
              "kestrane-cli: --chains: ',' has an empty chain name; give names "
              "separated by commas, such as A,B\n");
}

}  // namespace
