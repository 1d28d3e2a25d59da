// kestrane-mpi: kestrane-cli's sigma command with the structures dealt out over the ranks of an
// MPI job. It takes the same FILE arguments and options (the word "sigma" may come first, so that a
// kestrane-cli command line runs unchanged) and prints what kestrane-cli prints, byte for byte,
// messages included; --threads is what each rank uses.

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/CommandLine.h"
#include "cli/EscapedText.h"
#include "cli/ExitStatus.h"
#include "cli/StandardOutput.h"
#include "mpi/DistributedSigma.h"
#include "mpi/MpiSession.h"

namespace {

using namespace kestrane;

// Every rank parses the same words and so reaches the same verdict; only rank 0 says it.
int ParseAndRun(CLI::App& app, std::vector<std::string>& files, cli::OptionTexts& texts,
                std::vector<char*>& words, const mpi::MpiSession& session) {
    const bool speaks = session.Rank() == 0;
    try {
        app.parse(static_cast<int>(words.size()), words.data());
    } catch (const CLI::ParseError& error) {
        std::ostringstream out, complaint;
        app.exit(error, out, complaint);
        if (speaks) {
            cli::WriteOutput(out.str());  // help or the version
            std::fputs(cli::EscapedText(complaint.str(), true).c_str(), stderr);
        }
        return error.get_exit_code() == 0 ? cli::ExitOk : cli::ExitUsage;
    }
    SigmaRequest request;
    try {
        request = cli::ToSigmaRequest(files, cli::GivenOf(app, texts));
    } catch (const cli::UsageError& error) {
        // kestrane-cli's words exactly, so that what reads one program's messages reads these.
        if (speaks)
            std::fputs(("kestrane-cli: " + cli::EscapedText(error.what()) + "\n").c_str(), stderr);
        return cli::ExitUsage;
    }
    return mpi::RunDistributedSigma(request, session);
}

}  // namespace

int main(int argc, char** argv) {
    mpi::MpiSession session(argc, argv);
    CLI::App app(
        "Kestrane on an MPI job: the projection-approximation cross-section of every structure of "
        "each FILE, the structures dealt out over the ranks, printed by rank 0 as kestrane-cli "
        "sigma prints them.",
        "kestrane-mpi");
    app.set_version_flag("--version", "kestrane-mpi " KESTRANE_VERSION);
    app.footer(
        "Numbers are read with '.' as the decimal separator. Use --name=value for negative "
        "values.\n--threads: threads on each rank (default: every core of its node).\nExit "
        "status: 0 all went well, 1 a file failed, 2 the command line was wrong.");
    std::vector<std::string> files;
    cli::OptionTexts texts;
    cli::DeclareSigmaOptions(app, files, texts, OnMpi);

    std::vector<char*> words(argv, argv + argc);
    if (words.size() > 1 && std::string_view(words[1]) == "sigma") words.erase(words.begin() + 1);

    int status = ParseAndRun(app, files, texts, words, session);
    if (session.Rank() == 0) status = cli::CheckedExitStatus(status);
    // Every rank ends with rank 0's status, whichever one the launcher reports.
    return session.Broadcast(status);
}
