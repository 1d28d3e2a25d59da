/*
 * Keeps two constant tables about a measured structure and hands them out as spans. The first
 * pairs a name with a pointer to a member, so generic code can reach the stored values; the second
 * pairs a quantity's names and description with a function that works its value out from a result
 * when called. Small helpers wrap values in ResultValue and test the method and the averaging, so
 * that a row that does not apply gives std::monostate instead of a misleading number. Both tables
 * are built on first use and then stay unchanged, so spans and pointers into them remain valid
 * while the program runs.
 */
#include "run/ResultFields.h"

#include <algorithm>

namespace kestrane {

namespace {

using R = SigmaResult;
using T = ResultType;

// A member added to SigmaResult changes its size: list it below, so that it travels.
static_assert(sizeof(SigmaResult) == 560, "SigmaResult changed: list the new member");

// Storage is listed here, not what is shown: LastAlpha, LastBeta and LogFailure have an entry but
// no row in Fields(), while a computed row such as summary has no entry here. A pointer has to fit
// one of the alternatives of ResultMemberPointer, so a member of a new type needs an alternative
// there first, or the table does not compile.
const std::vector<ResultMember>& Members() {
    static const std::vector<ResultMember> members = {
        {"file", &R::File},
        {"frame", &R::Frame},
        {"title", &R::Title},
        {"energy", &R::EnergyHartree},
        {"average", &R::Average},
        {"method", &R::Method},
        {"radii", &R::Radii},
        {"atoms", &R::Atoms},
        {"composition", &R::Composition},
        {"frame_width", &R::FrameWidth},
        {"grid_steps", &R::GridSteps},
        {"requested_orientations", &R::RequestedOrientations},
        {"orientations", &R::MeasuredOrientations},
        {"last_alpha", &R::LastAlpha},
        {"last_beta", &R::LastBeta},
        {"gas_radius", &R::GasRadius},
        {"sigma", &R::MeanSigma},
        {"sigma_se", &R::StandardError},
        {"precision_reached", &R::PrecisionReached},
        {"gas", &R::Gas},
        {"potential", &R::Potential},
        {"temperature", &R::Temperature},
        {"trajectories", &R::Trajectories},
        {"failed_trajectories", &R::FailedTrajectories},
        {"mobility", &R::Mobility},
        {"transport", &R::Transport},
        {"charge_source", &R::ChargeSource},
        {"net_charge", &R::NetCharge},
        {"warnings", &R::Warnings},
        {"log_failure", &R::LogFailure},
        {"areas", &R::Areas},
    };
    return members;
}

// The answer comes from the method's own description. When true, gas, temperature and the
// trajectory counts have values and area has none; when false, the same rows swap round.
bool Scatters(const R& r) {
    return MethodOf(r.Method).Scatters;
}

// Chooses between rows that read the same members. With 50 measured orientations, grid averaging
// gives 50 under the JSON key orientations and none under directions, and sphere averaging gives
// the reverse; the row with the CSV column directions gives 50 for both. StandardError and
// PrecisionReached are withheld when this is true.
bool Grid(const R& r) {
    return r.Average == Averaging::Grid;
}

// Copies the characters, so the value stays good after the result, or a temporary string passed
// in, is gone.
ResultValue Text(std::string_view text) {
    return std::string(text);
}

ResultValue Whole(long long value) {
    return value;
}

// Distinct from 0, false and an empty text, which are real values: zero failed trajectories must
// not look like a method that follows no paths.
ResultValue None() {
    return std::monostate{};
}

// clang-format off
const std::vector<ResultField>& Fields() {
    // Rows are positional: three names, type, unit, help and function, then AmongSeveral and
    // EmptyIsNone, which is why potential writes out false before its true. A lambda without
    // captures converts to the Value pointer only if it returns exactly ResultValue, hence the
    // explicit wrapping and the helpers. The alternative it returns has to suit the row's Type, or
    // be none; the compiler does not compare the two.
    static const std::vector<ResultField> fields = {
        {"file", "file", "", T::Path, "", "The file the structure came from.",
         [](const R& r) { return Text(r.File); }},
        {"frame", "frame", "", T::Integer, "", "The structure's place in its file, from 1.",
         [](const R& r) { return Whole(r.Frame); }, true},
        {"title", "title", "", T::Text, "", "The structure's title, as its file gives it.",
         [](const R& r) { return Text(r.Title); }, true},
        {"energy", "energy", "", T::Real, "hartree",
         "The structure's energy, when its file gives one.",
         [](const R& r) { return r.EnergyHartree ? ResultValue(*r.EnergyHartree) : None(); },
         true},
        {"atoms", "atoms", "atoms", T::Integer, "", "Atoms measured.",
         [](const R& r) { return Whole(r.Atoms); }},
        {"composition", "", "", T::Counts, "", "The atoms by element.",
         [](const R& r) {
             // A list of pairs keeps the order of Elements: tallies of O 1 and then H 2 stay (O,
             // 1), (H, 2), where a map would put H first.
             ElementCounts counts;
             for (const ElementTally& element : r.Composition.Elements)
                 counts.emplace_back(element.Symbol, element.Count);
             return ResultValue(std::move(counts));
         }},
        {"waters_left_out", "", "", T::Integer, "", "The water molecules the reading left out.",
         [](const R& r) { return Whole(r.Composition.WatersLeftOut); }},
        {"chains", "", "", T::Texts, "", "The chains kept, when the file names any.",
         [](const R& r) {
             // No chains becomes none, not an empty list; otherwise the list is copied and the
             // result keeps its own.
             return r.Composition.Chains.empty() ? None() : ResultValue(r.Composition.Chains);
         }},
        {"average", "", "average", T::Name, "",
         "'grid' or 'sphere'; always 'sphere' for ehss and tm.",
         [](const R& r) { return Text(AveragingName(r.Average)); }},
        {"method", "method", "method", T::Name, "",
         "'pa' (the projection approximation), 'ehss' or 'tm'.",
         [](const R& r) { return Text(MethodOf(r.Method).Option); }},
        {"area", "", "area", T::Name, "",
         "The projection approximation: 'grid' or 'exact'; None for ehss and tm.",
         [](const R& r) { return Scatters(r) ? None() : Text(MethodOf(r.Method).AreaName); }},
        {"gas", "gas", "gas", T::Text, "",
         "ehss and tm: the buffer gas, as options name it ('he', 'n2'); None for pa.",
         [](const R& r) { return Scatters(r) ? Text(r.Gas) : None(); }},
        {"potential", "potential", "potential", T::Text, "",
         "tm: the ion-gas pair potential ('mobcal2000', 'mobcal2012', 'kim2008', 'mobcalmpi'); "
         "None otherwise.",
         [](const R& r) { return Scatters(r) ? Text(r.Potential) : None(); }, false, true},
        {"temperature", "gas_temperature", "temperature", T::Real, "K",
         "ehss and tm: the temperature of the gas, K; None for pa.",
         [](const R& r) { return Scatters(r) ? ResultValue(r.Temperature) : None(); }},
        {"trajectories", "paths", "trajectories", T::Integer, "",
         "ehss and tm: the paths followed (trajectories, or rays off the hard spheres); None for "
         "pa.",
         [](const R& r) { return Scatters(r) ? Whole(r.Trajectories) : None(); }},
        {"failed_trajectories", "failed_paths", "failed_trajectories", T::Integer, "",
         "ehss and tm: the paths that did not leave the ion (orbiting, or losing energy), counted "
         "as they stood; None for pa.",
         [](const R& r) { return Scatters(r) ? Whole(r.FailedTrajectories) : None(); }},
        {"radii", "", "radii", T::Path, "",
         "The radius set's name or file, or 'given' for the structure's own radii.",
         [](const R& r) { return Text(r.Radii); }},
        {"charge_source", "charge_source", "charge_source", T::Text, "",
         "tm: where the partial charges came from ('file', 'mulliken', 'esp', 'nbo', 'pqr', 'mfj "
         "calc', 'equal', ...), as the JSON's charge_source; None when no charges were taken.",
         [](const R& r) { return r.ChargeSource.empty() ? None() : Text(r.ChargeSource); }},
        {"net_charge", "net_charge", "net_charge", T::Integer, "",
         "tm: the ion's charge state, the sum of its charges; None when no charges were taken.",
         [](const R& r) { return r.ChargeSource.empty() ? None() : Whole(r.NetCharge); }},
        {"frame_width", "", "frame_width", T::Real, "angstrom",
         "Grid area: the width of the grid's frame, angstrom; None for the exact area.",
         [](const R& r) {
             // This asks the method, not the averaging: the grid that measures an area is separate
             // from Averaging::Grid, so a method that uses one reports its frame width under
             // either averaging.
             return MethodOf(r.Method).UsesGrid ? ResultValue(r.FrameWidth) : None();
         }},
        {"grid_steps", "", "grid_steps", T::Integer, "", "Grid area: the grid's steps.",
         [](const R& r) { return MethodOf(r.Method).UsesGrid ? Whole(r.GridSteps) : None(); }},
        {"orientations", "", "", T::Integer, "", "Grid averaging: the orientations measured.",
         [](const R& r) { return Grid(r) ? Whole(r.MeasuredOrientations) : None(); }},
        {"requested_orientations", "", "", T::Integer, "",
         "Grid averaging: the orientations asked for.",
         [](const R& r) { return Grid(r) ? Whole(r.RequestedOrientations) : None(); }},
        // The CSV's "directions" and Python's "orientations" are what either averaging measured.
        {"", "directions", "orientations", T::Integer, "", "Orientations measured.",
         [](const R& r) { return Whole(r.MeasuredOrientations); }},
        {"gas_radius", "", "gas_radius", T::Real, "angstrom",
         "The gas radius added to the element radii; 0 for any other radii.",
         [](const R& r) { return ResultValue(r.GasRadius); }},
        {"sigma", "sigma", "mean", T::Real, "A^2",
         "The mean cross-section, square angstrom (the grid averaging's MeanSigma).",
         [](const R& r) { return ResultValue(r.MeanSigma); }},
        {"mean_sigma", "", "", T::Real, "A^2", "Grid averaging: the mean cross-section again.",
         [](const R& r) { return Grid(r) ? ResultValue(r.MeanSigma) : None(); }},
        {"sigma_se", "sigma_se", "standard_error", T::Real, "A^2",
         "Sphere averaging: the standard error of the mean; None for the grid.",
         [](const R& r) { return Grid(r) ? None() : ResultValue(r.StandardError); }},
        {"directions", "", "directions", T::Integer, "",
         "Sphere averaging: the directions of the final set; None for the grid.",
         [](const R& r) { return Grid(r) ? None() : Whole(r.MeasuredOrientations); }},
        {"precision_reached", "", "precision_reached", T::Flag, "",
         "Sphere averaging: whether the precision asked for was reached.",
         [](const R& r) { return Grid(r) ? None() : ResultValue(r.PrecisionReached); }},
        {"summary", "", "summary", T::Text, "",
         "The summary line kestrane-cli prints for the structure.",
         [](const R& r) { return Text(ResultSummary(r)); }},
        {"ion_mass", "", "", T::Real, "u", "The ion mass the mobility took.",
         [](const R& r) { return r.Mobility ? ResultValue(r.Transport.IonMass) : None(); }},
        {"k0", "k0", "", T::Real, "cm^2/(V s)", "The reduced mobility.",
         [](const R& r) { return r.Mobility ? ResultValue(r.Mobility->K0) : None(); }},
        {"k0_temperature", "", "", T::Real, "K", "The temperature the reduced mobility is at.",
         [](const R& r) { return r.Mobility ? ResultValue(ReducedMobilityTemperature) : None(); }},
        {"k", "", "", T::Real, "cm^2/(V s)",
         "The mobility in the drift gas at its temperature and pressure.",
         [](const R& r) { return r.Mobility ? ResultValue(r.Mobility->K) : None(); }},
        {"diffusion", "diffusion", "", T::Real, "cm^2/s", "The diffusion coefficient.",
         [](const R& r) { return r.Mobility ? ResultValue(r.Mobility->D) : None(); }},
        {"mobility", "", "", T::Texts, "", "The separator, Ko and D lines.",
         [](const R& r) {
             // Mobility is optional, and the lines are asked for only when it is set. The other
             // mobility rows make the same test, including ion_mass, whose source, Transport, is a
             // plain member that is there even without a mobility.
             if (!r.Mobility) return None();
             const std::array<std::string, 3> lines = ResultMobilityLines(r);
             return ResultValue(std::vector<std::string>(lines.begin(), lines.end()));
         }},
        {"warnings", "", "warnings", T::Texts, "",
         "Why the figure, which stands, may mislead; also given as KestraneWarning.",
         [](const R& r) { return r.Warnings.empty() ? None() : ResultValue(r.Warnings); }},
        {"", "", "areas", T::Reals, "A^2",
         "The area of every orientation in order, float64, with keep_areas=True; otherwise None.",
         [](const R& r) { return r.Areas.empty() ? None() : ResultValue(r.Areas); }},
    };
    return fields;
}
// clang-format on

}  // namespace

std::span<const ResultMember> ResultMembers() {
    return Members();
}

std::span<const ResultField> ResultFields() {
    return Fields();
}

// Takes the first row whose CSV name is equal, case included. The JSON key plays no part:
// directions finds the row whose key is empty, not the later row with that key. Rows without a
// column hold an empty name, so an empty column matches the first of them, composition.
const ResultField* FieldOfColumn(std::string_view column) {
    const auto found = std::ranges::find(Fields(), column, &ResultField::Csv);
    // The pointer leads into the static table, so the caller may keep it and must not delete it.
    return found == Fields().end() ? nullptr : &*found;
}

}  // namespace kestrane
