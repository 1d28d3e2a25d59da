// kestrane-cli: cross-section, mobility and the loaded atoms of geometry files, without a window.

#include <cstdio>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/AtomsCommand.h"
#include "cli/CommandLine.h"
#include "cli/EscapedText.h"
#include "cli/ExitStatus.h"
#include "cli/MobilityCommand.h"
#include "cli/SigmaCommand.h"
#include "cli/StandardOutput.h"

namespace {

int Run(const kestrane::cli::CommandLine& line) {
    using namespace kestrane::cli;
    if (line.SigmaCommand->parsed()) return RunSigmaCommand(ToSigmaRequest(line.Sigma));
    if (line.AtomsCommand->parsed()) return RunAtomsCommand(ToAtomsRequest(line.Atoms));
    return RunMobilityCommand(ToMobilityRequest(line.Mobility));
}

void PrintUsageError(const std::string& message) {
    std::fputs(("kestrane-cli: " + kestrane::cli::EscapedText(message) + "\n").c_str(), stderr);
}

int ParseAndRun(CLI::App& app, kestrane::cli::CommandLine& line, int argc, char** argv) {
    using namespace kestrane::cli;
    try {
        app.parse(argc, argv);
        NoteGivenOptions(line);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {  // help or the version
            std::ostringstream text;
            app.exit(error, text);
            WriteOutput(text.str());
            return ExitOk;
        }
        // CLI11's complaint quotes what was typed; its lines stay lines.
        std::ostringstream complaint;
        app.exit(error, std::cout, complaint);
        std::fputs(EscapedText(complaint.str(), true).c_str(), stderr);
        return ExitUsage;
    }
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
    app.set_version_flag("--version", "kestrane-cli " KESTRANE_VERSION);
    CommandLine line;
    DeclareCommandLine(app, line);
    return CheckedExitStatus(ParseAndRun(app, line, argc, argv));
}
