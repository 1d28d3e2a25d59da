// kestrane-reference: prints a page of the command-line reference in Markdown, for the
// documentation's build (docs/_ext/kestrane_docs.py). It declares the commands exactly as
// kestrane-cli and kestrane-mpi do, so the pages cannot leave out an option the programs take.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ListCommand.h"
#include "cli/ReferencePage.h"
#include "run/OptionTable.h"

int main(int argc, char** argv) {
    using namespace kestrane;
    const std::string page = argc == 2 ? argv[1] : "";
    CLI::App program("kestrane-cli");
    cli::CommandLine line;
    cli::DeclareCommandLine(program, line);
    if (page == "sigma" || page == "atoms" || page == "mobility" || page == "list") {
        std::cout << cli::ReferencePage(*program.get_subcommand(page), "kestrane-cli");
        return 0;
    }
    if (page == "mpi") {
        CLI::App mpi("kestrane-mpi", "kestrane-mpi");
        std::vector<std::string> files;
        cli::OptionTexts texts;
        cli::DeclareSigmaOptions(mpi, files, texts, OnMpi);
        std::cout << cli::ReferencePage(mpi, "kestrane-mpi");
        return 0;
    }
    if (page == "formats") {
        std::cout << cli::FormatReferenceTable();
        return 0;
    }
    // What kestrane-cli list prints of the other kinds (the formats have their table above).
    if (const std::optional<ListValue> list = ListOf(page)) {
        std::cout << "```text\n" << cli::ListText(*list) << "```\n";
        return 0;
    }
    std::cerr << "usage: kestrane-reference "
                 "sigma|atoms|mobility|list|mpi|formats|methods|gases|potentials|radii\n";
    return 2;
}
