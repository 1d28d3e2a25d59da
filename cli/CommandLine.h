#pragma once
// The command line: the subcommands with the option table's rows as CLI11 options, and the options
// typed, handed to the request layer as given.

#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "run/OptionValues.h"
#include "run/SigmaRequest.h"
#include "transport/Mobility.h"

namespace kestrane::cli {

// What CLI11 fills in for one command: each option's text and each flag, by long name.
struct OptionTexts {
    std::map<std::string, std::string, std::less<>> Texts;
    std::map<std::string, bool, std::less<>> Flags;
};

struct AtomsRequest {
    std::string File;
    StructureOptions Reading;
    bool Json = false;
};

struct MobilityRequest {
    double Sigma = 0.0;
    MobilityInputs Transport;
    bool Json = false;
};

struct CommandLine {
    std::vector<std::string> Files;  // sigma's FILE arguments
    std::string AtomsFile;
    OptionTexts Sigma, Atoms, Mobility;
    CLI::App* SigmaCommand = nullptr;
    CLI::App* AtomsCommand = nullptr;
    CLI::App* MobilityCommand = nullptr;
    std::string ListKind, ListFormat = "text";  // list's KIND and --format
    CLI::App* ListCommand = nullptr;
};

// Declares the rows of the option table that the front end offers for the command on app; the
// texts land in texts, which must outlive the parse.
void DeclareOptions(CLI::App& app, unsigned command, unsigned frontEnd, OptionTexts& texts);

// Declares the subcommands on app; the texts land in line, which must outlive the parse.
void DeclareCommandLine(CLI::App& app, CommandLine& line);
// The sigma command's FILE arguments and options on command, which may be a program of its own
// (kestrane-mpi, frontEnd OnMpi).
void DeclareSigmaOptions(CLI::App& command, std::vector<std::string>& files, OptionTexts& texts,
                         unsigned frontEnd = OnCommandLine);

// After the parse: the options typed on command, as the request layer takes them.
GivenOptions GivenOf(const CLI::App& command, const OptionTexts& texts);

// Throw UsageError naming the option whose value does not convert or is out of range, or the
// options that do not go together.
SigmaRequest ToSigmaRequest(const std::vector<std::string>& files, const GivenOptions& given);
AtomsRequest ToAtomsRequest(const std::string& file, const GivenOptions& given);
MobilityRequest ToMobilityRequest(const GivenOptions& given);

}  // namespace kestrane::cli
