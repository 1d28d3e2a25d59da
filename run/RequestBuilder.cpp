#include "run/RequestBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "model/PairPotentials.h"
#include "text/TextConversions.h"
#include "model/RadiusSet.h"
#include "readers/FormatTable.h"

namespace kestrane {

namespace {

// Options that belong to one averaging only.
constexpr std::string_view GridAveragingOptions[] = {"angles", "alpha", "beta", "log"};
constexpr std::string_view SphereOptions[] = {"precision", "directions", "seed", "point-set"};

std::string Name(const GivenOptions& given, std::string_view option) {
    return given.Spelling.Name(option);
}

std::string Setting(const GivenOptions& given, std::string_view option, std::string_view value) {
    return given.Spelling.Setting(option, value);
}

// Options that make no sense together are refused before any work, saying why.
void RequireOptionsFit(const GivenOptions& given, const SigmaRequest& request) {
    const bool sphere = request.Measure.Average == Averaging::Sphere;
    for (const std::string_view option :
         sphere ? std::span(GridAveragingOptions) : std::span(SphereOptions)) {
        if (!given.Has(option)) continue;
        FailOption(given, option,
                   "applies only to " + Setting(given, "average", sphere ? "grid" : "sphere") +
                       (sphere ? "; the sphere averaging chooses its own directions"
                               : "; the grid averaging measures the " + Name(given, "angles") +
                                     " orientations"));
    }
    if (given.Has("directions") && given.Has("precision"))
        throw OptionError(Name(given, "directions") + " and " + Name(given, "precision") +
                          ": give one of them; a fixed number of directions reaches whatever "
                          "precision it reaches");
    if (!MethodOf(request.Measure.Method).UsesGrid && given.Has("steps"))
        FailOption(
            given, "steps",
            "applies only to " + Setting(given, "area", "grid") + "; the exact area has no grid");
    if (request.Radii != DefaultRadiusSetName && given.Has("gas-radius"))
        FailOption(given, "gas-radius",
                   "applies only to " + Setting(given, "radii", "default") + "; the radii of " +
                       request.Radii + " are collision distances that include the gas");
}

// The methods that follow gas particles average over whole rotations and take no projected area.
void RequireScatteringFits(const GivenOptions& given) {
    const std::string method = Setting(given, "method", ChoiceValue(given, "method"));
    if (given.Has("average") && ChoiceValue(given, "average") == "grid")
        FailOption(given, "average",
                   "grid applies only to the projection approximation; " + method +
                       " averages over random rotations");
    for (const std::string_view option : {"area", "steps", "angles", "alpha", "beta", "log",
                                          "point-set"})
        if (given.Has(option))
            FailOption(given, option, "applies only to the projection approximation, not " + method);
}

// The trajectory method's thermal energies: at 0 K or below there are none, and far below 1 K the
// particles would take forever to arrive. Said in the method's own range rather than the wider
// one of the mobility's temperature.
void RequireTrajectoryTemperature(const GivenOptions& given) {
    const auto found = given.Values.find("temperature");
    if (found == given.Values.end()) return;
    OptionRow unbounded = OptionNamed("temperature");
    unbounded.Lowest.reset();
    unbounded.Highest.reset();
    double temperature = 0.0;
    try {
        temperature = CheckedReal(unbounded, found->second, given.Decimal);
    } catch (const OptionError& error) {
        FailOption(given, "temperature", error.what());
    }
    if (!(temperature >= 1.0 && temperature <= 100000.0))
        FailOption(given, "temperature",
                   "the trajectory method takes 1 to 100000 K, not " +
                       FormatGeneral(temperature, given.Decimal));
}

EnergyUnit EnergyUnitNamed(const std::string& name) {
    if (name == "kcal/mol") return EnergyUnit::KcalPerMol;
    if (name == "kJ/mol") return EnergyUnit::KjPerMol;
    return EnergyUnit::Hartree;
}

std::optional<XyzVariant> XyzVariantNamed(const std::string& name) {
    if (name == "symbol") return XyzVariant::SymbolXYZ;
    if (name == "number") return XyzVariant::NumberXYZ;
    if (name == "abalone") return XyzVariant::Abalone;
    return std::nullopt;  // "auto": recognised from the file's text
}

SpherePointSet PointSetNamed(const std::string& name) {
    if (name == "fibonacci") return SpherePointSet::Fibonacci;
    if (name == "random") return SpherePointSet::Random;
    return SpherePointSet::GaussProduct;
}

// Whether the file's format gives every orientation table when frames are chosen.
bool TablesOnRequest(const std::string& path) {
    const FormatEntry* entry = FormatEntryOfPath(path);
    return entry && entry->AllTablesOnRequest;
}

int AsInt(std::optional<long long> value) {
    return static_cast<int>(value.value_or(0));
}

}  // namespace

StructureOptions StructureOptionsFor(const SigmaRequest& request, const std::string& path) {
    return ReadingOf(request.Reading, request.Frames.has_value(), path);
}

StructureOptions ReadingOf(const StructureOptions& reading, bool framesChosen,
                           const std::string& path) {
    StructureOptions options = reading;
    // A Gaussian output gives its last orientation, as the window reads it, unless frames are
    // chosen: then every table is a structure to choose from.
    options.AllGaussianTables =
        reading.AllGaussianTables || (framesChosen && TablesOnRequest(path));
    return options;
}

int DefaultThreads() {
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

int BuildThreads(const GivenOptions& given) {
    // Every worker holds a whole structure, so workers beyond the cores would only cost memory.
    const std::optional<long long> threads = IntegerValue(given, "threads");
    return threads ? std::min(static_cast<int>(*threads), DefaultThreads()) : DefaultThreads();
}

MobilityInputs BuildTransport(const GivenOptions& given) {
    MobilityInputs inputs;
    inputs.IonMass = *RealValue(given, "ion-mass");
    inputs.GasMass = *RealValue(given, "gas-mass");
    inputs.Temperature = *RealValue(given, "temperature");
    inputs.Pressure = *RealValue(given, "pressure");
    inputs.Charge = AsInt(IntegerValue(given, "charge"));
    return inputs;
}

std::vector<std::string> BuildChains(const GivenOptions& given) {
    const std::optional<std::string> text = TextValue(given, "chains");
    if (!text) return {};
    std::vector<std::string> chains;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text->find(',', start);
        std::string name = text->substr(start, comma - start);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty())
            FailOption(given, "chains",
                       "'" + *text + "' has an empty chain name; give names separated by commas, "
                       "such as A,B");
        if (std::find(chains.begin(), chains.end(), name) == chains.end())
            chains.push_back(std::move(name));
        if (comma == std::string::npos) return chains;
        start = comma + 1;
    }
}

StructureOptions BuildReading(const GivenOptions& given) {
    StructureOptions options;
    options.Variant = XyzVariantNamed(ChoiceValue(given, "xyz-format"));
    options.SizeLimit = static_cast<std::uint64_t>(*IntegerValue(given, "max-file-size")) << 20;
    options.Energy = EnergyUnitNamed(ChoiceValue(given, "energy-unit"));
    options.AllGaussianTables = FlagValue(given, "all-gaussian-tables");
    const std::string charges = ChoiceValue(given, "charges");
    options.Charges = charges == "mulliken" ? GaussianCharges::Mulliken
                      : charges == "esp"    ? GaussianCharges::Esp
                      : charges == "nbo"    ? GaussianCharges::Nbo
                                            : GaussianCharges::None;
    // A crystal's waters are no part of a gas-phase ion: left out unless asked for.
    const bool keepWater = FlagValue(given, "keep-water");
    if (keepWater && FlagValue(given, "no-water"))
        throw OptionError(Name(given, "keep-water") + " and " + Name(given, "no-water") +
                          ": give one of them");
    options.Filter = {FlagValue(given, "no-hydrogens"), !keepWater, FlagValue(given, "no-hetero"),
                      BuildChains(given)};
    return options;
}

std::optional<FrameSelection> BuildFrames(const GivenOptions& given) {
    const std::optional<std::string> frames = TextValue(given, "frames");
    if (!frames) return std::nullopt;
    try {
        return ParseFrameSelection(*frames);
    } catch (const std::invalid_argument& error) {
        FailOption(given, "frames", error.what());
    }
}

SigmaRequest BuildSigmaRequest(const GivenOptions& given) {
    SigmaRequest request;
    CrossSectionSettings& measure = request.Measure;
    const std::string method = ChoiceValue(given, "method");
    const bool scatters = method != "pa";
    if (scatters) RequireScatteringFits(given);
    for (const std::string_view option : {"potential", "charge-distribution"})
        if (method != "tm" && given.Has(option))
            FailOption(given, option, "applies only to " + Setting(given, "method", "tm"));
    if (!scatters && given.Has("trajectories"))
        FailOption(given, "trajectories",
                   "applies only to " + Setting(given, "method", "tm") + " and " +
                       Setting(given, "method", "ehss") + "; the projection approximation "
                       "follows no paths");
    for (const std::string_view option : {"directions", "precision"})
        if (given.Has("trajectories") && given.Has(option))
            throw OptionError(Name(given, "trajectories") + " and " + Name(given, option) +
                              ": give one of them; a fixed number of paths reaches whatever "
                              "precision it reaches");
    measure.Average = scatters || ChoiceValue(given, "average") == "sphere" ? Averaging::Sphere
                                                                             : Averaging::Grid;
    const bool sphere = measure.Average == Averaging::Sphere;
    if (scatters)
        measure.Method = method == "tm" ? MethodKind::Trajectory : MethodKind::HardSphere;
    else if (given.Has("area"))
        measure.Method = *MethodNamed(ChoiceValue(given, "area"));
    else
        measure.Method = sphere ? MethodKind::ProjectionExact : MethodKind::ProjectionGrid;
    // The trajectory method takes its atoms' sizes from the potential: radii would change nothing
    // of its figure, and a set that lacked an element would fail a molecule it can measure.
    if (method == "tm")
        for (const std::string_view option : {"radii", "gas-radius"})
            if (given.Has(option))
                FailOption(given, option,
                           "applies only to " + Setting(given, "method", "pa") + " and " +
                               Setting(given, "method", "ehss") +
                               "; the trajectory method takes its atoms' sizes from the potential");
    request.Radii = *TextValue(given, "radii");
    // The hard spheres are MOBCAL's unless other radii are given.
    if (method == "ehss" && !given.Has("radii")) request.Radii = "mobcal-he";
    const std::string gas = ChoiceValue(given, "gas");
    measure.BufferGas = *FindGas(gas);
    if (gas != "he" && method != "tm")
        FailOption(given, "gas",
                   gas + " applies only to " + Setting(given, "method", "tm") +
                       "; the projection approximation and the hard spheres are helium's");
    if (method == "tm") {
        request.Potential =
            given.Has("potential") ? ChoiceValue(given, "potential") : measure.BufferGas.PairParameters;
        const PairPotential& potential = *FindPairPotential(request.Potential);
        if (!DescribesGas(potential, gas))
            FailOption(given, "potential",
                       request.Potential + " describes " + FindGas(potential.Gas)->Label + "; " +
                           Setting(given, "gas", gas) + " takes " + PotentialChoicesText(gas));
        measure.BufferGas = GasUnderPotential(measure.BufferGas, potential);
    }
    RequireOptionsFit(given, request);

    measure.OrientationCount = AsInt(IntegerValue(given, "angles"));
    measure.GridSteps = AsInt(IntegerValue(given, "steps"));
    measure.BufferGas.Radius = *RealValue(given, "gas-radius");
    measure.BufferGas.Mass = *RealValue(given, "gas-mass");
    measure.PointSet = PointSetNamed(ChoiceValue(given, "point-set"));
    measure.PrecisionPercent = *RealValue(given, "precision");
    if (method == "tm" && !given.Has("precision")) measure.PrecisionPercent = 1.0;
    measure.Directions = IntegerValue(given, "directions").value_or(0);
    // Paths come in whole rotations.
    if (const auto paths = IntegerValue(given, "trajectories")) {
        const long long perRotation = MethodOf(measure.Method).PathsPerRotation;
        measure.Directions = AsInt((*paths + perRotation - 1) / perRotation);
    }
    request.EqualCharges = ChoiceValue(given, "charge-distribution") == "equal";
    measure.Seed = static_cast<std::uint64_t>(*IntegerValue(given, "seed"));
    measure.AlphaDegrees = AsInt(IntegerValue(given, "alpha"));
    measure.BetaDegrees = AsInt(IntegerValue(given, "beta"));
    measure.Threads = BuildThreads(given);

    if (method == "tm") RequireTrajectoryTemperature(given);
    request.Transport = BuildTransport(given);
    request.ChargeGiven = given.Has("charge");
    request.ChargeOption = Name(given, "charge");
    // The methods that follow the gas take its real mass; the projection approximation keeps the
    // program's own 4 u.
    if (scatters && !given.Has("gas-mass")) {
        measure.BufferGas.Mass = measure.BufferGas.StandardMass;
        request.Transport.GasMass = measure.BufferGas.StandardMass;
    }
    measure.Temperature = request.Transport.Temperature;
    request.Mobility = FlagValue(given, "mobility");
    request.IonMassFromStructure = !given.Has("ion-mass");
    request.Reading = BuildReading(given);
    request.Frames = BuildFrames(given);
    request.BoltzmannTemperature = *RealValue(given, "boltzmann-temperature");
    request.LogPath = TextValue(given, "log").value_or("");
    request.Verbose = FlagValue(given, "verbose");

    if (FlagValue(given, "json") && given.Has("format") && ChoiceValue(given, "format") != "json")
        throw OptionError(Name(given, "json") + " and " +
                          Setting(given, "format", ChoiceValue(given, "format")) +
                          ": give one of them");
    const std::string format = ChoiceValue(given, "format");
    request.Format = FlagValue(given, "json") || format == "json" ? OutputFormat::Json
                     : format == "csv"                            ? OutputFormat::Csv
                                                                  : OutputFormat::Text;
    request.SphereOption = Setting(given, "average", "sphere");
    return request;
}

}  // namespace kestrane
