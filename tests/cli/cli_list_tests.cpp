// kestrane-cli list: every kind as text and as JSON, each naming the rows the options take.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunCli.h"
#include "model/RadiusSet.h"
#include "readers/FormatTable.h"
#include "run/ListRows.h"
#include "run/OptionTable.h"

namespace {

using namespace kestrane;

std::vector<std::string> ChoicesOf(std::string_view option) {
    const OptionRow& row = OptionNamed(option);
    return {row.Choices.begin(), row.Choices.end()};
}

// What each kind must name, from the tables the rest of the program reads.
std::vector<std::string> ExpectedNames(std::string_view kind) {
    if (kind == "methods") return ChoicesOf("method");
    if (kind == "gases") return ChoicesOf("gas");
    if (kind == "potentials") return ChoicesOf("potential");
    std::vector<std::string> names;
    if (kind == "radii")
        for (const std::string_view name : BuiltInRadiusSetNames()) names.emplace_back(name);
    if (kind == "formats")
        for (const FormatEntry& entry : FileFormats()) names.emplace_back(entry.Name);
    return names;
}

class ListKind : public testing::TestWithParam<std::string_view> {};

TEST_P(ListKind, JsonNamesTheRowsTheOptionsTake) {
    const std::string kind(GetParam());
    const CliRun run = RunCli({"list", kind, "--format", "json"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    ASSERT_EQ(Lines(run.Out).size(), 1u) << "one JSON array on one line";
    const nlohmann::ordered_json list = nlohmann::ordered_json::parse(run.Out);
    ASSERT_TRUE(list.is_array());
    std::vector<std::string> names;
    for (const nlohmann::ordered_json& record : list) {
        ASSERT_TRUE(record.is_object());
        EXPECT_EQ(record.begin().key(), "name") << "each record starts with its name";
        names.push_back(record.at("name").get<std::string>());
    }
    EXPECT_EQ(names, ExpectedNames(kind));
}

// The text: a paragraph per row, opening with its name (and label), each field on a line of
// its own, indented, nothing wider than the wrap.
TEST_P(ListKind, TextHasAParagraphPerRow) {
    const std::string kind(GetParam());
    const CliRun run = RunCli({"list", kind});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(RunCli({"list", kind, "--format", "text"}).Out, run.Out);
    std::vector<std::string> names;
    bool paragraphStart = true;
    for (const std::string& line : Lines(run.Out)) {
        EXPECT_LE(line.size(), 100u) << line;
        if (line.empty()) {
            paragraphStart = true;
            continue;
        }
        if (paragraphStart) {
            names.push_back(line.substr(0, line.find(": ")));
        } else {
            EXPECT_EQ(line.rfind("  ", 0), 0u) << line;
        }
        paragraphStart = false;
    }
    EXPECT_EQ(names, ExpectedNames(kind));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListKind, testing::ValuesIn(ListKinds()),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

// What a user asks first: which potentials are there for nitrogen, and which does it take.
TEST(List, SaysEachGasesPotentialsAndEachMethodsNeeds) {
    const CliRun gases = RunCli({"list", "gases"});
    ASSERT_EQ(gases.Status, 0) << gases.Err;
    const std::string nitrogen = gases.Out.substr(gases.Out.find("\nn2: nitrogen\n"));
    EXPECT_NE(nitrogen.find("\n  potentials: kim2008, mobcalmpi\n"), std::string::npos) << nitrogen;
    EXPECT_NE(nitrogen.find("\n  default potential: kim2008\n"), std::string::npos) << nitrogen;
    const CliRun methods = RunCli({"list", "methods"});
    ASSERT_EQ(methods.Status, 0) << methods.Err;
    const std::string tm = methods.Out.substr(methods.Out.find("\ntm: trajectory method\n"));
    EXPECT_NE(tm.find("\n  needs: charges, potential\n"), std::string::npos) << tm;
    EXPECT_NE(tm.find("temperature range: lowest 1, highest 100000\n"), std::string::npos) << tm;
}

// The choices kestrane-cli sigma takes are what its list names: a choice it refuses names them
// all, in the rows' order.
TEST(List, TheSigmaChoicesAreTheListedNames) {
    struct Case {
        std::string Option, Kind, Method;  // the method the option applies to, if not every one
    };
    for (const auto& [option, kind, method] :
         {Case{"method", "methods", ""}, Case{"gas", "gases", "tm"},
          Case{"potential", "potentials", "tm"}}) {
        SCOPED_TRACE(option);
        const CliRun list = RunCli({"list", kind, "--format", "json"});
        ASSERT_EQ(list.Status, 0) << list.Err;
        std::vector<std::string> listed;
        for (const nlohmann::ordered_json& record : nlohmann::ordered_json::parse(list.Out))
            listed.push_back(record.at("name").get<std::string>());

        const std::string flag = "--" + option;
        std::vector<std::string> arguments = {"sigma", flag, "frobnicate", Naphthalene()};
        if (!method.empty()) arguments.insert(arguments.begin() + 1, {"--method", method});
        const CliRun refused = RunCli(arguments);
        EXPECT_EQ(refused.Status, 2);
        const std::string lead = flag + ": 'frobnicate' is not one of ";
        const std::size_t start = refused.Err.find(lead);
        ASSERT_NE(start, std::string::npos) << refused.Err;
        std::string rest = refused.Err.substr(start + lead.size());
        rest = rest.substr(0, rest.find('\n'));
        std::vector<std::string> taken;
        for (std::size_t at = 0; at <= rest.size();) {
            const std::size_t comma = std::min(rest.find(", ", at), rest.size());
            taken.push_back(rest.substr(at, comma - at));
            at = comma + 2;
        }
        EXPECT_EQ(taken, listed);
    }
}

}  // namespace
