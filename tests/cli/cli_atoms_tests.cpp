// kestrane-cli atoms: what the readers loaded, as text and as JSON that reads back exactly.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunCli.h"
#include "model/AtomStyles.h"
#include "model/ElementTable.h"
#include "text/TextConversions.h"

namespace {

// Runs the atoms command on XYZ files and compares what it prints, as JSON and as plain text, with
// values the tests work out themselves. AtomsOfStandardXyz reads the same file with the library's
// own LookupElement and ParseReal, so the tests can ask for equal doubles and need no tolerance.
// Expected radii come from StyleOf, looked up by atomic number. The last test gives the command a
// file in another layout, with nothing but the path to tell it so.
struct ExpectedAtom {
    int AtomicNumber;
    double X, Y, Z;
};

// The atom lines of the standard XYZ layout, converted by the system's own rule.
std::vector<ExpectedAtom> AtomsOfStandardXyz(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // The atom count and the comment line are read and dropped. The count is not compared with the
    // atoms found, so callers check the size themselves.
    std::getline(in, line);
    std::getline(in, line);
    std::vector<ExpectedAtom> atoms;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string symbol, x, y, z;
        // A blank line or one with fewer than four fields adds no atom; anything after z is
        // ignored.
        if (!(fields >> symbol >> x >> y >> z)) continue;
        atoms.push_back({kestrane::LookupElement(symbol), kestrane::ParseReal(x, '.'),
                         kestrane::ParseReal(y, '.'), kestrane::ParseReal(z, '.')});
    }
    return atoms;
}

TEST(Atoms, JsonHoldsEveryAtomExactly) {
    const std::vector<ExpectedAtom> expected = AtomsOfStandardXyz(Naphthalene());
    // C10H8 has 10 + 8 = 18 atoms. Without this check a file that did not open would give an empty
    // list, and the loop below would test nothing.
    ASSERT_EQ(expected.size(), 18u);
    const CliRun run = RunCli({"atoms", Naphthalene(), "--json"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    ASSERT_EQ(Lines(run.Out).size(), 1u);

    const nlohmann::json object = nlohmann::json::parse(run.Out);
    EXPECT_EQ(object["file"], Naphthalene());
    const nlohmann::json& atoms = object["atoms"];
    ASSERT_EQ(atoms.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(atoms[i]["atomic_number"], expected[i].AtomicNumber);
        // Equality holds only if the number was printed with enough digits to read back as the
        // same double.
        EXPECT_EQ(atoms[i]["x"].get<double>(), expected[i].X);
        EXPECT_EQ(atoms[i]["y"].get<double>(), expected[i].Y);
        EXPECT_EQ(atoms[i]["z"].get<double>(), expected[i].Z);
        EXPECT_EQ(atoms[i]["radius"].get<double>(),
                  kestrane::StyleOf(expected[i].AtomicNumber).VdwRadius);
    }
}

TEST(Atoms, TextHasOneAtomALineThatReadsBackExactly) {
    const std::vector<ExpectedAtom> expected = AtomsOfStandardXyz(Naphthalene());
    const CliRun run = RunCli({"atoms", Naphthalene()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::istringstream fields(lines[i]);
        std::string number, x, y, z, radius, extra;
        ASSERT_TRUE(fields >> number >> x >> y >> z >> radius);
        // Reading a sixth field must fail, which proves the line ends after the radius.
        EXPECT_FALSE(fields >> extra);
        EXPECT_EQ(kestrane::ParseInteger(number), expected[i].AtomicNumber);
        EXPECT_EQ(kestrane::ParseReal(x, '.'), expected[i].X);
        EXPECT_EQ(kestrane::ParseReal(y, '.'), expected[i].Y);
        EXPECT_EQ(kestrane::ParseReal(z, '.'), expected[i].Z);
        EXPECT_EQ(kestrane::ParseReal(radius, '.'),
                  kestrane::StyleOf(expected[i].AtomicNumber).VdwRadius);
    }
}

TEST(Atoms, RecordsLayoutIsDetected) {
    const CliRun run = RunCli({"atoms", CliData("one_carbon_records.xyz")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::ostringstream radius;
    // A stream prints six significant digits by default, so this text matches as long as the
    // radius needs no more.
    radius << kestrane::StyleOf(6).VdwRadius;
    EXPECT_EQ(run.Out, "6 0 0 0 " + radius.str() + "\n");
}

}  // namespace
