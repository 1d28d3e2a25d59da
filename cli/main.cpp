// kestrane-cli: cross-section, mobility and the loaded atoms of geometry files, without a window.

#include <cstdio>

#include <CLI/CLI.hpp>

#include "cli/AtomsCommand.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/MobilityCommand.h"
#include "cli/SigmaCommand.h"

namespace {

int Run(const kestrane::cli::CommandLine& line) {
    using namespace kestrane::cli;
    if (line.SigmaCommand->parsed()) return RunSigmaCommand(ToSigmaRequest(line.Sigma));
    if (line.AtomsCommand->parsed()) return RunAtomsCommand(ToAtomsRequest(line.Atoms));
    return RunMobilityCommand(ToMobilityRequest(line.Mobility));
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
    try {
        app.parse(argc, argv);
        NoteGivenOptions(line);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);  // prints help, the version, or the complaint
        return status == 0 ? ExitOk : ExitUsage;
    }
    try {
        return Run(line);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "kestrane-cli: %s\n", error.what());
        return ExitUsage;
    }
}
