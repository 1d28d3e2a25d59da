#include "cli/CommandLine.h"

#include <thread>

#include "cli/ExitStatus.h"
#include "cli/OptionValues.h"

namespace kestrane::cli {

namespace {

const std::vector<std::string> kXyzFormats = {"auto", "symbol", "number", "abalone"};
constexpr int kMaxThreads = 4096;

void DeclareXyzFormat(CLI::App& command, std::string& text) {
    command
        .add_option("--xyz-format", text,
                    "Layout of .xyz files: auto (a first line holding one whole number is the "
                    "standard layout, anything else numeric records), symbol, number, abalone")
        ->type_name("FORMAT")
        ->check(CLI::IsMember(kXyzFormats))
        ->capture_default_str();
}

void DeclareTransport(CLI::App& command, MobilityTexts& texts) {
    command.add_option("--ion-mass", texts.IonMass, "Ion mass, u")
        ->type_name("U")
        ->capture_default_str();
    command.add_option("--gas-mass", texts.GasMass, "Neutral (gas) mass, u")
        ->type_name("U")
        ->capture_default_str();
    command.add_option("--temperature", texts.Temperature, "Temperature, K")
        ->type_name("K")
        ->capture_default_str();
    command.add_option("--pressure", texts.Pressure, "Pressure, Torr")
        ->type_name("TORR")
        ->capture_default_str();
}

MobilityInputs ToTransport(const MobilityTexts& texts) {
    MobilityInputs inputs;
    inputs.IonMass = RealOption("--ion-mass", texts.IonMass);
    inputs.GasMass = RealOption("--gas-mass", texts.GasMass);
    inputs.Temperature = RealOption("--temperature", texts.Temperature);
    inputs.Pressure = RealOption("--pressure", texts.Pressure);
    return inputs;
}

int DefaultThreads() {
    return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace

void DeclareCommandLine(CLI::App& app, CommandLine& line) {
    app.require_subcommand(1);
    app.footer(
        "Numbers are read with '.' as the decimal separator. Use --name=value for negative "
        "values.\nExit status: 0 all went well, 1 a file failed, 2 the command line was wrong.");

    CLI::App* sigma = app.add_subcommand(
        "sigma",
        "Projection-approximation cross-section of each FILE (Open, then Calculate sigma)");
    SigmaTexts& s = line.Sigma;
    sigma->add_option("FILE", s.Files, "Geometry files: .log, .out, .txt, .xyz")
        ->type_name("FILE")
        ->required();
    DeclareXyzFormat(*sigma, s.XyzFormat);
    sigma->add_option("--angles", s.Angles, "Number of angles (orientations), 1 to 10000")
        ->type_name("N")
        ->capture_default_str();
    sigma->add_option("--steps", s.Steps, "Number of grid steps, 100 to 1000")
        ->type_name("N")
        ->capture_default_str();
    sigma->add_option("--gas-radius", s.GasRadius, "Gas atom radius, angstrom")
        ->type_name("R")
        ->capture_default_str();
    sigma->add_option("--alpha", s.Alpha, "Alpha slider angle, whole degrees 0 to 360")
        ->type_name("DEG")
        ->capture_default_str();
    sigma->add_option("--beta", s.Beta, "Beta slider angle, whole degrees 0 to 360")
        ->type_name("DEG")
        ->capture_default_str();
    sigma->add_option("--log", s.LogPath, "Write the orientation log (CSV) to this path")
        ->type_name("PATH");
    sigma->add_option("--threads", s.Threads, "Threads in all (default: every core)")
        ->type_name("N");
    sigma->add_flag("--mobility", s.Mobility, "Add the reduced mobility and diffusion lines");
    DeclareTransport(*sigma, s.Transport);
    sigma->add_flag("--json", s.Json, "One JSON object per file per line");
    line.SigmaCommand = sigma;

    CLI::App* atoms = app.add_subcommand("atoms", "The atoms the readers load from FILE");
    AtomsTexts& a = line.Atoms;
    atoms->add_option("FILE", a.File, "Geometry file: .log, .out, .txt, .xyz")
        ->type_name("FILE")
        ->required();
    DeclareXyzFormat(*atoms, a.XyzFormat);
    atoms->add_flag("--json", a.Json, "One JSON object");
    line.AtomsCommand = atoms;

    CLI::App* mobility = app.add_subcommand(
        "mobility", "Reduced mobility and diffusion coefficient from a cross-section");
    MobilityCommandTexts& m = line.Mobility;
    mobility->add_option("--sigma", m.Sigma, "Mean cross-section, square angstrom")
        ->type_name("S")
        ->required();
    DeclareTransport(*mobility, m.Transport);
    mobility->add_flag("--json", m.Json, "One JSON object");
    line.MobilityCommand = mobility;
}

SigmaRequest ToSigmaRequest(const SigmaTexts& texts) {
    SigmaRequest request;
    request.Files = texts.Files;
    request.Variant = XyzFormatOption(texts.XyzFormat);
    request.Angles = IntegerOption("--angles", texts.Angles, 1, 10000);
    request.Steps = IntegerOption("--steps", texts.Steps, 100, 1000);
    RealOption("--gas-radius", texts.GasRadius);  // checked here, converted by PrepareAtoms
    request.GasRadiusText = texts.GasRadius;
    request.AlphaDegrees = IntegerOption("--alpha", texts.Alpha, 0, 360);
    request.BetaDegrees = IntegerOption("--beta", texts.Beta, 0, 360);
    request.LogPath = texts.LogPath;
    // Every scan replaces the log, so several files would only overwrite one another's rows.
    if (!request.LogPath.empty() && request.Files.size() > 1) {
        throw UsageError("--log: takes a single FILE");
    }
    request.Threads = texts.Threads.empty()
                          ? DefaultThreads()
                          : IntegerOption("--threads", texts.Threads, 1, kMaxThreads);
    request.Mobility = texts.Mobility;
    request.Transport = ToTransport(texts.Transport);
    request.Json = texts.Json;
    return request;
}

AtomsRequest ToAtomsRequest(const AtomsTexts& texts) {
    return AtomsRequest{texts.File, XyzFormatOption(texts.XyzFormat), texts.Json};
}

MobilityRequest ToMobilityRequest(const MobilityCommandTexts& texts) {
    MobilityRequest request;
    request.Sigma = RealOption("--sigma", texts.Sigma);
    request.Transport = ToTransport(texts.Transport);
    request.Json = texts.Json;
    return request;
}

}  // namespace kestrane::cli
