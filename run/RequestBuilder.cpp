/*
 * Turns the options a front end collected into a SigmaRequest, refusing values and combinations
 * that do not fit together. BuildSigmaRequest first settles the choices (method, averaging, area,
 * radii, gas, potential), because these decide which other options are allowed and which defaults
 * hold; the numbers are read after that. The checks for misfits ask Has(), so an option left at
 * its table default is not refused for being out of place. Messages are spelt through the front
 * end's own spelling. ReadingOf later adapts the request's reading options to the path of each
 * structure file.
 */
#include "run/RequestBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Methods.h"
#include "model/Gas.h"
#include "model/PairPotentials.h"
#include "model/RadiusSet.h"
#include "readers/FormatTable.h"
#include "text/TextConversions.h"

namespace kestrane {

namespace {

// Options that belong to one averaging only.
constexpr std::string_view GridAveragingOptions[] = {"angles", "alpha", "beta", "log"};
constexpr std::string_view SphereOptions[] = {"precision", "directions", "seed", "point-set"};

// Calls through a pointer that is null in a bare OptionSpelling, so a front end that replaces the
// spelling has to fill in both of its functions.
std::string Name(const GivenOptions& given, std::string_view option) {
    return given.Spelling.Name(option);
}

std::string Setting(const GivenOptions& given, std::string_view option, std::string_view value) {
    return given.Spelling.Setting(option, value);
}

// "--method pa and --method ehss": the choices whose rows the test holds, in the rows' order.
template <typename Test>
std::string MethodSettings(const GivenOptions& given, Test test) {
    // Several rows may share one option, differing in area or averaging, so each option is kept
    // only once: rows pa, pa, ehss give "--method pa and --method ehss".
    std::vector<std::string_view> options;
    for (const MethodRow& row : Methods())
        if (test(row) && std::find(options.begin(), options.end(), row.Option) == options.end())
            options.push_back(row.Option);
    std::string text;
    for (const std::string_view option : options)
        text += (text.empty() ? "" : " and ") + Setting(given, "method", option);
    return text;
}

// "the projection approximation": what the methods that follow no gas particles are.
std::string ProjectionLabel() {
    // The label comes from the first row that does not scatter, so the rows' order decides the
    // wording; with no such row the text is empty.
    for (const MethodRow& row : Methods())
        if (!row.Scatters) return "the " + std::string(row.OptionLabel);
    return {};
}

// Options that make no sense together are refused before any work, saying why.
void RequireOptionsFit(const GivenOptions& given, const SigmaRequest& request) {
    // Reads the averaging, method and radii already settled in the request, so it must run after
    // those are filled in. Sphere averaging is checked against the grid's options, and grid
    // averaging against the sphere's.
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
    // Two options are at fault here, so the message is built with both names instead of going
    // through FailOption, which takes one.
    if (given.Has("directions") && given.Has("precision"))
        throw OptionError(Name(given, "directions") + " and " + Name(given, "precision") +
                          ": give one of them; a fixed number of directions reaches whatever "
                          "precision it reaches");
    // UsesGrid belongs to the row picked from method, area and averaging together, so the test
    // sees the area that will really be measured.
    if (!MethodOf(request.Measure.Method).UsesGrid && given.Has("steps"))
        FailOption(
            given, "steps",
            "applies only to " + Setting(given, "area", "grid") + "; the exact area has no grid");
    // The radii may be the method's own set rather than one the user named, so a gas radius can be
    // refused although no radii were given.
    if (request.Radii != DefaultRadiusSetName && given.Has("gas-radius"))
        FailOption(given, "gas-radius",
                   "applies only to " + Setting(given, "radii", "default") + "; the radii of " +
                       request.Radii + " are collision distances that include the gas");
}

// The methods that follow gas particles average over whole rotations and take no projected area.
void RequireScatteringFits(const GivenOptions& given) {
    // Spelt once with the chosen method, for instance "--method tm", because both refusals below
    // quote it.
    const std::string method = Setting(given, "method", ChoiceValue(given, "method"));
    // Only "grid" is refused: asking for the sphere averaging states what these methods do anyway.
    if (given.Has("average") && ChoiceValue(given, "average") == "grid")
        FailOption(given, "average",
                   "grid applies only to " + ProjectionLabel() + "; " + method +
                       " averages over random rotations");
    for (const std::string_view option :
         {"area", "steps", "angles", "alpha", "beta", "log", "point-set"})
        if (given.Has(option))
            FailOption(given, option, "applies only to " + ProjectionLabel() + ", not " + method);
}

// A method that follows the gas at its temperature takes only its own range (the trajectory
// method: at 0 K or below there are no thermal energies, and far below 1 K the particles would
// take forever to arrive). Said in the method's own range rather than the wider one of the
// mobility's temperature.
void RequireMethodTemperature(const GivenOptions& given, const MethodRow& row) {
    // Only a temperature the user gave is tested; the table's default passes without a look at the
    // method's range.
    const auto found = given.Values.find("temperature");
    if (found == given.Values.end()) return;
    // A copy of the row without its limits leaves CheckedReal to refuse what does not convert.
    // With the limits in place, a value outside the wider range would get that range in its
    // message instead of the method's.
    OptionRow unbounded = OptionNamed("temperature");
    unbounded.Lowest.reset();
    unbounded.Highest.reset();
    double temperature = 0.0;
    try {
        temperature = CheckedReal(unbounded, found->second, given.Decimal);
    } catch (const OptionError& error) {
        // CheckedReal's message lacks the option's name, which FailOption adds.
        FailOption(given, "temperature", error.what());
    }
    // Written as a negated "inside the range" so that a NaN, for which both comparisons are false,
    // is refused too.
    if (!(temperature >= row.LowestTemperature && temperature <= row.HighestTemperature))
        FailOption(given, "temperature",
                   "the " + std::string(row.OptionLabel) + " takes " +
                       FormatGeneral(row.LowestTemperature, given.Decimal) + " to " +
                       FormatGeneral(row.HighestTemperature, given.Decimal) + " K, not " +
                       FormatGeneral(temperature, given.Decimal));
}

// A name that matches neither test becomes Hartree, so a new choice in the option table needs a
// line here as well.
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

// As with the energy units, a name not listed falls through to the last return, the Gauss product.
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

// An absent value becomes 0. The cast does not check for overflow, so the option's range must lie
// within int.
int AsInt(std::optional<long long> value) {
    return static_cast<int>(value.value_or(0));
}

}  // namespace

// Choosing frames at all is what counts here, not which ones: the selection itself is not looked
// at.
StructureOptions StructureOptionsFor(const SigmaRequest& request, const std::string& path) {
    return ReadingOf(request.Reading, request.Frames.has_value(), path);
}

StructureOptions ReadingOf(const StructureOptions& reading, bool framesChosen,
                           const std::string& path) {
    // Works on a copy, so that one path's format does not change how the next path is read.
    StructureOptions options = reading;
    // A Gaussian output gives its last orientation, as the window reads it, unless frames are
    // chosen: then every table is a structure to choose from.
    options.AllGaussianTables =
        reading.AllGaussianTables || (framesChosen && TablesOnRequest(path));
    return options;
}

// hardware_concurrency() may return 0 when the count is unknown; the maximum keeps at least one
// thread.
int DefaultThreads() {
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

int BuildThreads(const GivenOptions& given) {
    // Every worker holds a whole structure, so workers beyond the cores would only cost memory.
    const std::optional<long long> threads = IntegerValue(given, "threads");
    // On 8 cores a value of 32 gives 8 and a value of 3 stays 3.
    return threads ? std::min(static_cast<int>(*threads), DefaultThreads()) : DefaultThreads();
}

// The four real values are dereferenced without a test, which relies on their rows having
// defaults. For methods that scatter, BuildSigmaRequest may replace the gas mass afterwards.
MobilityInputs BuildTransport(const GivenOptions& given) {
    MobilityInputs inputs;
    inputs.IonMass = *RealValue(given, "ion-mass");
    inputs.GasMass = *RealValue(given, "gas-mass");
    inputs.Temperature = *RealValue(given, "temperature");
    inputs.Pressure = *RealValue(given, "pressure");
    inputs.Charge = AsInt(IntegerValue(given, "charge"));
    return inputs;
}

// Splits at commas, trims spaces and drops repeats while keeping the order: "A, B,A" gives A and
// B. An option not given yields an empty list.
std::vector<std::string> BuildChains(const GivenOptions& given) {
    const std::optional<std::string> text = TextValue(given, "chains");
    if (!text) return {};
    std::vector<std::string> chains;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text->find(',', start);
        // At the last name comma is npos; the length is then larger than what remains, and substr
        // stops at the end of the text.
        std::string name = text->substr(start, comma - start);
        name.erase(0, name.find_first_not_of(' '));
        // For a name of spaces only, the line above has emptied it; find_last_not_of then gives
        // npos, and adding 1 wraps to 0, so the erase does nothing.
        name.erase(name.find_last_not_of(' ') + 1);
        // Catches "A,,B", a trailing comma as in "A,", and a text that is empty or blank.
        if (name.empty())
            FailOption(given, "chains",
                       "'" + *text +
                           "' has an empty chain name; give names separated by commas, "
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
    // The shift multiplies by 1 048 576, so 64 becomes 67 108 864; the cast comes first so that it
    // is done in 64 unsigned bits.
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
    // This is the only use of no-water, since the filter below follows keep-water alone. The
    // flags' values are compared, so a flag passed as false does not conflict.
    if (keepWater && FlagValue(given, "no-water"))
        throw OptionError(Name(given, "keep-water") + " and " + Name(given, "no-water") +
                          ": give one of them");
    // Filled by position: hydrogens, water, hetero, chains. The order has to match the filter's
    // fields.
    options.Filter = {FlagValue(given, "no-hydrogens"), !keepWater, FlagValue(given, "no-hetero"),
                      BuildChains(given)};
    return options;
}

// No value means that no frames were chosen, which is what StructureOptionsFor tests.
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
    // The choices are the rows' (OptionTable), so the choice has a row; which of a choice's rows
    // measures depends on the averaging and the area, below.
    const MethodRow& chosen = FirstMethodOf(ChoiceValue(given, "method"));
    const bool scatters = chosen.Scatters;
    // Comes before the area and averaging are resolved, so that a grid option given with a
    // scattering method is refused with the method as the reason.
    if (scatters) RequireScatteringFits(given);
    if (!chosen.NeedsPotential && given.Has("potential"))
        FailOption(given, "potential",
                   "applies only to " + MethodSettings(given, [](const MethodRow& row) {
                       return row.NeedsPotential;
                   }));
    // The charges spread evenly are charges: for the methods that take them.
    if (!chosen.NeedsCharges && given.Has("charge-distribution"))
        FailOption(given, "charge-distribution",
                   "applies only to " + MethodSettings(given, [](const MethodRow& row) {
                       return row.NeedsCharges;
                   }));
    if (!scatters && given.Has("trajectories"))
        FailOption(given, "trajectories",
                   "applies only to " + Setting(given, "method", "tm") + " and " +
                       Setting(given, "method", "ehss") + "; " + ProjectionLabel() +
                       " follows no paths");
    // The number of paths is turned into a number of directions further down, so it would compete
    // with either of these.
    for (const std::string_view option : {"directions", "precision"})
        if (given.Has("trajectories") && given.Has(option))
            throw OptionError(Name(given, "trajectories") + " and " + Name(given, option) +
                              ": give one of them; a fixed number of paths reaches whatever "
                              "precision it reaches");
    // A scattering method is set to the sphere whatever the table's default for the averaging is.
    measure.Average =
        scatters || ChoiceValue(given, "average") == "sphere" ? Averaging::Sphere : Averaging::Grid;
    const bool sphere = measure.Average == Averaging::Sphere;
    // The area is passed on only if the user gave it; the option's default is not put in its
    // place.
    const std::string area = given.Has("area") ? ChoiceValue(given, "area") : "";
    try {
        measure.Method = MethodOfChoice(chosen.Option, area, sphere ? "sphere" : "grid").Kind;
    } catch (const std::invalid_argument& error) {
        throw std::logic_error(error.what());  // the choices are the rows': a fault of the rows
    }
    // From here on the resolved row counts, not chosen, which is merely the first row with that
    // option and may differ in its grid, radii or precision.
    const MethodRow& row = MethodOf(measure.Method);
    // A method that takes its atoms' sizes from the potential: radii would change nothing of its
    // figure, and a set that lacked an element would fail a molecule it can measure.
    if (!row.TakesRadii)
        for (const std::string_view option : {"radii", "gas-radius"})
            if (given.Has(option))
                FailOption(given, option,
                           "applies only to " +
                               MethodSettings(
                                   given, [](const MethodRow& other) { return other.TakesRadii; }) +
                               "; the " + std::string(row.OptionLabel) +
                               " takes its atoms' sizes from the potential");
    request.Radii = *TextValue(given, "radii");
    // The method's own radii unless others are given (the hard spheres are MOBCAL's).
    if (row.TakesRadii && !given.Has("radii")) request.Radii = row.DefaultRadii;
    const std::string gas = ChoiceValue(given, "gas");
    // ChoiceValue has already refused names outside the option's choices, so the lookup is
    // dereferenced directly; this needs every gas choice to have an entry.
    measure.BufferGas = *FindGas(gas);
    if (gas != DefaultGas().Name && !row.EveryGas)
        FailOption(given, "gas",
                   gas + " applies only to " + MethodSettings(given, [](const MethodRow& other) {
                       return other.EveryGas;
                   }) + "; the projection approximation and the hard spheres are helium's");
    if (row.NeedsPotential) {
        // Without a given potential the gas names its own, so the mismatch below concerns a
        // potential and a gas that were chosen separately.
        request.Potential = given.Has("potential") ? ChoiceValue(given, "potential")
                                                   : measure.BufferGas.PairParameters;
        const PairPotential& potential = *FindPairPotential(request.Potential);
        if (!DescribesGas(potential, gas))
            FailOption(given, "potential",
                       request.Potential + " describes " + FindGas(potential.Gas)->Label + "; " +
                           Setting(given, "gas", gas) + " takes " + PotentialChoicesText(gas));
        // Replaces the whole gas, so it has to come before the radius and mass are written into it
        // below.
        measure.BufferGas = GasUnderPotential(measure.BufferGas, potential);
    }
    RequireOptionsFit(given, request);

    measure.OrientationCount = AsInt(IntegerValue(given, "angles"));
    measure.GridSteps = AsInt(IntegerValue(given, "steps"));
    measure.BufferGas.Radius = *RealValue(given, "gas-radius");
    measure.BufferGas.Mass = *RealValue(given, "gas-mass");
    measure.PointSet = PointSetNamed(ChoiceValue(given, "point-set"));
    measure.PrecisionPercent = *RealValue(given, "precision");
    // A DefaultPrecision of 0 means the row has none and the option's default stands; a precision
    // the user gave wins over both.
    if (row.DefaultPrecision > 0.0 && !given.Has("precision"))
        measure.PrecisionPercent = row.DefaultPrecision;
    measure.Directions = IntegerValue(given, "directions").value_or(0);
    // Paths come in whole rotations.
    if (const auto paths = IntegerValue(given, "trajectories")) {
        const long long perRotation = MethodOf(measure.Method).PathsPerRotation;
        // Rounds up to whole rotations: with 10 paths per rotation, 95 paths give (95 + 9) / 10 =
        // 10 rotations, so 100 paths. Nothing the user set is overwritten, as directions given
        // together with trajectories were refused above.
        measure.Directions = AsInt((*paths + perRotation - 1) / perRotation);
    }
    request.EqualCharges = ChoiceValue(given, "charge-distribution") == "equal";
    measure.Seed = static_cast<std::uint64_t>(*IntegerValue(given, "seed"));
    measure.AlphaDegrees = AsInt(IntegerValue(given, "alpha"));
    measure.BetaDegrees = AsInt(IntegerValue(given, "beta"));
    measure.Threads = BuildThreads(given);

    // A highest temperature of 0 marks a method without a range of its own. The test precedes
    // BuildTransport, which reads the same option against the wider range and would otherwise
    // report first.
    if (row.HighestTemperature > 0.0) RequireMethodTemperature(given, row);
    request.Transport = BuildTransport(given);
    // Recorded separately because the charge in Transport looks the same whether it was given or
    // is the default.
    request.ChargeGiven = given.Has("charge");
    request.ChargeOption = Name(given, "charge");
    // The methods that follow the gas take its real mass; the projection approximation keeps the
    // program's own 4 u.
    if (scatters && !given.Has("gas-mass")) {
        // The mass is held in two places, the measurement's gas and the mobility's inputs, and
        // both must change together. This has to follow BuildTransport, which would overwrite the
        // second.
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

    // Asking for JSON twice is accepted; only a different format given beside the flag is a
    // conflict.
    if (FlagValue(given, "json") && given.Has("format") && ChoiceValue(given, "format") != "json")
        throw OptionError(Name(given, "json") + " and " +
                          Setting(given, "format", ChoiceValue(given, "format")) +
                          ": give one of them");
    const std::string format = ChoiceValue(given, "format");
    request.Format = FlagValue(given, "json") || format == "json" ? OutputFormat::Json
                     : format == "csv"                            ? OutputFormat::Csv
                                                                  : OutputFormat::Text;
    // Like ChargeOption, this carries the front end's spelling along in the request, so that a
    // message can quote the option without the given options at hand.
    request.SphereOption = Setting(given, "average", "sphere");
    return request;
}

}  // namespace kestrane
