/*
 * Keeps the rows of all options in one constant vector and makes from a row the wording that
 * messages and keywords need. The vector is built on the first call that asks for it, and that
 * call also reads the method, gas and potential tables to fill three of the choice lists. Callers
 * either walk the whole table or look one row up by name, then hand the row to the text functions
 * or to the checks in run/OptionValues.cpp. Nothing changes a row once it is built, so the
 * references and views handed out stay good until the program ends.
 */
#include "run/OptionTable.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Methods.h"
#include "model/Gas.h"
#include "model/PairPotentials.h"
#include "text/TextConversions.h"

namespace kestrane {

namespace {

using K = OptionKind;

// The choices of --method, --gas and --potential are the rows' names, in the rows' order.
std::vector<std::string_view> MethodChoices() {
    std::vector<std::string_view> names;
    // Method rows may share one Option, so a name is added only when the list does not hold it
    // yet, and it keeps the place of its first row. Rows with the options a, b, a would give the
    // choices a, b. Without the search the help and the error messages would name a choice twice.
    for (const MethodRow& row : Methods())
        if (std::find(names.begin(), names.end(), row.Option) == names.end())
            names.push_back(row.Option);
    return names;
}

// The choices are views, not copies, so the text of the names must live as long as the option rows
// do. Unlike MethodChoices this drops no repeats: a name that stood in two gas rows would be
// listed twice.
std::vector<std::string_view> GasChoices() {
    std::vector<std::string_view> names;
    for (const Gas& gas : Gases()) names.push_back(gas.Name);
    return names;
}

// The list is not narrowed by gas. A name that passes the choice check is therefore a known
// potential, but not yet one that goes with the gas asked for.
std::vector<std::string_view> PotentialChoices() {
    std::vector<std::string_view> names;
    for (const PairPotential& potential : PairPotentials()) names.push_back(potential.Name);
    return names;
}

// The static is local so that it is built on first use, whatever the order in which the globals of
// other source files are set up; Methods(), Gases() and PairPotentials() must not call back into
// this table while that happens. A row is filled by position, so a field added in the middle of
// OptionRow shifts the values after it. A row that ends early gets ForSigma as its command and
// lets 0 pass. A default is checked like a typed value, so it must lie in its row's range or among
// its choices, and it is written with '.'.
const std::vector<OptionRow>& Rows() {
    // clang-format off
    static const std::vector<OptionRow> rows = {
        {"xyz-format", K::Choice, "auto", {}, {}, false, "", {"auto", "symbol", "number", "abalone"},
         "FORMAT",
         "Layout of .xyz files: auto (a first line holding one whole number is the standard "
         "layout, anything else numeric records), symbol, number, abalone",
         "Input", InRead, OnCommandLines | OnPython, ForSigma | ForAtoms},
        {"max-file-size", K::Integer, "2048", 1, 1048576, false, "", {}, "MIB",
         "Read no more than this many MiB of a file (no real geometry file comes near it; a named "
         "pipe or a device may be endless), 1 to 1048576",
         "Input", InRead, OnCommandLines | OnPython, ForSigma | ForAtoms},
        {"average", K::Choice, "sphere", {}, {}, false, "", {"grid", "sphere"}, "KIND",
         "Averaging: sphere (view directions spread evenly over the sphere until the standard "
         "error reaches --precision: the true orientation average) or grid (the desktop window's "
         "figure: a fixed grid of --angles orientations, turned by the --alpha/--beta angles, "
         "with no standard error; 5-7 % below the true average)",
         "Method and averaging", InCrossSection, OnEveryFrontEnd},
        {"method", K::Choice, "pa", {}, {}, false, "", MethodChoices(), "METHOD",
         "Method: pa (the projection approximation), ehss (exact hard-sphere scattering off the "
         "--radii spheres, mobcal-he unless given) or tm (the trajectory method: gas particles in "
         "the ion's Lennard-Jones and ion-induced dipole potential; needs partial charges). ehss "
         "and tm average over random rotations with a standard error",
         "Method and averaging", InCrossSection, OnEveryFrontEnd},
        {"gas", K::Choice, "he", {}, {}, false, "", GasChoices(), "GAS",
         "Buffer gas: he (helium) or n2 (nitrogen, --method tm only)",
         "Radii and gas", InCrossSection, OnEveryFrontEnd},
        {"potential", K::Choice, "", {}, {}, false, "", PotentialChoices(), "NAME",
         "--method tm: the ion-gas pair parameters; in he mobcal2000 (Mesleh et al. 1996, the "
         "default) or mobcal2012 (Campuzano et al. 2012), in n2 kim2008 (Kim et al. 2008, the "
         "default), in either mobcalmpi (MobCal-MPI 2's exp-6 terms from each atom's MMFF94 "
         "parameters, which its nine-column .mfj atom lines give)",
         "Radii and gas", InCrossSection, OnEveryFrontEnd},
        {"charges", K::Choice, "none", {}, {}, false, "", {"none", "mulliken", "esp", "nbo"},
         "SOURCE",
         "Gaussian output: the partial charges of the last population analysis after each "
         "orientation, none, mulliken, esp (Merz-Kollman or CHELPG fits) or nbo (natural "
         "charges)",
         "Input", InRead, OnCommandLines | OnPython, ForSigma | ForAtoms},
        {"charge-distribution", K::Choice, "file", {}, {}, false, "", {"file", "equal"}, "HOW",
         "--method tm: the partial charges as the file gives them (file), or the --charge spread "
         "evenly over the atoms (equal, as MOBCAL's 'equal'), for files without charges",
         "Radii and gas", InCrossSection, OnCommandLines | OnPython},
        {"area", K::Choice, "", {}, {}, false, "", {"exact", "grid"}, "KIND",
         "Projected area: grid (covered points of a --steps grid; the default of grid averaging) "
         "or exact (the union of the discs; the default of sphere)",
         "Method and averaging", InCrossSection, OnCommandLines | OnPython},
        {"angles", K::Integer, "100", 1, 10000, false, "", {}, "N",
         "Grid averaging: the number of orientations (the grid is the nearest square), 1 to 10000",
         "Method and averaging", InCrossSection, OnEveryFrontEnd},
        {"steps", K::Integer, "300", 100, 1000, false, "", {}, "N",
         "Number of grid steps, 100 to 1000 (--area grid)",
         "Method and averaging", InCrossSection, OnEveryFrontEnd},
        {"gas-radius", K::Real, "1.2", {}, {}, false, "", {}, "R",
         "Gas atom radius, angstrom (--radii default)",
         "Radii and gas", InCrossSection, OnEveryFrontEnd},
        {"radii", K::Text, "default", {}, {}, false, "", {}, "NAME|FILE",
         "Collision radii: default (the element radii plus the gas radius), mobcal-he (MOBCAL's "
         "helium collision distances), or a file of 'Symbol radius' lines",
         "Radii and gas", InCrossSection, OnEveryFrontEnd},
        {"precision", K::Real, "0.1", 0.001, 100, false, "(percent)", {}, "P",
         "Sphere: add directions until the standard error is at most P percent of the mean "
         "(default 1 for --method tm)",
         "Method and averaging", InCrossSection, OnEveryFrontEnd},
        {"directions", K::Integer, "", 8, 100000000, false, "", {}, "N",
         "Sphere: measure at least N directions in all instead of seeking a precision (rounded up "
         "to what 8 copies of the point set hold)",
         "Method and averaging", InCrossSection, OnCommandLines | OnPython},
        {"trajectories", K::Integer, "", 1, 1000000000, false, "", {}, "N",
         "--method tm or ehss: follow at least N paths in all (trajectories, or the hard "
         "spheres' rays) instead of seeking a precision (rounded up to whole sets of rotations)",
         "Method and averaging", InCrossSection, OnCommandLines | OnPython},
        {"seed", K::Integer, "1", 0, 2147483647, false, "", {}, "N",
         "Sphere: seed of the random rotations, 0 to 2147483647",
         "Method and averaging", InCrossSection, OnCommandLines | OnPython},
        {"point-set", K::Choice, "gauss", {}, {}, false, "", {"gauss", "fibonacci", "random"},
         "SET",
         "Sphere: gauss (a Gauss product rule, the default and the most efficient), fibonacci (a "
         "Fibonacci lattice) or random directions, for comparing them",
         "Method and averaging", InCrossSection, OnCommandLines | OnPython},
        {"alpha", K::Integer, "0", 0, 360, false, "", {}, "DEG",
         "Grid averaging: where the grid's turns about the x axis start (the window's Alpha "
         "slider), whole degrees 0 to 360",
         "Method and averaging", InCrossSection, OnEveryFrontEnd},
        {"beta", K::Integer, "0", 0, 360, false, "", {}, "DEG",
         "Grid averaging: where the grid's turns about the y axis start (the window's Beta "
         "slider), whole degrees 0 to 360",
         "Method and averaging", InCrossSection, OnEveryFrontEnd},
        {"log", K::Text, "", {}, {}, false, "", {}, "PATH",
         "Write the orientation log (CSV) to this path",
         "Output", 0, OnCommandLines},
        {"threads", K::Integer, "", 1, 4096, false, "", {}, "N",
         "Threads in all (default and at most: every core; more are lowered to that)",
         "Performance", InCrossSection, OnCommandLines | OnPython},
        {"mobility", K::Flag, "", {}, {}, false, "", {}, "",
         "Add the reduced mobility Ko (always at 300 K and 1 atm), and the diffusion coefficient D "
         "and the drift-gas mobility K at --temperature and --pressure",
         "Output", 0, OnCommandLines},
        {"sigma", K::Real, "", {}, {}, false, "", {}, "S", "Mean cross-section, square angstrom",
         "", InMobility, OnCommandLine | OnPython, ForMobility},
        // The mobility divides by the masses and the pressure and takes the square root of the
        // temperature: none of them may be 0 or below. (The window's classic mobility fields are
        // read as they always were, without these ranges.)
        {"ion-mass", K::Real, "19", 0, 1e12, true, "u", {}, "U",
         "Ion mass, u (sigma --mobility: the structure's own mass unless given)",
         "Output", InMobility, OnEveryFrontEnd,
         ForSigma | ForMobility},
        {"gas-mass", K::Real, "4", 0, 1000, true, "u", {}, "U", "Neutral (gas) mass, u",
         "Radii and gas", InMobility, OnEveryFrontEnd, ForSigma | ForMobility},
        {"temperature", K::Real, "300", 0, 1e6, true, "K", {}, "K", "Temperature, K",
         "Radii and gas", InCrossSection | InMobility, OnEveryFrontEnd, ForSigma | ForMobility},
        {"pressure", K::Real, "1", 0, 1e6, true, "Torr", {}, "TORR", "Pressure, Torr",
         "Radii and gas", InMobility, OnEveryFrontEnd, ForSigma | ForMobility},
        {"charge", K::Integer, "1", -1000, 1000, false, "", {}, "Z",
         "Charge state of the ion, a whole number other than 0 (the mobility is proportional "
         "to it)",
         "Radii and gas", InCrossSection | InMobility, OnEveryFrontEnd, ForSigma | ForMobility,
         true},
        {"frames", K::Text, "", {}, {}, false, "", {}, "WHICH",
         "Structures of each file to measure: all, first, last or a list such as 1-10,20 "
         "(default: all; of a Gaussian output, its last orientation)",
         "Ensembles", InRead, OnCommandLines | OnPython},
        {"format", K::Choice, "text", {}, {}, false, "", {"text", "json", "csv"}, "FORMAT",
         "Output: text (the results lines), json (one object per structure per line) or csv (one "
         "row per structure); a file of several structures adds its ensemble summary",
         "Output", 0, OnCommandLines},
        {"json", K::Flag, "", {}, {}, false, "", {}, "", "The same as --format json",
         "Output", 0, OnCommandLines},
        {"energy-unit", K::Choice, "hartree", {}, {}, false, "", {"hartree", "kcal/mol", "kJ/mol"},
         "UNIT", "Unit of the energies on XYZ comment lines: hartree, kcal/mol or kJ/mol",
         "Ensembles", InRead, OnEveryFrontEnd},
        {"boltzmann-temperature", K::Real, "298.15", 0, 1e6, true, "K", {}, "K",
         "Temperature of the Boltzmann weights of an ensemble, K",
         "Ensembles", InSummarize, OnEveryFrontEnd},
        {"all-gaussian-tables", K::Flag, "", {}, {}, false, "", {}, "",
         "Gaussian output: every orientation table is a structure, not only the last",
         "", InRead, OnPython | OnWindow},
        {"no-hydrogens", K::Flag, "", {}, {}, false, "", {}, "",
         "PDB and mmCIF: leave out hydrogen atoms",
         "Input", InRead, OnEveryFrontEnd},
        {"no-water", K::Flag, "", {}, {}, false, "", {}, "",
         "PDB and mmCIF: leave out water molecules (the default unless --keep-water is given)",
         "Input", InRead, OnEveryFrontEnd},
        {"keep-water", K::Flag, "", {}, {}, false, "", {}, "",
         "PDB and mmCIF: keep the water molecules, which are left out unless this is given (a "
         "gas-phase ion carries no crystal water)",
         "Input", InRead, OnCommandLines | OnPython},
        {"no-hetero", K::Flag, "", {}, {}, false, "", {}, "",
         "PDB and mmCIF: leave out HETATM records (ligands, ions and waters)",
         "Input", InRead, OnEveryFrontEnd},
        {"chains", K::Text, "", {}, {}, false, "", {}, "A,B",
         "PDB and mmCIF: keep only these chains, named as the file names them (default: every "
         "chain); a chain the file does not have fails it, naming those it has",
         "Input", InRead, OnCommandLines | OnPython},
        {"verbose", K::Flag, "", {}, {}, false, "", {}, "",
         "Say on standard error what each file gave: its atoms by element, the waters left out "
         "and the chains kept",
         "Output", 0, OnCommandLines},
    };
    // clang-format on
    return rows;
}

// Bounds are held as doubles even for whole-number options, so they need a format that writes
// 10000 without decimals.
std::string Number(double value, char decimal) {
    return FormatGeneral(value, decimal);
}

}  // namespace

// The span owns nothing. It is valid because Rows() returns a reference to the static vector; if
// that became a return by value, the span would point at freed memory.
std::span<const OptionRow> OptionTable() {
    return Rows();
}

// The match is exact, with case and without dashes: "gas" finds its row, "Gas" and "--gas" do not.
// The search takes the first match, so a second row of the same name could not be reached from
// here.
const OptionRow& OptionNamed(std::string_view name) {
    for (const OptionRow& row : Rows())
        if (row.Name == name) return row;
    // The value readers in run/OptionValues.cpp look the row up before they enter Named, which
    // catches OptionError only around the check. This error therefore does not get an option's
    // name put before it as a user's mistake would.
    throw std::logic_error("no option named " + std::string(name));
}

// The gas-mass row, with 0 excluded, 1000 and the unit u, gives "above 0 to 1000 u"; the charge
// row gives "-1000 to 1000". That 0 is refused for the charge is not said here, and CheckedInteger
// adds it to its own message.
std::string RangeText(const OptionRow& row, char decimal) {
    // A row should set both bounds or neither. The checks also apply a lone bound, but it gives no
    // text here, and the message of FailRange would end without a range.
    if (!row.Lowest || !row.Highest) return {};
    // The parentheses limit the choice to the prefix. Without them the sum would belong to the
    // second branch, and a row with an excluded lowest value would give only "above ". The highest
    // value has no such mark because it is always part of the range.
    std::string text = (row.LowestExcluded ? "above " : "") + Number(*row.Lowest, decimal) +
                       " to " + Number(*row.Highest, decimal);
    // The unit is written once, after the highest value, and counts for both bounds. It is added
    // as it stands, so a unit meant to be in brackets, such as "(percent)", carries them in its
    // row.
    if (!row.Unit.empty()) text += " " + std::string(row.Unit);
    return text;
}

// The choices appear in the order of the row, so the energy-unit row gives "hartree, kcal/mol,
// kJ/mol". A row without choices gives an empty text.
std::string ChoicesText(const OptionRow& row) {
    std::string text;
    // The comma goes before each choice but the first, which is known by the text still being
    // empty. This relies on the first choice not being an empty string, since the one after it
    // would then get no comma.
    for (const std::string_view choice : row.Choices)
        text += (text.empty() ? "" : ", ") + std::string(choice);
    return text;
}

// Python reads '-' in a name as a minus sign, so "ion-mass" has to become "ion_mass". The way back
// is not unique: two options that differed only in '-' and '_' would get the same keyword, so such
// a pair must not enter the table.
std::string KeywordName(std::string_view name) {
    // The change is made on a copy, because the name usually views the constant text of a row.
    std::string keyword(name);
    for (char& c : keyword)
        if (c == '-') c = '_';
    return keyword;
}

}  // namespace kestrane
