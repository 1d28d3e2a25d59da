#include "cli/CommandLine.h"

#include <filesystem>
#include <system_error>

#include "cli/ExitStatus.h"
#include "model/RadiusSet.h"
#include "readers/FormatTable.h"
#include "run/RequestBuilder.h"

namespace kestrane::cli {

namespace {

// The log replaces whatever is at its path, so it must be none of the files read, by any name
// (another spelling, a link): the same device and inode.
void RequireLogApartFromInputs(const SigmaRequest& request) {
    if (request.LogPath.empty()) return;
    const auto refuseIfSame = [&](const std::string& input, const char* role) {
        std::error_code error;  // a path that does not exist is no input
        if (std::filesystem::equivalent(request.LogPath, input, error))
            throw UsageError("--log: " + request.LogPath + " is the " + role + " " + input +
                             "; choose another path for the log");
    };
    for (const std::string& file : request.Files) refuseIfSame(file, "input file");
    if (!IsBuiltInRadiusSetName(request.Radii)) refuseIfSame(request.Radii, "radius file");
}

// Runs build, saying a refused option as the command line's usage error.
template <typename Build>
auto Checked(Build&& build) {
    try {
        return build();
    } catch (const OptionError& error) {
        throw UsageError(error.what());
    }
}

}  // namespace

void DeclareOptions(CLI::App& app, unsigned command, unsigned frontEnd, OptionTexts& texts) {
    for (const OptionRow& row : OptionTable()) {
        if (!(row.FrontEnds & frontEnd) || !(row.Commands & command)) continue;
        const std::string name = "--" + std::string(row.Name);
        if (row.Kind == OptionKind::Flag) {
            app.add_flag(name, texts.Flags[std::string(row.Name)], std::string(row.Help));
            continue;
        }
        std::string& text = texts.Texts[std::string(row.Name)];
        text = row.Default;
        CLI::Option* option = app.add_option(name, text, std::string(row.Help));
        option->type_name(std::string(row.ValueName));
        if (!row.Default.empty()) option->capture_default_str();
        // mobility's --sigma has nothing to compute from without it.
        if (row.Name == "sigma") option->required();
    }
}

void DeclareSigmaOptions(CLI::App& command, std::vector<std::string>& files, OptionTexts& texts,
                         unsigned frontEnd) {
    command.add_option("FILE", files, "Geometry files: " + ExpectedExtensionsText())
        ->type_name("FILE")
        ->required();
    DeclareOptions(command, ForSigma, frontEnd, texts);
}

void DeclareCommandLine(CLI::App& app, CommandLine& line) {
    app.require_subcommand(1);
    app.footer(
        "Numbers are read with '.' as the decimal separator. Use --name=value for negative "
        "values.\nExit status: 0 all went well, 1 a file failed, 2 the command line was wrong.");

    CLI::App* sigma = app.add_subcommand(
        "sigma",
        "Projection-approximation cross-section of each FILE (Open, then Calculate sigma)");
    DeclareSigmaOptions(*sigma, line.Files, line.Sigma);
    line.SigmaCommand = sigma;

    CLI::App* atoms = app.add_subcommand("atoms", "The atoms the readers load from FILE");
    atoms->add_option("FILE", line.AtomsFile, "Geometry file: " + ExpectedExtensionsText())
        ->type_name("FILE")
        ->required();
    DeclareOptions(*atoms, ForAtoms, OnCommandLine, line.Atoms);
    atoms->add_flag("--json", line.Atoms.Flags["json"], "One JSON object");
    line.AtomsCommand = atoms;

    CLI::App* mobility = app.add_subcommand(
        "mobility", "Reduced mobility and diffusion coefficient from a cross-section");
    DeclareOptions(*mobility, ForMobility, OnCommandLine, line.Mobility);
    mobility->add_flag("--json", line.Mobility.Flags["json"], "One JSON object");
    line.MobilityCommand = mobility;
}

GivenOptions GivenOf(const CLI::App& command, const OptionTexts& texts) {
    GivenOptions given;
    for (const CLI::Option* option : command.get_options()) {
        if (option->count() == 0 || option->get_lnames().empty()) continue;
        const std::string& name = option->get_lnames().front();
        if (const auto text = texts.Texts.find(name); text != texts.Texts.end())
            given.Set(name, OptionValue::Text(text->second));
        else if (const auto flag = texts.Flags.find(name); flag != texts.Flags.end())
            given.Set(name, OptionValue{flag->second, flag->second ? "true" : "false"});
    }
    return given;
}

SigmaRequest ToSigmaRequest(const std::vector<std::string>& files, const GivenOptions& given) {
    SigmaRequest request = Checked([&] { return BuildSigmaRequest(given); });
    request.Files = files;
    // Every scan replaces the log, so several files would only overwrite one another's rows.
    if (!request.LogPath.empty() && request.Files.size() > 1)
        throw UsageError("--log: takes a single FILE");
    RequireLogApartFromInputs(request);
    return request;
}

AtomsRequest ToAtomsRequest(const std::string& file, const GivenOptions& given) {
    AtomsRequest request;
    request.File = file;
    request.Reading = Checked([&] { return BuildReading(given); });
    request.Json = FlagValue(given, "json");
    return request;
}

MobilityRequest ToMobilityRequest(const GivenOptions& given) {
    MobilityRequest request;
    request.Sigma = Checked([&] { return *RealValue(given, "sigma"); });
    request.Transport = Checked([&] { return BuildTransport(given); });
    request.Json = FlagValue(given, "json");
    return request;
}

}  // namespace kestrane::cli
