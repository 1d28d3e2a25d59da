// The manual pages say what the programs do: their options sections are the option table's rows,
// the same options --help lists, and the formats the readers open.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "RunCli.h"
#include "cli/ManPage.h"
#include "readers/FormatTable.h"
#include "run/OptionTable.h"

namespace {

using namespace kestrane;

std::string ManualPage(const std::string& program) {
    std::ifstream file(std::string(KESTRANE_SOURCE_DIR) + "/packaging/man/" + program + ".1");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text after the heading line up to the next heading.
std::string Section(const std::string& page, const std::string& heading) {
    const std::size_t start = page.find(".SH " + heading + "\n");
    if (start == std::string::npos) return "(no section " + heading + ")";
    const std::size_t body = page.find('\n', start) + 1;
    return page.substr(body, page.find("\n.SH ", body) + 1 - body);
}

const std::string JsonEntry = ".TP\n.B \\-\\-json\nOne JSON object.\n";

TEST(ManualPages, TheOptionsSectionsAreTheOptionTables) {
    const std::string page = ManualPage("kestrane-cli");
    // On failure, the expected text is what the page should hold.
    EXPECT_EQ(Section(page, "OPTIONS OF SIGMA"), cli::ManualOptionEntries(ForSigma, OnCommandLine));
    EXPECT_EQ(Section(page, "OPTIONS OF ATOMS"),
              cli::ManualOptionEntries(ForAtoms, OnCommandLine) + JsonEntry);
    EXPECT_EQ(Section(page, "OPTIONS OF MOBILITY"),
              cli::ManualOptionEntries(ForMobility, OnCommandLine) + JsonEntry);
    EXPECT_NE(page.find(cli::TroffText(ExpectedExtensionsText())), std::string::npos)
        << "the sigma command's FILE: " << cli::TroffText(ExpectedExtensionsText());
    // The window's page names the formats as its --help does (the format table's list).
    std::string window = ManualPage("kestrane");
    std::replace(window.begin(), window.end(), '\n', ' ');
    EXPECT_NE(window.find(cli::TroffText(FormatListText())), std::string::npos)
        << cli::TroffText(FormatListText());
    EXPECT_NE(ManualPage("kestrane-mpi").find(cli::ManualOptionList(ForSigma, OnMpi)),
              std::string::npos)
        << "kestrane-mpi's list:\n"
        << cli::ManualOptionList(ForSigma, OnMpi);
}

std::set<std::string> OptionsIn(const std::string& text, const std::regex& pattern) {
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(ManualPages, NameTheOptionsThatHelpLists) {
    const std::string page = ManualPage("kestrane-cli");
    const std::regex helpOption(R"(\n  (?:-h,)?--([a-z0-9-]+))");
    const std::regex pageOption(R"(\n\.BI? \\-\\-([a-z0-9\\-]+))");
    for (const char* command : {"sigma", "atoms", "mobility"}) {
        SCOPED_TRACE(command);
        const CliRun help = RunCli({command, "--help"});
        ASSERT_EQ(help.Status, 0) << help.Err;
        std::set<std::string> listed = OptionsIn("\n" + help.Out, helpOption);
        listed.erase("help");
        const std::string heading =
            "OPTIONS OF " + std::string(command == std::string("sigma")   ? "SIGMA"
                                        : command == std::string("atoms") ? "ATOMS"
                                                                          : "MOBILITY");
        std::set<std::string> documented;
        for (std::string name : OptionsIn("\n" + Section(page, heading), pageOption)) {
            name.erase(std::remove(name.begin(), name.end(), '\\'), name.end());
            documented.insert(name);
        }
        EXPECT_EQ(listed, documented);
    }
}

std::string Readme() {
    std::ifstream file(std::string(KESTRANE_SOURCE_DIR) + "/README.md");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The README's synopsis of each command names every option the command takes, and its list of
// formats is the format table's.
TEST(Readme, NamesEveryOptionAndEveryFormat) {
    const std::string readme = Readme();
    EXPECT_NE(readme.find(FormatListText()), std::string::npos) << FormatListText();
    const std::regex option(R"(\[--([a-z0-9-]+))");
    const struct {
        const char* Synopsis;
        unsigned Command;
        const char* Extra;  // an option declared by hand
    } commands[] = {{"**`sigma FILE...", ForSigma, nullptr},
                    {"**`atoms FILE", ForAtoms, "json"},
                    {"**`mobility --sigma S", ForMobility, "json"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.Synopsis);
        const std::size_t start = readme.find(c.Synopsis);
        ASSERT_NE(start, std::string::npos);
        const std::string line = readme.substr(start, readme.find('\n', start) - start);
        std::set<std::string> expected;
        for (const OptionRow& row : OptionTable())
            if ((row.FrontEnds & OnCommandLine) && (row.Commands & c.Command) &&
                row.Name != "sigma")
                expected.insert(std::string(row.Name));
        if (c.Extra) expected.insert(c.Extra);
        EXPECT_EQ(OptionsIn(line, option), expected);
    }
}

}  // namespace
