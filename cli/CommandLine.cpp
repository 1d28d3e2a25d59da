#include "cli/CommandLine.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include "cli/ExitStatus.h"
#include "cli/OptionValues.h"
#include "model/RadiusSet.h"
#include "readers/FormatTable.h"

namespace kestrane::cli {

namespace {

const std::vector<std::string> kXyzFormats = {"auto", "symbol", "number", "abalone"};
const std::vector<std::string> kAveragings = {"grid", "sphere"};
const std::vector<std::string> kAreas = {"exact", "grid"};
const std::vector<std::string> kPointSets = {"gauss", "fibonacci", "random"};
const std::vector<std::string> kFormats = {"text", "json", "csv"};
const std::vector<std::string> kEnergyUnits = {"hartree", "kcal/mol", "kJ/mol"};
// Options that belong to one averaging or one area measure only.
const std::vector<std::string> kGridAveragingOptions = {"--angles", "--alpha", "--beta", "--log"};
const std::vector<std::string> kSphereOptions = {"--precision", "--directions", "--seed",
                                                 "--point-set"};
constexpr int kMaxThreads = 4096;

void DeclareMaxFileSize(CLI::App& command, std::string& text) {
    command
        .add_option("--max-file-size", text,
                    "Read no more than this many MiB of a file (no real geometry file comes near "
                    "it; a named pipe or a device may be endless), 1 to 1048576")
        ->type_name("MIB")
        ->capture_default_str();
}

std::uint64_t MaxFileSizeOption(const std::string& text) {
    return static_cast<std::uint64_t>(IntegerOption("--max-file-size", text, 1, 1048576)) << 20;
}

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

void DeclareSigmaOptions(CLI::App& command, SigmaTexts& s) {
    CLI::App* const sigma = &command;
    sigma->add_option("FILE", s.Files, "Geometry files: " + ExpectedExtensionsText())
        ->type_name("FILE")
        ->required();
    DeclareXyzFormat(*sigma, s.XyzFormat);
    DeclareMaxFileSize(*sigma, s.MaxFileSize);
    sigma
        ->add_option(
            "--average", s.Average,
            "Averaging: grid (the window's Alpha/Beta grid of --angles orientations) or "
            "sphere (view directions spread evenly over the sphere, with a standard error)")
        ->type_name("KIND")
        ->check(CLI::IsMember(kAveragings))
        ->capture_default_str();
    sigma
        ->add_option("--area", s.Area,
                     "Projected area: grid (covered points of a --steps grid; the default of grid "
                     "averaging) or exact (the union of the discs; the default of sphere)")
        ->type_name("KIND")
        ->check(CLI::IsMember(kAreas));
    sigma->add_option("--angles", s.Angles, "Number of angles (orientations), 1 to 10000")
        ->type_name("N")
        ->capture_default_str();
    sigma->add_option("--steps", s.Steps, "Number of grid steps, 100 to 1000 (--area grid)")
        ->type_name("N")
        ->capture_default_str();
    sigma->add_option("--gas-radius", s.GasRadius, "Gas atom radius, angstrom (--radii default)")
        ->type_name("R")
        ->capture_default_str();
    sigma
        ->add_option("--radii", s.Radii,
                     "Collision radii: default (the element radii plus the gas radius), mobcal-he "
                     "(MOBCAL's helium collision distances), or a file of 'Symbol radius' lines")
        ->type_name("NAME|FILE")
        ->capture_default_str();
    sigma
        ->add_option("--precision", s.Precision,
                     "Sphere: add directions until the standard error is at most P percent of "
                     "the mean")
        ->type_name("P")
        ->capture_default_str();
    sigma
        ->add_option("--directions", s.Directions,
                     "Sphere: measure at least N directions in all instead of seeking a precision "
                     "(rounded up to what 8 copies of the point set hold)")
        ->type_name("N");
    sigma->add_option("--seed", s.Seed, "Sphere: seed of the random rotations, 0 to 2147483647")
        ->type_name("N")
        ->capture_default_str();
    sigma
        ->add_option("--point-set", s.PointSet,
                     "Sphere: gauss (a Gauss product rule, the default and the most efficient), "
                     "fibonacci (a Fibonacci lattice) or random directions, for comparing them")
        ->type_name("SET")
        ->check(CLI::IsMember(kPointSets))
        ->capture_default_str();
    sigma->add_option("--alpha", s.Alpha, "Alpha slider angle, whole degrees 0 to 360")
        ->type_name("DEG")
        ->capture_default_str();
    sigma->add_option("--beta", s.Beta, "Beta slider angle, whole degrees 0 to 360")
        ->type_name("DEG")
        ->capture_default_str();
    sigma->add_option("--log", s.LogPath, "Write the orientation log (CSV) to this path")
        ->type_name("PATH");
    sigma
        ->add_option("--threads", s.Threads,
                     "Threads in all (default and at most: every core; more are lowered to that)")
        ->type_name("N");
    sigma->add_flag("--mobility", s.Mobility, "Add the reduced mobility and diffusion lines");
    DeclareTransport(*sigma, s.Transport);
    sigma
        ->add_option("--frames", s.Frames,
                     "Structures of each file to measure: all, first, last or a list such as "
                     "1-10,20 (default: all; of a Gaussian output, its last orientation)")
        ->type_name("WHICH");
    sigma
        ->add_option("--format", s.Format,
                     "Output: text (the results lines), json (one object per structure per "
                     "line) or csv (one row per structure); a file of several structures adds "
                     "its ensemble summary")
        ->type_name("FORMAT")
        ->check(CLI::IsMember(kFormats));
    sigma->add_flag("--json", s.Json, "The same as --format json");
    sigma
        ->add_option("--energy-unit", s.EnergyUnit,
                     "Unit of the energies on XYZ comment lines: hartree, kcal/mol or kJ/mol")
        ->type_name("UNIT")
        ->check(CLI::IsMember(kEnergyUnits))
        ->capture_default_str();
    sigma
        ->add_option("--boltzmann-temperature", s.BoltzmannTemperature,
                     "Temperature of the Boltzmann weights of an ensemble, K")
        ->type_name("K")
        ->capture_default_str();
    sigma->add_flag("--no-hydrogens", s.NoHydrogens, "PDB and mmCIF: leave out hydrogen atoms");
    sigma->add_flag("--no-water", s.NoWater, "PDB and mmCIF: leave out water molecules");
    sigma->add_flag("--no-hetero", s.NoHetero,
                    "PDB and mmCIF: leave out HETATM records (ligands, ions and waters)");
}

void DeclareCommandLine(CLI::App& app, CommandLine& line) {
    app.require_subcommand(1);
    app.footer(
        "Numbers are read with '.' as the decimal separator. Use --name=value for negative "
        "values.\nExit status: 0 all went well, 1 a file failed, 2 the command line was wrong.");

    CLI::App* sigma = app.add_subcommand(
        "sigma",
        "Projection-approximation cross-section of each FILE (Open, then Calculate sigma)");
    DeclareSigmaOptions(*sigma, line.Sigma);
    line.SigmaCommand = sigma;

    CLI::App* atoms = app.add_subcommand("atoms", "The atoms the readers load from FILE");
    AtomsTexts& a = line.Atoms;
    atoms->add_option("FILE", a.File, "Geometry file: " + ExpectedExtensionsText())
        ->type_name("FILE")
        ->required();
    DeclareXyzFormat(*atoms, a.XyzFormat);
    DeclareMaxFileSize(*atoms, a.MaxFileSize);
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

void NoteGivenSigmaOptions(const CLI::App& sigma, SigmaTexts& texts) {
    texts.Given.clear();
    for (const CLI::Option* option : sigma.get_options()) {
        if (option->count() == 0 || option->get_lnames().empty()) continue;
        texts.Given.push_back("--" + option->get_lnames().front());
    }
}

void NoteGivenOptions(CommandLine& line) {
    line.Sigma.Given.clear();
    if (!line.SigmaCommand) return;
    NoteGivenSigmaOptions(*line.SigmaCommand, line.Sigma);
}

namespace {

bool Given(const SigmaTexts& texts, std::string_view name) {
    return std::find(texts.Given.begin(), texts.Given.end(), name) != texts.Given.end();
}

// Options that make no sense together are refused before any work, saying why.
void RequireOptionsFit(const SigmaTexts& texts, const SigmaRequest& request) {
    const bool sphere = request.Average == Averaging::Sphere;
    for (const std::string& name : sphere ? kGridAveragingOptions : kSphereOptions) {
        if (!Given(texts, name)) continue;
        throw UsageError(name + ": applies only to --average " + (sphere ? "grid" : "sphere") +
                         (sphere ? "; the sphere averaging chooses its own directions"
                                 : "; the grid averaging measures the --angles orientations"));
    }
    if (Given(texts, "--directions") && Given(texts, "--precision"))
        throw UsageError(
            "--directions and --precision: give one of them; a fixed number of directions "
            "reaches whatever precision it reaches");
    if (request.Area == AreaKind::Exact && Given(texts, "--steps"))
        throw UsageError("--steps: applies only to --area grid; the exact area has no grid");
    if (request.Radii != "default" && Given(texts, "--gas-radius"))
        throw UsageError("--gas-radius: applies only to --radii default; the radii of " +
                         request.Radii + " are collision distances that include the gas");
}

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

}  // namespace

SigmaRequest ToSigmaRequest(const SigmaTexts& texts) {
    SigmaRequest request;
    request.Files = texts.Files;
    request.Variant = XyzFormatOption(texts.XyzFormat);
    request.SizeLimit = MaxFileSizeOption(texts.MaxFileSize);
    request.Average = texts.Average == "sphere" ? Averaging::Sphere : Averaging::Grid;
    if (texts.Area.empty())
        request.Area = request.Average == Averaging::Sphere ? AreaKind::Exact : AreaKind::Grid;
    else
        request.Area = texts.Area == "exact" ? AreaKind::Exact : AreaKind::Grid;
    request.Radii = texts.Radii;
    RequireOptionsFit(texts, request);

    request.Angles = IntegerOption("--angles", texts.Angles, 1, 10000);
    request.Steps = IntegerOption("--steps", texts.Steps, 100, 1000);
    RealOption("--gas-radius", texts.GasRadius);  // checked here, converted by PrepareAtoms
    request.GasRadiusText = texts.GasRadius;
    request.PointSet = texts.PointSet == "fibonacci" ? SpherePointSet::Fibonacci
                       : texts.PointSet == "random"  ? SpherePointSet::Random
                                                     : SpherePointSet::GaussProduct;
    request.PrecisionPercent = RealOption("--precision", texts.Precision);
    if (!(request.PrecisionPercent >= 0.001 && request.PrecisionPercent <= 100))
        throw UsageError("--precision: " + texts.Precision +
                         " is outside the range 0.001 to 100 (percent)");
    if (!texts.Directions.empty())
        request.Directions = IntegerOption("--directions", texts.Directions, 8, 100000000);
    request.Seed = static_cast<std::uint64_t>(IntegerOption("--seed", texts.Seed, 0, 2147483647));
    request.AlphaDegrees = IntegerOption("--alpha", texts.Alpha, 0, 360);
    request.BetaDegrees = IntegerOption("--beta", texts.Beta, 0, 360);
    request.LogPath = texts.LogPath;
    // Every scan replaces the log, so several files would only overwrite one another's rows.
    if (!request.LogPath.empty() && request.Files.size() > 1) {
        throw UsageError("--log: takes a single FILE");
    }
    RequireLogApartFromInputs(request);
    // Every worker holds a whole file, so workers beyond the cores would only cost memory.
    request.Threads =
        texts.Threads.empty()
            ? DefaultThreads()
            : std::min(IntegerOption("--threads", texts.Threads, 1, kMaxThreads), DefaultThreads());
    request.Mobility = texts.Mobility;
    request.Transport = ToTransport(texts.Transport);
    if (texts.Json && !texts.Format.empty() && texts.Format != "json")
        throw UsageError("--json and --format " + texts.Format + ": give one of them");
    request.Format = texts.Json || texts.Format == "json" ? OutputFormat::Json
                     : texts.Format == "csv"              ? OutputFormat::Csv
                                                          : OutputFormat::Text;
    if (!texts.Frames.empty()) {
        try {
            request.Frames = ParseFrameSelection(texts.Frames);
        } catch (const std::invalid_argument& error) {
            throw UsageError("--frames: " + std::string(error.what()));
        }
    }
    request.Energy = texts.EnergyUnit == "kcal/mol" ? EnergyUnit::KcalPerMol
                     : texts.EnergyUnit == "kJ/mol" ? EnergyUnit::KjPerMol
                                                    : EnergyUnit::Hartree;
    request.BoltzmannTemperature =
        RealOption("--boltzmann-temperature", texts.BoltzmannTemperature);
    if (!(request.BoltzmannTemperature > 0 && request.BoltzmannTemperature <= 1e6))
        throw UsageError("--boltzmann-temperature: " + texts.BoltzmannTemperature +
                         " is outside the range above 0 to 1000000 K");
    request.Filter = {texts.NoHydrogens, texts.NoWater, texts.NoHetero};
    return request;
}

AtomsRequest ToAtomsRequest(const AtomsTexts& texts) {
    return AtomsRequest{texts.File, XyzFormatOption(texts.XyzFormat), texts.Json,
                        MaxFileSizeOption(texts.MaxFileSize)};
}

MobilityRequest ToMobilityRequest(const MobilityCommandTexts& texts) {
    MobilityRequest request;
    request.Sigma = RealOption("--sigma", texts.Sigma);
    request.Transport = ToTransport(texts.Transport);
    request.Json = texts.Json;
    return request;
}

}  // namespace kestrane::cli
