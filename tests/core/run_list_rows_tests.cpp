// The lists of methods, gases, potentials, radius sets and formats (run/ListRows.h): each record
// says what the request layer and the readers then do with its name, so that what kestrane-cli
// list and kestrane.methods() show is what the program does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Methods.h"
#include "model/RadiusSet.h"
#include "readers/FormatTable.h"
#include "run/ListRows.h"
#include "run/OptionTable.h"
#include "run/RequestBuilder.h"

namespace kestrane {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// Each value goes in as text, so a number written here passes through the same parsing as one a
// user types.
GivenOptions Given(const Options& options) {
    GivenOptions given;
    for (const auto& [name, text] : options) given.Set(name, OptionValue::Text(text));
    return given;
}

// Only OptionError counts as a refusal. Another exception leaves the helper and fails the test, so
// a breakdown inside the builder is not mistaken for an option being turned down.
bool Accepted(const Options& options) {
    try {
        BuildSigmaRequest(Given(options));
        return true;
    } catch (const OptionError&) {
        return false;
    }
}

// An unknown kind records a failure and yields an empty array, so a caller's loop runs zero times
// instead of reading an optional that holds nothing.
ListValue List(std::string_view kind) {
    const std::optional<ListValue> list = ListOf(kind);
    EXPECT_TRUE(list.has_value()) << kind;
    return list.value_or(ListValue::Array());
}

// Returns a reference into the record, which must outlive the use of the result. The fallback is
// static for the same reason: a missing field or one of another type records a failure and still
// gives the caller a valid reference.
const std::string& Text(const ListValue& record, std::string_view key) {
    const ListValue* field = record.Field(key);
    EXPECT_TRUE(field && field->Kind == ListValue::Type::Text) << key;
    static const std::string none = "(none)";
    return field && field->Kind == ListValue::Type::Text ? field->Text : none;
}

// Reads each item's Text without looking at its Kind, so it is meant for arrays known to hold
// texts, such as needs, gases or extensions.
std::vector<std::string> Texts(const ListValue& array) {
    std::vector<std::string> texts;
    for (const ListValue& item : array.Items) texts.push_back(item.Text);
    return texts;
}

std::vector<std::string> Names(std::string_view kind) {
    std::vector<std::string> names;
    // The loop binds to the Items member of the returned temporary, which keeps that temporary
    // alive until the loop ends.
    for (const ListValue& record : List(kind).Items) names.push_back(Text(record, "name"));
    return names;
}

std::vector<std::string> Choices(std::string_view option) {
    const OptionRow& row = OptionNamed(option);
    return {row.Choices.begin(), row.Choices.end()};
}

bool Holds(const std::vector<std::string>& texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The vectors are compared whole, so order and count must agree as well as the names: a list that
// shows the right gases in another order than the option's choices fails.
TEST(Lists, NamesAreTheChoicesTheOptionsTake) {
    EXPECT_EQ(Names("methods"), Choices("method"));
    EXPECT_EQ(Names("gases"), Choices("gas"));
    EXPECT_EQ(Names("potentials"), Choices("potential"));
    const std::span<const std::string_view> builtIn = BuiltInRadiusSetNames();
    EXPECT_EQ(Names("radii"), std::vector<std::string>(builtIn.begin(), builtIn.end()));
    std::vector<std::string> formats;
    for (const FormatEntry& entry : FileFormats()) formats.emplace_back(entry.Name);
    EXPECT_EQ(Names("formats"), formats);
    for (const std::string_view kind : ListKinds()) EXPECT_FALSE(Names(kind).empty()) << kind;
    // The kinds are plural words. The option's own name, method, is not accepted in place of
    // methods.
    EXPECT_FALSE(ListOf("method").has_value());
    EXPECT_EQ(ListKindsText(), "methods, gases, potentials, radii or formats");
}

// Each method's record against the request its name builds: its defaults, the gases, averagings
// and areas it takes and refuses, and its temperature range.
TEST(Lists, AMethodsRecordIsWhatItsRequestDoes) {
    for (const ListValue& method : List("methods").Items) {
        const std::string name = Text(method, "name");
        SCOPED_TRACE(name);
        // Only the method is given, so whatever else the request holds is a default, and those are
        // what the record's defaults are held against.
        const SigmaRequest request = BuildSigmaRequest(Given({{"method", name}}));
        const MethodRow& row = MethodOf(request.Measure.Method);
        EXPECT_EQ(row.Option, name);
        EXPECT_EQ(Text(method, "label"), row.OptionLabel);

        const ListValue& defaults = *method.Field("defaults");
        // Compared exactly, without a tolerance: the record has to carry the same double as the
        // request, not a rounded copy for display.
        EXPECT_EQ(defaults.Field("precision")->Real, request.Measure.PrecisionPercent);
        EXPECT_EQ(Text(defaults, "gas"), request.Measure.BufferGas.Name);
        EXPECT_EQ(Text(defaults, "average"),
                  request.Measure.Average == Averaging::Sphere ? "sphere" : "grid");
        const std::vector<std::string> needs = Texts(*method.Field("needs"));
        // A method without radii still has the field, but of type Null. Null and a missing entry
        // in needs must go together.
        EXPECT_EQ(Holds(needs, "radii"), defaults.Field("radii")->Kind != ListValue::Type::Null);
        if (Holds(needs, "radii")) {
            EXPECT_EQ(Text(defaults, "radii"), request.Radii);
        }
        // A method that takes no radii refuses them.
        EXPECT_EQ(Accepted({{"method", name}, {"radii", "mobcal-he"}}), Holds(needs, "radii"));
        // mobcal2000 serves as the probe because it describes helium, the gas taken when none is
        // given. A potential for another gas would be refused even by a method that needs one.
        EXPECT_EQ(Accepted({{"method", name}, {"potential", "mobcal2000"}}),
                  Holds(needs, "potential"));

        const std::vector<std::string> gases = Texts(*method.Field("gases"));
        // Goes through the option's choices, not the record's own gases, so that a gas the record
        // wrongly leaves out is caught as well as one it wrongly lists.
        for (const std::string& gas : Choices("gas")) {
            SCOPED_TRACE(gas);
            EXPECT_EQ(Accepted({{"method", name}, {"gas", gas}}), Holds(gases, gas));
            // Past this point the request is built outside Accepted, where a refusal would throw
            // out of the test. So gases the method refuses, and methods without a potential, stop
            // here.
            if (!Holds(gases, gas) || !Holds(needs, "potential")) continue;
            const SigmaRequest inGas = BuildSigmaRequest(Given({{"method", name}, {"gas", gas}}));
            // The default potential is a record keyed by gas name, because it changes with the
            // gas: with tm it is mobcal2000 in helium and kim2008 in n2.
            EXPECT_EQ(Text(*defaults.Field("potential"), gas), inGas.Potential);
        }
        const std::vector<std::string> averaging = Texts(*method.Field("averaging"));
        for (const std::string& average : Choices("average"))
            EXPECT_EQ(Accepted({{"method", name}, {"average", average}}), Holds(averaging, average))
                << average;
        const ListValue& areas = *method.Field("areas");
        for (const ListValue& area : areas.Items) {
            const std::string areaName = Text(area, "name");
            // The area can change which method is built: the projection becomes ProjectionGrid
            // with the grid area and ProjectionExact with the exact one. The name and label are
            // therefore looked up from this request and not from the row above.
            const SigmaRequest measured =
                BuildSigmaRequest(Given({{"method", name}, {"area", areaName}}));
            EXPECT_EQ(MethodOf(measured.Measure.Method).AreaName, areaName);
            EXPECT_EQ(Text(area, "label"), MethodOf(measured.Measure.Method).Label);
        }
        if (areas.Items.empty()) {
            EXPECT_FALSE(Accepted({{"method", name}, {"area", "exact"}}));
        }

        const ListValue& temperature = *method.Field("temperature_range");
        if (temperature.Kind == ListValue::Type::Record) {
            const double lowest = temperature.Field("lowest")->Real;
            const double highest = temperature.Field("highest")->Real;
            // Both ends belong to the range, while half the lowest and twice the highest lie
            // outside it. For a range of 100 to 500, the temperatures 100 and 500 pass, and 50 and
            // 1000 are refused. std::to_string writes six decimals, so an end that needs more
            // would not be tested exactly.
            for (const auto& [kelvin, inside] : {std::pair{lowest, true},
                                                 {highest, true},
                                                 {lowest / 2, false},
                                                 {highest * 2, false}})
                EXPECT_EQ(Accepted({{"method", name}, {"temperature", std::to_string(kelvin)}}),
                          inside)
                    << kelvin;
        }
        const ListValue& paths = *method.Field("paths_per_rotation");
        // The record says Null where the method's row says 0, so Null is turned back into 0 before
        // the two are compared.
        EXPECT_EQ(paths.Kind == ListValue::Type::Null ? 0 : paths.Integer, row.PathsPerRotation);
    }
}

// A gas's potentials are those the trajectory method takes in it; a potential's gases the same
// from the other side, and each gas's default is the one potential that names it default.
TEST(Lists, PotentialsAndGasesAgreeWithTheRequests) {
    const std::vector<std::string> gases = Names("gases");
    for (const ListValue& potential : List("potentials").Items) {
        const std::string name = Text(potential, "name");
        const std::vector<std::string> its = Texts(*potential.Field("gases"));
        for (const std::string& gas : gases)
            EXPECT_EQ(Accepted({{"method", "tm"}, {"gas", gas}, {"potential", name}}),
                      Holds(its, gas))
                << name << " in " << gas;
        // A potential either lists the elements it covers or takes its parameters from MMFF94. One
        // that did both, or neither, fails here.
        EXPECT_EQ(Texts(*potential.Field("elements")).empty(), potential.Field("from_mmff94")->Flag)
            << name;
    }
    for (const ListValue& gas : List("gases").Items) {
        const std::string name = Text(gas, "name");
        const std::vector<std::string> potentials = Texts(*gas.Field("potentials"));
        for (const ListValue& potential : List("potentials").Items) {
            EXPECT_EQ(Holds(potentials, Text(potential, "name")),
                      Holds(Texts(*potential.Field("gases")), name));
            // default_potential is a single text and default_for is an array, since one potential
            // may be the default in several gases. The equality checks both directions for each
            // pair.
            EXPECT_EQ(Text(gas, "default_potential") == Text(potential, "name"),
                      Holds(Texts(*potential.Field("default_for")), name));
        }
        for (const std::string& method : Names("methods"))
            EXPECT_EQ(Holds(Texts(*gas.Field("methods")), method),
                      Accepted({{"method", method}, {"gas", name}}))
                << method << " in " << name;
        EXPECT_FALSE(Text(gas, "source").empty());
    }
}

TEST(Lists, RadiusSetsAndFormatsAreTheirRows) {
    for (const ListValue& record : List("radii").Items) {
        const std::string name = Text(record, "name");
        // The optional is dereferenced directly, which relies on each listed name being a built-in
        // set, as the names test above checks.
        const RadiusSet set = *BuiltInRadiusSet(name);
        EXPECT_EQ(record.Field("adds_gas_radius")->Flag, set.AddsGasRadius);
        EXPECT_EQ(Text(record, "source"), set.Source);
        EXPECT_FALSE(set.Source.empty()) << name;
        const ListValue& radii = *record.Field("radii");
        // The record is keyed by element symbol and RadiusFor by atomic number: C is 6, H is 1, U
        // is 92. A set without carbon or hydrogen gives -1, which shows up as a mismatch instead
        // of an exception. Uranium may be absent, but then from both sides.
        EXPECT_EQ(radii.Field("C")->Real, RadiusFor(set, 6).value_or(-1)) << name;
        EXPECT_EQ(radii.Field("H")->Real, RadiusFor(set, 1).value_or(-1)) << name;
        EXPECT_EQ(radii.Field("U") != nullptr, RadiusFor(set, 92).has_value()) << name;
    }
    for (const ListValue& record : List("formats").Items) {
        const std::string name = Text(record, "name");
        for (const std::string& extension : Texts(*record.Field("extensions"))) {
            const FormatEntry* entry = FormatEntryOfPath("molecule" + extension);
            // Has to be an ASSERT, which ends the test, because the next line dereferences the
            // entry.
            ASSERT_NE(entry, nullptr) << extension;
            EXPECT_EQ(entry->Name, name) << extension;
            // Compares pointers, so the .gz path must lead to the very same table row when the
            // format is read gzipped. When it is not, no entry or a different one will do.
            EXPECT_EQ(FormatEntryOfPath("molecule" + extension + ".gz") == entry,
                      record.Field("gzipped")->Flag)
                << extension;
        }
    }
}

}  // namespace
}  // namespace kestrane
