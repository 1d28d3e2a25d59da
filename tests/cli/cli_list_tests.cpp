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

}  // namespace
