// The request layer: the option table's rows, the messages of bad values in every front end's
// spelling, the rules of options that do not go together, and the defaults every front end shares.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/Gas.h"
#include "run/RequestBuilder.h"

namespace kestrane {
namespace {

// The spelling affects how messages name the options, and the decimal separator how typed numbers
// are read. Both default to those of the command line, so a test names them only when they matter.
GivenOptions Given(std::initializer_list<std::pair<const char*, const char*>> options,
                   OptionSpelling spelling = CommandLineSpelling(), char decimal = '.') {
    GivenOptions given;
    given.Spelling = spelling;
    given.Decimal = decimal;
    for (const auto& [name, text] : options) given.Set(name, OptionValue::Text(text));
    return given;
}

// A request that is accepted gives a fixed text instead of an empty one, so a refusal that fails
// to come shows up plainly next to the message that was expected.
std::string RefusalOf(const GivenOptions& given) {
    try {
        BuildSigmaRequest(given);
    } catch (const OptionError& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(OptionTable, EveryRowIsWholeAndItsDefaultPassesItsOwnChecks) {
    std::set<std::string_view> names;
    for (const OptionRow& row : OptionTable()) {
        SCOPED_TRACE(std::string(row.Name));
        EXPECT_TRUE(names.insert(row.Name).second) << "named twice";
        EXPECT_FALSE(row.Help.empty());
        EXPECT_NE(row.FrontEnds, 0u);
        // A row may have no default, and then there is nothing more to check.
        if (row.Default.empty()) continue;
        // The default is handed over as text, the form in which a user would give it, so it meets
        // the same parser and range as a typed value. A default outside its own row's range would
        // break requests that never mention the option.
        const OptionValue value = OptionValue::Text(std::string(row.Default));
        switch (row.Kind) {
            case OptionKind::Integer:
                EXPECT_NO_THROW(CheckedInteger(row, value));
                break;
            case OptionKind::Real:
                EXPECT_NO_THROW(CheckedReal(row, value));
                break;
            case OptionKind::Choice:
                // The default must match one of the choices letter for letter, since a wrongly
                // spelt one would be shown to users and then refused.
                EXPECT_NE(std::find(row.Choices.begin(), row.Choices.end(), row.Default),
                          row.Choices.end());
                break;
            case OptionKind::Text:
            // Texts and flags have no range or list of choices to hold the default against.
            case OptionKind::Flag:
                break;
        }
    }
}

// The gas's figures are the defaults the options show, so that a request made without them and a
// window left as it opens measure the same.
TEST(OptionTable, TheDefaultGasIsWhatTheGasOptionsShow) {
    // Both sides go through std::to_string, so the mass in the table's text and the one in the
    // code are compared to six decimals and not bit for bit.
    EXPECT_EQ(std::to_string(DefaultGas().Mass),
              std::to_string(std::stod(std::string(OptionNamed("gas-mass").Default))));
    const SigmaRequest request = BuildSigmaRequest(GivenOptions{});
    // Compares the whole gas, not only the mass, so a changed radius or name in either place is
    // noticed too.
    EXPECT_EQ(request.Measure.BufferGas, DefaultGas());
    EXPECT_EQ(request.Transport.GasMass, DefaultGas().Mass);
    // The engine's temperature where none is given is the option's: a caller of the core library
    // and a front end left at its defaults follow the gas at the same temperature.
    EXPECT_EQ(std::stod(std::string(OptionNamed("temperature").Default)), DefaultGasTemperature);
    // The settings are built without the request layer, so this covers a caller who never touches
    // the option table.
    EXPECT_EQ(CrossSectionSettings{}.Temperature, DefaultGasTemperature);
}

TEST(BuildSigmaRequest, TakesTheSphereByDefaultAndTheWindowsGridWhenAsked) {
    // The true orientation average, with the exact area, unless the grid is asked for.
    const SigmaRequest sphere = BuildSigmaRequest(GivenOptions{});
    EXPECT_EQ(sphere.Measure.Average, Averaging::Sphere);
    // The method here depends on two options. The averaging picks the area where none is given,
    // exact for the sphere and grid for the grid, and an explicit area overrides that choice, as
    // the last check of this test shows.
    EXPECT_EQ(sphere.Measure.Method, MethodKind::ProjectionExact);
    EXPECT_EQ(sphere.Measure.PrecisionPercent, 0.1);
    const SigmaRequest grid = BuildSigmaRequest(Given({{"average", "grid"}}));
    EXPECT_EQ(grid.Measure.Average, Averaging::Grid);
    EXPECT_EQ(grid.Measure.Method, MethodKind::ProjectionGrid);
    // These defaults are part of what users see: changing one changes the figures of a run that
    // does not mention the option.
    EXPECT_EQ(grid.Measure.OrientationCount, 100);
    EXPECT_EQ(grid.Measure.GridSteps, 300);
    EXPECT_EQ(grid.Measure.BufferGas.Radius, 1.2);
    EXPECT_EQ(grid.Transport.Charge, 1);
    EXPECT_EQ(grid.Radii, "default");
    // The sphere measures the exact area unless the grid is asked for.
    EXPECT_EQ(BuildSigmaRequest(Given({{"average", "sphere"}})).Measure.Method,
              MethodKind::ProjectionExact);
    EXPECT_EQ(BuildSigmaRequest(Given({{"average", "sphere"}, {"area", "grid"}})).Measure.Method,
              MethodKind::ProjectionGrid);
}

// mobcalmpi serves both gases; each gas keeps its own default, and the gas is MobCal-MPI's model.
TEST(BuildSigmaRequest, MobcalMpiServesHeliumAndNitrogen) {
    for (const char* gas : {"he", "n2"}) {
        const SigmaRequest request =
            BuildSigmaRequest(Given({{"method", "tm"}, {"gas", gas}, {"potential", "mobcalmpi"}}));
        EXPECT_EQ(request.Potential, "mobcalmpi") << gas;
        EXPECT_EQ(request.Measure.BufferGas.Name, gas);
        // The form of the pair term follows the potential and not the gas: n2 has Exp6 with
        // mobcalmpi and LennardJones with kim2008.
        EXPECT_EQ(request.Measure.BufferGas.PairTerm, PairForm::Exp6) << gas;
    }
    const SigmaRequest n2 =
        BuildSigmaRequest(Given({{"method", "tm"}, {"gas", "n2"}, {"potential", "mobcalmpi"}}));
    // Zero here against 500 for kim2008 below, in the same gas. Choosing the potential must
    // replace the gas's orientation temperature as well, or one model would run with the other's
    // setting.
    EXPECT_EQ(n2.Measure.BufferGas.OrientationTemperature, 0.0);
    // Neither gas nor potential is given, so this fixes both defaults at once: helium, and in it
    // mobcal2000.
    EXPECT_EQ(BuildSigmaRequest(Given({{"method", "tm"}})).Potential, "mobcal2000");
    const SigmaRequest kim = BuildSigmaRequest(Given({{"method", "tm"}, {"gas", "n2"}}));
    EXPECT_EQ(kim.Potential, "kim2008");
    EXPECT_EQ(kim.Measure.BufferGas.PairTerm, PairForm::LennardJones);
    EXPECT_EQ(kim.Measure.BufferGas.OrientationTemperature, 500.0);
    try {
        BuildSigmaRequest(Given({{"method", "tm"}, {"gas", "n2"}, {"potential", "mobcal2000"}}));
        ADD_FAILURE() << "mobcal2000 taken in nitrogen";
    } catch (const OptionError& error) {
        // The refusal names the gas that rules the potential out and lists the potentials that
        // would do, so the user can correct the command from the message alone.
        EXPECT_STREQ(
            error.what(),
            "--potential: mobcal2000 describes helium; --gas n2 takes kim2008 or mobcalmpi");
    }
}

// What the user types is read with the front end's decimal separator; the table's defaults are
// always written with '.'.
TEST(BuildSigmaRequest, ReadsTypedNumbersWithTheFrontEndsSeparator) {
    // With ',' as the separator, 0,5 is read as 0.5. The radius of 1.2 and the temperature of
    // 298.15 come from the table, and would be misread or refused if the user's separator were
    // applied to them too.
    const SigmaRequest request = BuildSigmaRequest(
        Given({{"average", "sphere"}, {"precision", "0,5"}}, CommandLineSpelling(), ','));
    EXPECT_EQ(request.Measure.PrecisionPercent, 0.5);
    EXPECT_EQ(request.Measure.BufferGas.Radius, 1.2);
    EXPECT_EQ(request.BoltzmannTemperature, 298.15);
    // A range is said with the separator the user types.
    EXPECT_EQ(
        RefusalOf(Given({{"average", "sphere"}, {"precision", "200"}}, CommandLineSpelling(), ',')),
        "--precision: 200 is outside the range 0,001 to 100 (percent)");
}

// One set of options with the refusal expected in each spelling. The options are written with the
// table's dashed names in both cases.
struct BadValue {
    std::vector<std::pair<const char*, const char*>> Options;
    const char* CommandLine;  // the message as kestrane-cli says it
    const char* Keywords;     // the same as Python says it
};

TEST(BuildSigmaRequest, RefusesBadValuesWithOneMessageSpeltForEachFrontEnd) {
    // Some boundaries worth keeping: 99999999999 does not fit 32 bits but is still reported as out
    // of range, not as a bad integer; 2e6 is quoted as typed and not as 2000000; a range said to
    // be above 0 refuses 0 itself; and a charge may be negative but not 0. Options that belong to
    // the grid are given with average grid, as they would otherwise be refused for the averaging
    // before their value mattered.
    const BadValue cases[] = {
        {{{"average", "grid"}, {"angles", "0"}},
         "--angles: 0 is outside the range 1 to 10000",
         "angles: 0 is outside the range 1 to 10000"},
        {{{"average", "grid"}, {"angles", "99999999999"}},
         "--angles: 99999999999 is outside the range 1 to 10000",
         "angles: 99999999999 is outside the range 1 to 10000"},
        {{{"average", "grid"}, {"steps", "1.5"}},
         "--steps: '1.5' is not a valid integer value",
         "steps: '1.5' is not a valid integer value"},
        {{{"gas-radius", "abc"}},
         "--gas-radius: 'abc' is not a valid floating point value",
         "gas_radius: 'abc' is not a valid floating point value"},
        {{{"average", "sphere"}, {"precision", "200"}},
         "--precision: 200 is outside the range 0.001 to 100 (percent)",
         "precision: 200 is outside the range 0.001 to 100 (percent)"},
        {{{"boltzmann-temperature", "2e6"}},
         "--boltzmann-temperature: 2e6 is outside the range above 0 to 1000000 K",
         "boltzmann_temperature: 2e6 is outside the range above 0 to 1000000 K"},
        {{{"boltzmann-temperature", "0"}},
         "--boltzmann-temperature: 0 is outside the range above 0 to 1000000 K",
         "boltzmann_temperature: 0 is outside the range above 0 to 1000000 K"},
        {{{"charge", "0"}},
         "--charge: 0 is not allowed: give a whole number from -1000 to 1000 other than 0",
         "charge: 0 is not allowed: give a whole number from -1000 to 1000 other than 0"},
        {{{"average", "cube"}},
         "--average: 'cube' is not one of grid, sphere",
         "average: 'cube' is not one of grid, sphere"},
        {{{"energy-unit", "eV"}},
         "--energy-unit: 'eV' is not one of hartree, kcal/mol, kJ/mol",
         "energy_unit: 'eV' is not one of hartree, kcal/mol, kJ/mol"},
        {{{"frames", "0"}},
         "--frames: '0' is not a frame number: frames count from 1",
         "frames: '0' is not a frame number: frames count from 1"},
        // Options that do not go together.
        {{{"average", "sphere"}, {"angles", "10"}},
         "--angles: applies only to --average grid; the sphere averaging chooses its own "
         "directions",
         "angles: applies only to average='grid'; the sphere averaging chooses its own "
         "directions"},
        {{{"average", "grid"}, {"seed", "3"}},
         "--seed: applies only to --average sphere; the grid averaging measures the --angles "
         "orientations",
         "seed: applies only to average='sphere'; the grid averaging measures the angles "
         "orientations"},
        {{{"average", "sphere"}, {"directions", "100"}, {"precision", "1"}},
         "--directions and --precision: give one of them; a fixed number of directions reaches "
         "whatever precision it reaches",
         "directions and precision: give one of them; a fixed number of directions reaches "
         "whatever precision it reaches"},
        {{{"average", "sphere"}, {"steps", "200"}},
         "--steps: applies only to --area grid; the exact area has no grid",
         "steps: applies only to area='grid'; the exact area has no grid"},
        {{{"radii", "mobcal-he"}, {"gas-radius", "1"}},
         "--gas-radius: applies only to --radii default; the radii of mobcal-he are collision "
         "distances that include the gas",
         "gas_radius: applies only to radii='default'; the radii of mobcal-he are collision "
         "distances that include the gas"},
    };
    for (const BadValue& c : cases) {
        // Both sets hold the same options under the same names. Only the spelling differs, and it
        // turns gas-radius into --gas-radius or gas_radius when the message is written.
        GivenOptions dashed = Given({}), keywords = Given({}, KeywordSpelling());
        for (const auto& [name, text] : c.Options) {
            dashed.Set(name, OptionValue::Text(text));
            keywords.Set(name, OptionValue::Text(text));
        }
        EXPECT_EQ(RefusalOf(dashed), c.CommandLine);
        EXPECT_EQ(RefusalOf(keywords), c.Keywords);
    }
}

// A number from Python is checked as it is, and quoted as Python shows it.
TEST(BuildSigmaRequest, ChecksNumbersGivenAsNumbers) {
    GivenOptions given = Given({}, KeywordSpelling());
    given.Set("average", OptionValue::Text("sphere"));
    // The value carries the number and its text side by side. The number is checked against the
    // range, and the text is what the message quotes, hence 200.0 here and not 200.
    given.Set("precision", OptionValue{200.0, "200.0"});
    EXPECT_EQ(RefusalOf(given), "precision: 200.0 is outside the range 0.001 to 100 (percent)");
    // Infinity is refused as not being a number at all, before the range is looked at. Setting an
    // option again replaces its earlier value, which the last part of this test relies on.
    given.Set("precision", OptionValue{std::numeric_limits<double>::infinity(), "inf"});
    EXPECT_EQ(RefusalOf(given), "precision: 'inf' is not a valid floating point value");
    given.Set("precision", OptionValue{0.25, "0.25"});
    // A seed applies only to the sphere averaging, which was set at the top of this test.
    given.Set("seed", OptionValue{7LL, "7"});
    const SigmaRequest request = BuildSigmaRequest(given);
    EXPECT_EQ(request.Measure.PrecisionPercent, 0.25);
    EXPECT_EQ(request.Measure.Seed, 7u);
}

// Every worker holds a whole structure, so more threads than cores only cost memory.
TEST(BuildChains, NamesWithoutSpacesEachOnceAndNoEmptyOne) {
    // Spaces around a name are dropped, and a repeated name keeps its first place: " B , A,B" is
    // split into B, A and B, and the second B is left out, giving B, A. Upper and lower case stay
    // distinct and a name may have more than one letter.
    const std::pair<const char*, std::vector<std::string>> accepted[] = {
        {"A", {"A"}}, {"A,B", {"A", "B"}}, {" B , A,B", {"B", "A"}}, {"AA,b", {"AA", "b"}}};
    for (const auto& [text, chains] : accepted)
        EXPECT_EQ(BuildSigmaRequest(Given({{"chains", text}})).Reading.Filter.Chains, chains)
            << text;
    // Leaving the option out gives an empty list, which is not the same as giving a text with an
    // empty name in it: that is refused below.
    EXPECT_TRUE(BuildSigmaRequest(Given({})).Reading.Filter.Chains.empty());
    EXPECT_EQ(RefusalOf(Given({{"chains", "A,,B"}})),
              "--chains: 'A,,B' has an empty chain name; give names separated by commas, such as "
              "A,B");
    EXPECT_EQ(RefusalOf(Given({{"chains", ""}}, KeywordSpelling())),
              "chains: '' has an empty chain name; give names separated by commas, such as A,B");
}

TEST(BuildThreads, AreAtMostTheCores) {
    // hardware_concurrency may return 0 where the number cannot be found, and at least one thread
    // is needed, so 1 is the least. The expected number is worked out on the machine that runs the
    // test.
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    EXPECT_EQ(BuildThreads(Given({})), cores);
    EXPECT_EQ(BuildThreads(Given({{"threads", "1"}})), 1);
    // Asking for more than the cores is not an error. The number is quietly lowered, so that one
    // command works on machines of different sizes.
    EXPECT_EQ(BuildThreads(Given({{"threads", "4096"}})), cores);
}

}  // namespace
}  // namespace kestrane
