// kestrane-cli: cross-section, mobility and the loaded atoms of geometry files, without a window.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/AtomsCommand.h"
#include "cli/CommandLine.h"
#include "cli/EscapedText.h"
#include "cli/ExitStatus.h"
#include "cli/ListCommand.h"
#include "cli/MobilityCommand.h"
#include "cli/NearestName.h"
#include "cli/SigmaCommand.h"
#include "cli/StandardOutput.h"

namespace {

// Expects a parse that succeeded. Mobility is the fallthrough, taken whenever none of the other
// three was parsed, so a new subcommand needs its own test above the last return.
int Run(const kestrane::cli::CommandLine& line) {
    using namespace kestrane::cli;
    if (line.SigmaCommand->parsed())
        return RunSigmaCommand(ToSigmaRequest(line.Files, GivenOf(*line.SigmaCommand, line.Sigma)));
    if (line.AtomsCommand->parsed())
        return RunAtomsCommand(
            ToAtomsRequest(line.AtomsFile, GivenOf(*line.AtomsCommand, line.Atoms)));
    if (line.ListCommand->parsed())
        return RunListCommand(ToListRequest(line.ListKind, line.ListFormat));
    return RunMobilityCommand(ToMobilityRequest(GivenOf(*line.MobilityCommand, line.Mobility)));
}

void PrintUsageError(const std::string& message) {
    // The newline is joined on after the escaping, so it reaches standard error as it is.
    std::fputs(("kestrane-cli: " + kestrane::cli::EscapedText(message) + "\n").c_str(), stderr);
}

// The first word that is no option names the subcommand; CLI11 would only say that one is
// required.
std::optional<std::string> UnknownSubcommand(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Options are stepped over wherever they stand, a lone "-" or "--" included.
        if (word.starts_with('-')) continue;
        const auto isWord = [&](const CLI::App* command) { return command->check_name(word); };
        // With a filter, CLI11 searches the declared subcommands, parsed or not. A known first
        // word ends the search: for "sigma bogus" the answer is nullopt, and CLI11's own complaint
        // is printed instead.
        if (!app.get_subcommands(isWord).empty()) return std::nullopt;
        return word;
    }
    return std::nullopt;
}

// "sigma, atoms, mobility or list", in the order they were declared.
std::string SubcommandNames(const CLI::App& app) {
    // The empty filter asks for every declared subcommand; a call without an argument would give
    // only the parsed ones.
    const std::vector<const CLI::App*> commands = app.get_subcommands({});
    std::string text;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // With four names, i = 1 and 2 put ", " in front and i = 3, the last, puts " or ".
        if (i > 0) text += i + 1 == commands.size() ? " or " : ", ";
        text += commands[i]->get_name();
    }
    return text;
}

// The long names the command line knows: those of the subcommand given, or of every one.
std::vector<std::string> LongNames(const CLI::App& app) {
    std::vector<const CLI::App*> commands;
    // These are the subcommands CLI11 had parsed by the time it threw; if there are none, all the
    // declared ones stand in.
    for (const CLI::App* command : app.get_subcommands()) commands.push_back(command);
    if (commands.empty())
        for (const CLI::App* command : app.get_subcommands({})) commands.push_back(command);
    // The program's own options, such as --version, can be meant whatever the subcommand.
    commands.push_back(&app);
    std::vector<std::string> names;
    for (const CLI::App* command : commands)
        for (const CLI::Option* option : command->get_options())
            for (const std::string& name : option->get_lnames()) names.push_back(name);
    return names;
}

// An option that does not exist: the nearest that does, as in "--avarage: did you mean
// --average?".
void SuggestOptions(const CLI::App& app, int argc, char** argv) {
    const std::vector<std::string> names = LongNames(app);
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!word.starts_with("--") || word.size() == 2) continue;
        // For "--avarage=3" the '=' is at 9, so 7 characters are taken: "avarage". Without an '='
        // find gives npos, and the count, still huge, takes the rest of the word.
        const std::string name(word.substr(2, word.find('=') - 2));
        if (std::find(names.begin(), names.end(), name) != names.end()) continue;
        if (const std::optional<std::string> nearest = kestrane::cli::NearestName(name, names))
            PrintUsageError("--" + name + ": did you mean --" + *nearest + "?");
    }
}

int ParseAndRun(CLI::App& app, kestrane::cli::CommandLine& line, int argc, char** argv) {
    using namespace kestrane::cli;
    try {
        // CLI11 also throws for help and the version, with exit code 0, so both come through the
        // handler below.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {  // help or the version
            std::ostringstream text;
            app.exit(error, text);
            // Sent through WriteOutput so that help lost to a failed write counts in
            // CheckedExitStatus too.
            WriteOutput(text.str());
            return ExitOk;
        }
        // Asked before CLI11's complaint is printed, because a mistyped subcommand gets the
        // clearer message alone.
        if (const std::optional<std::string> word = UnknownSubcommand(app, argc, argv)) {
            PrintUsageError("'" + *word + "' is not a subcommand; use " + SubcommandNames(app));
            return ExitUsage;
        }
        // CLI11's complaint quotes what was typed; its lines stay lines.
        std::ostringstream complaint;
        app.exit(error, std::cout, complaint);
        std::fputs(EscapedText(complaint.str(), true).c_str(), stderr);
        // ExtrasError means that arguments were left over, the case in which an unknown option may
        // be a misspelling.
        if (dynamic_cast<const CLI::ExtrasError*>(&error)) SuggestOptions(app, argc, argv);
        return ExitUsage;
    }
    // UsageError is caught apart from the parse: it comes from turning the parsed texts into a
    // request or from running the command.
    try {
        return Run(line);
    } catch (const UsageError& error) {
        PrintUsageError(error.what());
        return ExitUsage;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrane::cli;
    CLI::App app(
        "Kestrane: collision cross-section, reduced mobility and diffusion coefficient "
        "of a molecule from its geometry file.",
        "kestrane-cli");
    // KESTRANE_VERSION must be a string literal, as it is joined to the name by literal
    // concatenation.
    app.set_version_flag("--version", "kestrane-cli " KESTRANE_VERSION);
    CommandLine line;
    // Must come before the parse; Run later follows the subcommand pointers held in line, which
    // point to objects that app owns.
    DeclareCommandLine(app, line);
    return CheckedExitStatus(ParseAndRun(app, line, argc, argv));
}
