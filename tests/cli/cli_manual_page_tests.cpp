// The manual pages and the documentation's reference say what the programs do: their options are
// the option table's rows, the same options --help lists, and the formats the readers open.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunCli.h"
#include "cli/CommandLine.h"
#include "cli/HelpGroups.h"
#include "cli/ManPage.h"
#include "cli/ReferencePage.h"
#include "readers/FormatTable.h"
#include "run/ListRows.h"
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
    // list's options are its own, declared by hand; the page names every kind it takes.
    EXPECT_EQ(Section(page, "OPTIONS OF LIST"),
              ".TP\n.BI \\-\\-format \" FORMAT\"\nOutput: text (the default) or json.\n");
    std::string commands = Section(page, "COMMANDS");
    std::replace(commands.begin(), commands.end(), '\n', ' ');
    EXPECT_NE(commands.find(ListKindsText()), std::string::npos) << ListKindsText();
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
    for (const std::string command : {"sigma", "atoms", "mobility", "list"}) {
        SCOPED_TRACE(command);
        const CliRun help = RunCli({command, "--help"});
        ASSERT_EQ(help.Status, 0) << help.Err;
        std::set<std::string> listed = OptionsIn("\n" + help.Out, helpOption);
        listed.erase("help");
        std::string heading = "OPTIONS OF " + command;
        std::transform(heading.begin(), heading.end(), heading.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        std::set<std::string> documented;
        for (std::string name : OptionsIn("\n" + Section(page, heading), pageOption)) {
            name.erase(std::remove(name.begin(), name.end(), '\\'), name.end());
            documented.insert(name);
        }
        EXPECT_EQ(listed, documented);
    }
}

// sigma's --help shows its options in groups, in the groups' order, each option once, and ends with
// examples; an option added to the table without a group would land after them all.
TEST(Help, GroupsEveryOptionOfSigmaAndEndsWithExamples) {
    for (const OptionRow& row : OptionTable())
        if ((row.Commands & ForSigma) && (row.FrontEnds & OnCommandLines))
            EXPECT_TRUE(cli::HelpGroupOf(row.Name).has_value()) << row.Name << " has no group";
    const CliRun help = RunCli({"sigma", "--help"});
    ASSERT_EQ(help.Status, 0) << help.Err;
    std::size_t last = 0;
    for (const std::string_view group : cli::HelpGroups()) {
        const std::size_t at = help.Out.find("\n" + std::string(group) + ":\n");
        ASSERT_NE(at, std::string::npos) << group;
        EXPECT_GT(at, last) << group << " is out of order";
        last = at;
    }
    const std::size_t average = help.Out.find("  --average ");
    const std::size_t method = help.Out.find("\nMethod and averaging:\n");
    const std::size_t radii = help.Out.find("\nRadii and gas:\n");
    EXPECT_TRUE(method < average && average < radii) << "--average under its group";
    EXPECT_NE(help.Out.find("Examples:\n  kestrane-cli sigma molecule.xyz\n"), std::string::npos);
    EXPECT_NE(help.Out.find("kestrane-cli sigma --average grid"), std::string::npos)
        << "how to get the window's figure";
}

std::string SourceFile(const std::string& path) {
    std::ifstream file(std::string(KESTRANE_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The README's list of formats is the format table's.
TEST(Readme, NamesEveryFormat) {
    EXPECT_NE(SourceFile("README.md").find(FormatListText()), std::string::npos)
        << FormatListText();
}

// The text block that opens a reference page: the synopsis.
std::string SynopsisOf(const std::string& page) {
    const std::string open = "```text\n";
    if (page.compare(0, open.size(), open) != 0) return "(no synopsis block)";
    return page.substr(open.size(), page.find("\n```\n", open.size()) - open.size());
}

std::set<std::string> TableOptions(unsigned command, unsigned frontEnd) {
    std::set<std::string> names;
    for (const OptionRow& row : OptionTable())
        if ((row.FrontEnds & frontEnd) && (row.Commands & command) && row.Name != "sigma")
            names.insert(std::string(row.Name));
    return names;
}

// The documentation's command-line reference (docs/cli.md, made by kestrane-reference): each
// command's synopsis names every option the command takes, its definitions are exactly the
// options --help lists, and the page shows it.
TEST(Reference, NamesEveryOptionOfEachCommand) {
    CLI::App app("kestrane-cli");
    cli::CommandLine line;
    cli::DeclareCommandLine(app, line);
    const std::string docsPage = SourceFile("docs/cli.md");
    const std::regex bracketed(R"(\[--([a-z0-9-]+))");
    const std::regex defined(R"(\n`--([a-z0-9-]+))");
    const std::regex helpOption(R"(\n  (?:-h,)?--([a-z0-9-]+))");
    const struct {
        const char* Name;
        unsigned Command;
        const char* Extra;  // an option declared by hand
        const char* Start;  // how the synopsis begins
    } commands[] = {        // mobility's --sigma is required, so it stands without brackets.
                    {"sigma", ForSigma, nullptr, "kestrane-cli sigma FILE... [--"},
                    {"atoms", ForAtoms, "json", "kestrane-cli atoms FILE [--"},
                    {"mobility", ForMobility, "json", "kestrane-cli mobility --sigma S [--"},
                    // list takes no row of the option table.
                    {"list", 0, "format", "kestrane-cli list KIND [--"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.Name);
        const std::string page = cli::ReferencePage(*app.get_subcommand(c.Name), "kestrane-cli");
        const std::string synopsis = SynopsisOf(page);
        EXPECT_EQ(synopsis.rfind(c.Start, 0), 0u) << synopsis;
        std::set<std::string> expected = TableOptions(c.Command, OnCommandLine);
        if (c.Extra) expected.insert(c.Extra);
        EXPECT_EQ(OptionsIn(synopsis, bracketed), expected) << synopsis;

        const CliRun help = RunCli({c.Name, "--help"});
        ASSERT_EQ(help.Status, 0) << help.Err;
        std::set<std::string> listed = OptionsIn("\n" + help.Out, helpOption);
        listed.erase("help");
        EXPECT_EQ(OptionsIn(page, defined), listed) << page;
        EXPECT_NE(docsPage.find("```{kestrane-reference} " + std::string(c.Name) + "\n"),
                  std::string::npos);
    }
    // list's --format is its own, not sigma's row of that name.
    const std::string list = cli::ReferencePage(*app.get_subcommand("list"), "kestrane-cli");
    EXPECT_EQ(list.find("csv"), std::string::npos) << list;
}

// kestrane-mpi's page (docs/mpi.md) names every option of the table that kestrane-mpi offers.
TEST(Reference, NamesEveryOptionOfKestraneMpi) {
    CLI::App mpi("kestrane-mpi", "kestrane-mpi");
    std::vector<std::string> files;
    cli::OptionTexts texts;
    cli::DeclareSigmaOptions(mpi, files, texts, OnMpi);
    const std::string page = cli::ReferencePage(mpi, "kestrane-mpi");
    const std::string synopsis = SynopsisOf(page);
    EXPECT_EQ(synopsis.rfind("kestrane-mpi FILE... [--", 0), 0u) << synopsis;
    EXPECT_EQ(OptionsIn(synopsis, std::regex(R"(\[--([a-z0-9-]+))")),
              TableOptions(ForSigma, OnMpi));
    EXPECT_EQ(OptionsIn(page, std::regex(R"(\n`--([a-z0-9-]+))")), TableOptions(ForSigma, OnMpi));
    EXPECT_NE(SourceFile("docs/mpi.md").find("```{kestrane-reference} mpi\n"), std::string::npos);
}

// The formats page (docs/formats.md) shows the format table: every row by name with each of its
// extensions, and whether its files may be gzipped.
TEST(Reference, NamesEveryFormatWithItsExtensions) {
    const std::string table = cli::FormatReferenceTable();
    for (const FormatEntry& entry : FileFormats()) {
        SCOPED_TRACE(std::string(entry.Name));
        const std::size_t start = table.find("\n| " + cli::MarkdownText(entry.Name) + " | ");
        ASSERT_NE(start, std::string::npos) << table;
        const std::string row = table.substr(start + 1, table.find('\n', start + 1) - start - 1);
        for (const FormatExtension& extension : entry.Extensions)
            EXPECT_NE(row.find("`" + std::string(extension.Extension) + "`"), std::string::npos)
                << row;
        EXPECT_EQ(row.find("gzip") != std::string::npos, entry.MayBeGzipped) << row;
        for (const std::string_view mime : entry.MimeTypes)
            EXPECT_NE(row.find(std::string(mime)), std::string::npos) << row;
    }
    EXPECT_NE(SourceFile("docs/formats.md").find("```{kestrane-reference} formats\n"),
              std::string::npos);
}

// The methods page shows the method and potential rows as kestrane-cli list prints them.
TEST(Reference, ShowsTheListsOfTheRows) {
    const std::string methods = SourceFile("docs/methods.md");
    for (const char* kind : {"methods", "potentials"})
        EXPECT_NE(methods.find("```{kestrane-reference} " + std::string(kind) + "\n"),
                  std::string::npos)
            << kind;
}

}  // namespace
