// kestrane-cli mobility: the three lines of the mobility calculation for a given cross-section,
// and the drift-gas mobility after them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "RunCli.h"
#include "cli/JsonLine.h"

namespace {

// K0Line and DLine are whole output lines without their newline. DLine does double duty: the test
// also takes from it the temperature and pressure expected on the third line.
struct MobilityCase {
    const char* Name;
    std::vector<std::string> Options;
    const char* K0Line;
    const char* DLine;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MobilityCase; a failure then shows the case's name instead of the struct's raw bytes.
void PrintTo(const MobilityCase& c, std::ostream* out) {
    *out << c.Name;
}

class MobilityLines : public testing::TestWithParam<MobilityCase> {};

TEST_P(MobilityLines, PrintsSeparatorMobilityAndDiffusion) {
    const MobilityCase& c = GetParam();
    std::vector<std::string> arguments = {"mobility"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const CliRun run = RunCli(arguments);
    const std::string fixed =
        std::string("=========================\n") + c.K0Line + "\n" + c.DLine + "\n";
    EXPECT_EQ(run.Out.substr(0, fixed.size()), fixed);
    // Then the drift-gas mobility, at the temperature and pressure the D line names.
    const std::string conditions = std::string(c.DLine).substr(std::string(c.DLine).find(" at "));
    // The EXPECT above does not stop the test, so output shorter than the fixed lines still gets
    // here, where substr past the end would throw. An empty tail fails the match below instead.
    const std::string tail = run.Out.size() > fixed.size() ? run.Out.substr(fixed.size()) : "";
    std::smatch match;
    // The match has to cover the whole tail, so anything printed after the K line fails too. The
    // results in match point into tail, which is why tail is a named string that outlives them.
    ASSERT_TRUE(std::regex_match(
        tail, match, std::regex(R"(K = (\d+\.\d\d)  -  mobility in the drift gas( at .*)\n)")))
        << tail;
    std::string expected = conditions;
    // The D line has two spaces after its K and the K line has one. So " at 300K  and 1Torr,
    // cm^2/s" becomes " at 300K and 1Torr, cm^2/s", and the next line swaps the unit for cm^2/Vs.
    // A DLine without "K  and" would make replace throw.
    expected.replace(expected.find("K  and"), 6, "K and");
    EXPECT_EQ(match[2].str(), expected.substr(0, expected.find(", cm^2/s")) + ", cm^2/Vs");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 0);
}

// Ko goes as one over the cross-section: 6.60 at 100 gives 6.60 / 2.5 = 2.64 at 250. Pressure
// moves D and leaves Ko alone: 129.79 at 1 Torr becomes 129.79 / 760 = 0.17 at 760 Torr and
// doubles to 259.58 at 0.5 Torr. A zero cross-section prints 0.00 for both figures, not an
// infinity. The case names become test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, MobilityLines,
    testing::Values(MobilityCase{"Sigma100Defaults",
                                 {"--sigma", "100"},
                                 "Ko = 6.60  -  reduced mobility (at 300K and 1atm), cm^2/Vs",
                                 "D = 129.79  -  diffusion coefficient at 300K  and 1Torr, cm^2/s"},
                    MobilityCase{"Sigma100AllGiven",
                                 {"--sigma=100", "--ion-mass=19", "--gas-mass=4",
                                  "--temperature=300", "--pressure=760"},
                                 "Ko = 6.60  -  reduced mobility (at 300K and 1atm), cm^2/Vs",
                                 "D = 0.17  -  diffusion coefficient at 300K  and 760Torr, cm^2/s"},
                    MobilityCase{"Sigma250",
                                 {"--sigma", "250"},
                                 "Ko = 2.64  -  reduced mobility (at 300K and 1atm), cm^2/Vs",
                                 "D = 52.00  -  diffusion coefficient at 300K  and 1Torr, cm^2/s"},
                    MobilityCase{
                        "ExponentTemperatureHalfTorr",
                        {"--sigma", "100", "--temperature", "3e2", "--pressure", "0.5"},
                        "Ko = 6.60  -  reduced mobility (at 300K and 1atm), cm^2/Vs",
                        "D = 259.58  -  diffusion coefficient at 300K  and 0.5Torr, cm^2/s"},
                    // A negative pressure or mass is refused (cli_errors_tests' MobilityInputs).
                    MobilityCase{"ZeroSigma",
                                 {"--sigma", "0"},
                                 "Ko = 0.00  -  reduced mobility (at 300K and 1atm), cm^2/Vs",
                                 "D = 0.00  -  diffusion coefficient at 300K  and 1Torr, cm^2/s"}),
    [](const testing::TestParamInfo<MobilityCase>& info) { return std::string(info.param.Name); });

// K = K0 sqrt(T / 300 K) (760 Torr / p): the Mason-Schamp mobility at the drift gas's own number
// density and temperature, where K0 is always at 300 K and one atmosphere.
TEST(MobilityJson, TheDriftGasMobilityFollowsTemperatureAndPressure) {
    // The factors come from the formula above: 1200 K and 190 Torr give sqrt(4) * 4 = 8, while 75
    // K and 3040 Torr give sqrt(0.25) * 0.25 = 0.125.
    const struct {
        const char* Temperature;
        const char* Pressure;
        double Factor;
    } cases[] = {{"300", "760", 1.0}, {"1200", "190", 8.0}, {"75", "3040", 0.125}};
    for (const auto& c : cases) {
        const CliRun run = RunCli({"mobility", "--sigma", "100", "--temperature", c.Temperature,
                                   "--pressure", c.Pressure, "--json"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const nlohmann::json object = nlohmann::json::parse(run.Out);
        EXPECT_EQ(object["k0_temperature"], 300.0);
        EXPECT_NEAR(object["k0"].get<double>(), 6.6001303286, 1e-10) << "K0 ignores T and p";
        // The tolerance grows with the factor, so each case is held to the same relative
        // precision.
        EXPECT_NEAR(object["k"].get<double>(), c.Factor * 6.6001303286, 1e-9 * c.Factor)
            << c.Temperature << " K, " << c.Pressure << " Torr";
    }
}

TEST(MobilityJson, HoldsTheFiguresAndWritesNanAsNull) {
    const CliRun run = RunCli({"mobility", "--sigma", "100", "--json"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const nlohmann::json object = nlohmann::json::parse(run.Out);
    EXPECT_NEAR(object["k0"].get<double>(), 6.6001303286, 1e-10);
    EXPECT_NEAR(object["diffusion"].get<double>(), 129.7915629128, 1e-10);
    // The value is near 1e-22, so a tolerance like the 1e-10 above would accept even zero; 1e-32
    // asks for about ten significant digits.
    EXPECT_NEAR(object["effective_cross_section"].get<double>(), 9.766524225e-23, 1e-32);
    // The Ko line sits at index 1, matching its place in the text output, where the separator
    // comes first.
    EXPECT_EQ(object["mobility"][1], "Ko = 6.60  -  reduced mobility (at 300K and 1atm), cm^2/Vs");

    // No input reaches a NaN any more (the ranges refuse them); the writer still says one as
    // null, which JSON can hold.
    const nlohmann::json nanObject = nlohmann::json::parse(kestrane::cli::JsonLine(
        {{"k0", std::nan("")}, {"diffusion", -std::numeric_limits<double>::infinity()}}));
    // Parsing would already have thrown had the writer put out a bare nan or inf, since JSON has
    // no such numbers. Infinity is held to the same rule as NaN.
    EXPECT_TRUE(nanObject["k0"].is_null());
    EXPECT_TRUE(nanObject["diffusion"].is_null());
}

}  // namespace
