#pragma once
// The command line: the three subcommands with their options as CLI11 takes them (texts), and
// their conversion into requests by the system's number rules.

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Requests.h"

namespace kestrane::cli {

// Option values as typed; the defaults are the window's initial texts.
struct MobilityTexts {
    std::string IonMass = "19";
    std::string GasMass = "4";
    std::string Temperature = "300";
    std::string Pressure = "1";
};

struct SigmaTexts {
    std::vector<std::string> Files;
    std::string XyzFormat = "auto";
    std::string MaxFileSize = "2048";
    std::string Average = "grid";
    std::string Area;  // empty: grid for the grid averaging, exact for the sphere
    std::string Angles = "100";
    std::string Steps = "300";
    std::string GasRadius = "1.2";
    std::string Radii = "default";
    std::string Alpha = "0";
    std::string Beta = "0";
    std::string PointSet = "gauss";
    std::string Precision = "0.1";
    std::string Directions;
    std::string Seed = "1";
    std::vector<std::string> Given;  // the options typed, by their long names
    std::string LogPath;
    std::string Threads;  // empty: every core
    bool Mobility = false;
    MobilityTexts Transport;
    bool Json = false;
    std::string Format;  // empty: text, or json with --json
    std::string Frames;  // empty: every structure, the last table of a Gaussian output
    std::string EnergyUnit = "hartree";
    std::string BoltzmannTemperature = "298.15";
    bool NoHydrogens = false;
    bool NoWater = false;
    bool NoHetero = false;
};

struct AtomsTexts {
    std::string File;
    std::string XyzFormat = "auto";
    std::string MaxFileSize = "2048";
    bool Json = false;
};

struct MobilityCommandTexts {
    std::string Sigma;
    MobilityTexts Transport;
    bool Json = false;
};

struct CommandLine {
    SigmaTexts Sigma;
    AtomsTexts Atoms;
    MobilityCommandTexts Mobility;
    CLI::App* SigmaCommand = nullptr;
    CLI::App* AtomsCommand = nullptr;
    CLI::App* MobilityCommand = nullptr;
};

// Declares the subcommands on app; the texts land in line, which must outlive the parse.
void DeclareCommandLine(CLI::App& app, CommandLine& line);
// The sigma command's FILE arguments and options on command, which may be a program of its own
// (kestrane-mpi); the texts land in texts, which must outlive the parse.
void DeclareSigmaOptions(CLI::App& command, SigmaTexts& texts);
// After the parse: notes which options were typed, for the checks of options that do not go
// together.
void NoteGivenOptions(CommandLine& line);
void NoteGivenSigmaOptions(const CLI::App& command, SigmaTexts& texts);

// Throw UsageError naming the option whose value does not convert or is out of range.
SigmaRequest ToSigmaRequest(const SigmaTexts& texts);
AtomsRequest ToAtomsRequest(const AtomsTexts& texts);
MobilityRequest ToMobilityRequest(const MobilityCommandTexts& texts);

}  // namespace kestrane::cli
