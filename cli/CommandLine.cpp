/*
 * Turns option-table rows into CLI11 options and, after the parse, turns what was typed into typed
 * requests. Each option is bound to a string or bool in an OptionTexts, which CLI11 fills while
 * parsing; GivenOf then picks out the options that were typed, and the To...Request functions
 * convert those values through the request layer. The order is therefore declare, parse, GivenOf,
 * To...Request, with the same OptionTexts throughout. Checked turns the OptionError of a refused
 * value into UsageError.
 */
#include "cli/CommandLine.h"

#include <filesystem>
#include <system_error>

#include "cli/ExitStatus.h"
#include "cli/HelpGroups.h"
#include "model/RadiusSet.h"
#include "readers/FormatTable.h"
#include "run/ListRows.h"
#include "run/RequestBuilder.h"

namespace kestrane::cli {

namespace {

// The log replaces whatever is at its path, so it must be none of the files read, by any name
// (another spelling, a link): the same device and inode.
void RequireLogApartFromInputs(const SigmaRequest& request) {
    if (request.LogPath.empty()) return;
    const auto refuseIfSame = [&](const std::string& input, const char* role) {
        std::error_code error;  // a path that does not exist is no input
        // This overload reports trouble through error and returns false, so a log that does not
        // exist yet passes instead of throwing.
        if (std::filesystem::equivalent(request.LogPath, input, error))
            throw UsageError("--log: " + request.LogPath + " is the " + role + " " + input +
                             "; choose another path for the log");
    };
    for (const std::string& file : request.Files) refuseIfSame(file, "input file");
    // A built-in name is no path, so a file that happens to bear it is not compared.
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

namespace {

// CLI11 keeps a reference to the map entry bound here and writes to it during the parse. Entries
// of a std::map stay where they are as later rows are added, so the earlier references remain
// valid; a container that moves its elements would break them.
void DeclareOption(CLI::App& app, const OptionRow& row, OptionTexts& texts,
                   std::string_view group) {
    const std::string name = "--" + std::string(row.Name);
    CLI::Option* option = nullptr;
    if (row.Kind == OptionKind::Flag) {
        option = app.add_flag(name, texts.Flags[std::string(row.Name)], std::string(row.Help));
    } else {
        std::string& text = texts.Texts[std::string(row.Name)];
        // Set before capture_default_str, which takes the help's default from the bound string as
        // it stands at that moment.
        text = row.Default;
        option = app.add_option(name, text, std::string(row.Help));
        option->type_name(std::string(row.ValueName));
        if (!row.Default.empty()) option->capture_default_str();
        // mobility's --sigma has nothing to compute from without it.
        if (row.Name == "sigma") option->required();
    }
    if (!group.empty()) option->group(std::string(group));
}

}  // namespace

void DeclareOptions(CLI::App& app, unsigned command, unsigned frontEnd, OptionTexts& texts) {
    const auto offered = [&](const OptionRow& row) {
        // Both fields are bit masks: a row is offered if it shares a bit with frontEnd and one
        // with command.
        return (row.FrontEnds & frontEnd) && (row.Commands & command);
    };
    // The sigma command's many options are shown in groups, declared group by group so that
    // --help lists them in that order.
    if (command == ForSigma) {
        for (const std::string_view group : HelpGroups())
            for (const OptionRow& row : OptionTable())
                if (offered(row) && HelpGroupOf(row.Name) == group)
                    DeclareOption(app, row, texts, group);
        for (const OptionRow& row : OptionTable())
            if (offered(row) && !HelpGroupOf(row.Name)) DeclareOption(app, row, texts, {});
        // Going on would declare the same names again, which CLI11 answers with an exception.
        return;
    }
    for (const OptionRow& row : OptionTable())
        if (offered(row)) DeclareOption(app, row, texts, {});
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
        "Orientation-averaged collision cross-section of each FILE: the projection "
        "approximation (the default), exact hard-sphere scattering or the trajectory method");
    DeclareSigmaOptions(*sigma, line.Files, line.Sigma);
    sigma->footer(std::string(SigmaExamples()));
    // app owns the subcommand, so this pointer is valid only as long as app is.
    line.SigmaCommand = sigma;

    CLI::App* atoms = app.add_subcommand("atoms", "The atoms the readers load from FILE");
    atoms->add_option("FILE", line.AtomsFile, "Geometry file: " + ExpectedExtensionsText())
        ->type_name("FILE")
        ->required();
    DeclareOptions(*atoms, ForAtoms, OnCommandLine, line.Atoms);
    // Not a table row, but stored under its long name like one, so GivenOf finds it and
    // ToAtomsRequest can read it.
    atoms->add_flag("--json", line.Atoms.Flags["json"], "One JSON object");
    line.AtomsCommand = atoms;

    CLI::App* mobility = app.add_subcommand(
        "mobility", "Reduced mobility and diffusion coefficient from a cross-section");
    DeclareOptions(*mobility, ForMobility, OnCommandLine, line.Mobility);
    mobility->add_flag("--json", line.Mobility.Flags["json"], "One JSON object");
    line.MobilityCommand = mobility;

    CLI::App* list = app.add_subcommand(
        "list", "What the program knows of KIND, as its tables hold it: " + ListKindsText());
    list->add_option("KIND", line.ListKind, "One of " + ListKindsText())
        ->type_name("KIND")
        ->required();
    list->add_option("--format", line.ListFormat, "Output: text (the default) or json")
        ->type_name("FORMAT")
        ->capture_default_str();
    line.ListCommand = list;
}

GivenOptions GivenOf(const CLI::App& command, const OptionTexts& texts) {
    GivenOptions given;
    for (const CLI::Option* option : command.get_options()) {
        // An untyped option is skipped even though its text holds the default, so given tells what
        // the user typed. A positional such as FILE has no long name and is skipped too; its value
        // goes to the request functions separately.
        if (option->count() == 0 || option->get_lnames().empty()) continue;
        const std::string& name = option->get_lnames().front();
        // A name in neither map, such as CLI11's own --help, is left out.
        if (const auto text = texts.Texts.find(name); text != texts.Texts.end())
            given.Set(name, OptionValue::Text(text->second));
        else if (const auto flag = texts.Flags.find(name); flag != texts.Flags.end())
            given.Set(name, OptionValue{flag->second, flag->second ? "true" : "false"});
    }
    return given;
}

SigmaRequest ToSigmaRequest(const std::vector<std::string>& files, const GivenOptions& given) {
    SigmaRequest request = Checked([&] { return BuildSigmaRequest(given); });
    // Filled in before the checks below, which read it.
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
    // The dereference relies on DeclareOption making --sigma required: after a successful parse,
    // given holds it.
    request.Sigma = Checked([&] { return *RealValue(given, "sigma"); });
    request.Transport = Checked([&] { return BuildTransport(given); });
    request.Json = FlagValue(given, "json");
    return request;
}

}  // namespace kestrane::cli
