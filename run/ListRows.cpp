/*
 * Builds the records that describe methods, gases, potentials, radius sets and file formats,
 * straight from the tables that define them. ListOf picks the kind and ArrayOf runs that kind's
 * record function over its rows; the result is a tree of ListValue nodes. Relations between
 * tables, such as which gases a method takes, are worked out afresh on each call by GasesOf,
 * PotentialsOf and DescribesGas, so a new row shows up on both sides without a second edit. A
 * field that does not apply is kept with a Null value, so records of one kind have the same keys.
 */
#include "run/ListRows.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/Methods.h"
#include "model/ElementMasses.h"
#include "model/Gas.h"
#include "model/PairPotentials.h"
#include "model/RadiusSet.h"
#include "readers/FormatTable.h"
#include "run/OptionTable.h"

namespace kestrane {

namespace {

using V = ListValue;

// ListKindsText and ListKinds follow this order. A kind added here also needs its branch in
// ListOf, which would otherwise return none for it.
constexpr std::array<std::string_view, 5> Kinds = {"methods", "gases", "potentials", "radii",
                                                   "formats"};

// Keeps the order of the rows. The make function may return a ListValue of any type, so the same
// loop serves records and plain texts.
template <typename Items, typename Make>
V ArrayOf(const Items& items, Make make) {
    V array = V::Array();
    for (const auto& item : items) array.Items.push_back(make(item));
    return array;
}

V Texts(const std::vector<std::string_view>& texts) {
    return ArrayOf(texts, [](std::string_view text) { return V::Of(text); });
}

// A figure the program does not have (a gas without a model of its own) is none, not 0.
V RealOrNull(std::optional<double> value) {
    return value ? V::Of(*value) : V{};
}

// Reads an option's default from its text in the option table, so the list cannot drift from the
// command line. The default must be numeric text: from_chars leaves the 0.0 in place when it finds
// no number. It also ignores the locale, so the decimal sign must be a point.
double OptionDefault(std::string_view option) {
    const std::string_view text = OptionNamed(option).Default;
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string_view Symbol(int atomicNumber) {
    return ElementSymbol(atomicNumber);
}

// A method without EveryGas works in the default gas alone, so its list holds that one name.
std::vector<std::string_view> GasesOf(const MethodRow& row) {
    std::vector<std::string_view> names;
    for (const Gas& gas : Gases())
        if (row.EveryGas || gas.Name == DefaultGas().Name) names.push_back(gas.Name);
    return names;
}

std::vector<std::string_view> PotentialsOf(std::string_view gas) {
    std::vector<std::string_view> names;
    for (const PairPotential& potential : PairPotentials())
        if (DescribesGas(potential, gas)) names.push_back(potential.Name);
    return names;
}

// Describes a --method choice rather than a single row. Several rows can share one Option, and the
// areas are gathered from all of them, while the other fields come from the row passed in, which
// MethodList makes the first of its group.
V MethodRecord(const MethodRow& row) {
    V areas = V::Array();
    // Rows with an empty AreaName add nothing, so a method that gives a single unnamed area gets
    // an empty array, not Null.
    for (const MethodRow& other : Methods())
        if (other.Option == row.Option && !other.AreaName.empty())
            areas.Items.push_back(
                V::Record().With("name", V::Of(other.AreaName)).With("label", V::Of(other.Label)));
    std::vector<std::string_view> needs;
    if (row.NeedsCharges) needs.push_back("charges");
    if (row.NeedsPotential) needs.push_back("potential");
    if (row.TakesRadii) needs.push_back("radii");
    // The scattering methods average over random rotations, never over the window's grid.
    const std::vector<std::string_view> averaging =
        row.Scatters ? std::vector<std::string_view>{"sphere"} : OptionNamed("average").Choices;
    // Stays Null for a method without a potential. Otherwise it becomes a record keyed by gas,
    // because the default potential depends on the gas; a gas without a default gets no key.
    V potentials{};
    if (row.NeedsPotential) {
        potentials = V::Record();
        for (const std::string_view gas : GasesOf(row))
            if (const PairPotential* potential = DefaultPairPotential(gas))
                potentials.With(std::string(gas), V::Of(potential->Name));
    }
    // A row's own precision wins when it is above 0; 0 means that the method falls back on the
    // option's general default.
    V defaults =
        V::Record()
            .With("average",
                  V::Of(row.Scatters ? std::string_view("sphere") : OptionNamed("average").Default))
            .With("precision", V::Of(row.DefaultPrecision > 0.0 ? row.DefaultPrecision
                                                                : OptionDefault("precision")))
            .With("radii", row.TakesRadii ? V::Of(row.DefaultRadii) : V{})
            .With("gas", V::Of(DefaultGas().Name))
            .With("potential", std::move(potentials));
    // A highest temperature of 0 marks a method without a temperature range, which is shown as
    // Null rather than as 0 to 0.
    V temperature{};
    if (row.HighestTemperature > 0.0)
        temperature = V::Record()
                          .With("lowest", V::Of(row.LowestTemperature))
                          .With("highest", V::Of(row.HighestTemperature));
    // The path count is cast to long long because a plain int converts equally well to bool, long
    // long and double, which would make the call to Of ambiguous.
    return V::Record()
        .With("name", V::Of(row.Option))
        .With("label", V::Of(row.OptionLabel))
        .With("areas", std::move(areas))
        .With("needs", Texts(needs))
        .With("gases", Texts(GasesOf(row)))
        .With("averaging", Texts(averaging))
        .With("defaults", std::move(defaults))
        .With("temperature_range", std::move(temperature))
        .With("paths_per_rotation",
              row.Scatters ? V::Of(static_cast<long long>(row.PathsPerRotation)) : V{});
}

V MethodList() {
    V list = V::Array();
    std::vector<std::string_view> listed;
    for (const MethodRow& row : Methods()) {
        // Rows that share an Option are listed once, at the place of the first, since MethodRecord
        // already collects the areas of the others. The search is linear, which keeps the table's
        // order without a set.
        if (std::find(listed.begin(), listed.end(), row.Option) != listed.end()) continue;
        listed.push_back(row.Option);
        list.Items.push_back(MethodRecord(row));
    }
    return list;
}

// Gives the gas's side of the method and potential relations by asking the same helpers the method
// records use, so the two views agree.
V GasRecord(const Gas& gas) {
    std::vector<std::string_view> methods;
    for (const MethodRow& row : Methods()) {
        const std::vector<std::string_view> gases = GasesOf(row);
        // A method is added once even when several of its rows take this gas.
        if (std::find(gases.begin(), gases.end(), gas.Name) != gases.end() &&
            std::find(methods.begin(), methods.end(), row.Option) == methods.end())
            methods.push_back(row.Option);
    }
    const V sites = ArrayOf(gas.Sites, [](const GasSite& site) {
        return V::Record()
            .With("offset", V::Of(site.Offset))
            .With("charge", V::Of(site.Charge))
            .With("pair_term", V::Of(site.PairTerm));
    });
    // May be null for a gas that has no default potential; the field is then Null.
    const PairPotential* potential = DefaultPairPotential(gas.Name);
    return V::Record()
        .With("name", V::Of(gas.Name))
        .With("label", V::Of(gas.Label))
        .With("methods", Texts(methods))
        .With("mass", V::Of(gas.Mass))
        .With("standard_mass", V::Of(gas.StandardMass))
        .With("radius", RealOrNull(gas.Radius > 0.0 ? std::optional(gas.Radius) : std::nullopt))
        .With("polarizability", RealOrNull(gas.Polarizability))
        .With("potentials", Texts(PotentialsOf(gas.Name)))
        .With("default_potential", potential ? V::Of(potential->Name) : V{})
        .With("sites", sites)
        .With("orientation_temperature",
              RealOrNull(gas.Sites.size() > 1 ? std::optional(gas.OrientationTemperature)
                                              : std::nullopt))
        .With("source", V::Of(gas.Source));
}

// Lists the gases the potential describes apart from those it is the default for.
V PotentialRecord(const PairPotential& potential) {
    std::vector<std::string_view> gases, defaultOf, elements;
    for (const Gas& gas : Gases()) {
        if (DescribesGas(potential, gas.Name)) gases.push_back(gas.Name);
        // Compares addresses, not names: both pointers must refer to the same row of the potential
        // table, so the record must be made from the table's own row and not from a copy.
        if (DefaultPairPotential(gas.Name) == &potential) defaultOf.push_back(gas.Name);
    }
    for (const auto& [atomicNumber, pair] : potential.Pairs)
        elements.push_back(Symbol(atomicNumber));
    return V::Record()
        .With("name", V::Of(potential.Name))
        .With("gases", Texts(gases))
        .With("default_for", Texts(defaultOf))
        .With("form", V::Of(potential.Form == PairForm::Exp6 ? "exp-6" : "lennard-jones"))
        .With("from_mmff94", V::Of(potential.FromMmff))
        .With("elements", Texts(elements))
        .With("source", V::Of(potential.Source));
}

V RadiusRecord(std::string_view name) {
    // Dereferenced unchecked, so the name must be a built-in one; ListOf passes names from
    // BuiltInRadiusSetNames.
    const RadiusSet set = *BuiltInRadiusSet(name);
    V radii = V::Record();
    // Elements with radius 0 are left out, so a missing key means that the set has no radius for
    // that element.
    for (const auto& [atomicNumber, radius] : set.Radii)
        if (radius > 0.0) radii.With(std::string(Symbol(atomicNumber)), V::Of(radius));
    return V::Record()
        .With("name", V::Of(set.Name))
        .With("adds_gas_radius", V::Of(set.AddsGasRadius))
        .With("radii", std::move(radii))
        .With("source", V::Of(set.Source));
}

V FormatRecord(const FormatEntry& entry) {
    std::vector<std::string_view> extensions;
    // An extension can appear in several entries of one format; it is listed once, at its first
    // place.
    for (const FormatExtension& extension : entry.Extensions)
        if (std::find(extensions.begin(), extensions.end(), extension.Extension) ==
            extensions.end())
            extensions.push_back(extension.Extension);
    return V::Record()
        .With("name", V::Of(entry.Name))
        .With("label", V::Of(entry.Label))
        .With("extensions", Texts(extensions))
        .With("mime_types", Texts(entry.MimeTypes))
        .With("several_structures", V::Of(entry.SeveralStructures))
        .With("energies", V::Of(entry.Energies))
        .With("filters", V::Of(entry.Filters))
        .With("gzipped", V::Of(entry.MayBeGzipped))
        .With("layouts", V::Of(entry.Layouts))
        .With("all_tables_on_request", V::Of(entry.AllTablesOnRequest));
}

}  // namespace

// A pointer converts to bool more readily than to string_view, so without the const char* overload
// a string literal would land here and become true.
ListValue ListValue::Of(bool flag) {
    V value;
    value.Kind = Type::Bool;
    value.Flag = flag;
    return value;
}

ListValue ListValue::Of(long long integer) {
    V value;
    value.Kind = Type::Integer;
    value.Integer = integer;
    return value;
}

ListValue ListValue::Of(double real) {
    V value;
    value.Kind = Type::Real;
    value.Real = real;
    return value;
}

ListValue ListValue::Of(std::string_view text) {
    V value;
    value.Kind = Type::Text;
    value.Text = text;
    return value;
}

// Called without items it gives an empty array, which is still Type::Array and so differs from
// Null.
ListValue ListValue::Array(std::vector<ListValue> items) {
    V value;
    value.Kind = Type::Array;
    value.Items = std::move(items);
    return value;
}

ListValue ListValue::Record() {
    V value;
    value.Kind = Type::Record;
    return value;
}

// Keys and Items grow together, which keeps Keys[i] the name of Items[i]. A repeated key is not
// merged: both entries stay, and Field finds the first.
ListValue& ListValue::With(std::string key, ListValue value) {
    Keys.push_back(std::move(key));
    Items.push_back(std::move(value));
    return *this;
}

// The pointer leads into Items, so adding another field with With can invalidate it. Values that
// are not records have no fields and give null.
const ListValue* ListValue::Field(std::string_view key) const {
    if (Kind != Type::Record) return nullptr;
    for (std::size_t i = 0; i < Keys.size(); ++i)
        if (Keys[i] == key) return &Items[i];
    return nullptr;
}

std::span<const std::string_view> ListKinds() {
    return Kinds;
}

std::string ListKindsText() {
    std::string text;
    for (std::size_t i = 0; i < Kinds.size(); ++i) {
        // The separator is chosen before each item but the first: with five kinds, items 1 to 3
        // get a comma, and at i = 4, where i + 1 equals the size, " or " is used.
        if (i > 0) text += i + 1 == Kinds.size() ? " or " : ", ";
        text += Kinds[i];
    }
    return text;
}

// Matching is exact, including case, and an unknown kind gives none rather than an empty array, so
// a caller can answer it with ListKindsText.
std::optional<ListValue> ListOf(std::string_view kind) {
    if (kind == "methods") return MethodList();
    if (kind == "gases") return ArrayOf(Gases(), GasRecord);
    if (kind == "potentials") return ArrayOf(PairPotentials(), PotentialRecord);
    if (kind == "radii") return ArrayOf(BuiltInRadiusSetNames(), RadiusRecord);
    if (kind == "formats") return ArrayOf(FileFormats(), FormatRecord);
    return std::nullopt;
}

}  // namespace kestrane
