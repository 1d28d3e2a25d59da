// kestrane-cli's exit statuses and messages: 0 all went well, 1 a file failed (the others still
// computed), 2 the command line was wrong (nothing computed).

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "RunCli.h"

namespace {

// Tables of command lines are run through the built program with RunCli, and the exit status,
// standard output and standard error that come back are compared with the expected ones. Three
// parameterised suites share one pattern: a case struct holds the arguments and the expected text,
// a TEST_P body runs it, and the instantiations supply the rows. UsageErrors expects status 2 and
// no output, FileErrors expects status 1 with later files still computed, and HostileInputs
// prepares a temporary folder and carries its own expected status in each row. The plain tests at
// the end cover success, warnings and the size limit.
struct UsageCase {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores and
    // must be unique within its instantiation; googletest refuses to start otherwise.
    const char* Name;
    // What follows the program's name on the command line, one element per argument with no shell
    // in between. An empty list is therefore a run with no subcommand, and an empty string is a
    // real, empty argument, as in EmptyReal.
    std::vector<std::string> Arguments;
    const char* Error;  // the whole of standard error; empty: only the status is checked
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// UsageCase. Without it a failing case would be shown as a dump of the struct's bytes, pointers
// included, which differs between runs.
void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.Name;
}

// Needs no state of its own; it binds the parameter type to the suite. Several instantiations feed
// it, told apart by their prefix, so a test is called
// CommandLine/UsageErrors.ExitWithTwoAndComputeNothing/NoThreads, for example. A new instantiation
// needs a prefix that this suite does not have yet.
class UsageErrors : public testing::TestWithParam<UsageCase> {};

// Runs once per row of each UsageErrors instantiation. That nothing was computed is judged by
// standard output being empty, so a figure printed before the mistake was noticed fails the test
// even if the status is right.
TEST_P(UsageErrors, ExitWithTwoAndComputeNothing) {
    const UsageCase& c = GetParam();
    const CliRun run = RunCli(c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    // Holds for rows without an expected text too: a refusal must say something, even where the
    // wording is left open.
    EXPECT_FALSE(run.Err.empty());
    // Error is dereferenced here, so a row must give "" and not a null pointer to leave the text
    // open. Otherwise the comparison is exact, down to the final newline and with nothing before
    // or after it.
    if (*c.Error != '\0') {
        EXPECT_EQ(run.Err, c.Error);
    }
}

// Initialised at program start, before googletest calls the generator functions that copy it into
// the rows. CliData therefore has to work before main runs.
const std::string kCarbon = CliData("one_carbon.xyz");

// The number rows sit just past a limit on purpose. 2147483648 is one more than the largest signed
// 32-bit integer, and 4294967296 is 2^32, which would become 0 if cut to 32 bits; both must be
// echoed as typed in a range message. 99999999999x is too large as well, but its letter makes it
// malformed, and that message wins. Negative values use the --alpha=-1 form, which keeps the minus
// sign attached to its option. The rows for unexpected arguments contain CLI11's own wording, so a
// change of that library's messages shows up here.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    testing::Values(
        UsageCase{"NoSubcommand", {}, ""},
        UsageCase{"UnknownSubcommand",
                  {"frobnicate"},
                  "kestrane-cli: 'frobnicate' is not a subcommand; use sigma, atoms, mobility or "
                  "list\n"},
        UsageCase{"SigmaWithoutFile", {"sigma"}, ""}, UsageCase{"ListWithoutKind", {"list"}, ""},
        UsageCase{"ListUnknownKind",
                  {"list", "method"},
                  "kestrane-cli: list: 'method' is not a kind; use methods, gases, potentials, "
                  "radii or formats\n"},
        UsageCase{"ListAsCsv",
                  {"list", "gases", "--format", "csv"},
                  "kestrane-cli: --format: 'csv' is not one of text, json\n"},
        UsageCase{"UnknownOption", {"sigma", "--average", "grid", kCarbon, "--colour", "red"}, ""},
        UsageCase{
            "UnknownXyzFormat", {"sigma", "--average", "grid", kCarbon, "--xyz-format", "pdb"}, ""},
        // A mistyped option: the nearest that exists, after CLI11's own complaint.
        UsageCase{"MistypedOption",
                  {"sigma", "--average", "grid", kCarbon, "--avarage", "sphere"},
                  "The following argument was not expected: --avarage\nRun with --help for more "
                  "information.\nkestrane-cli: --avarage: did you mean --average?\n"},
        UsageCase{"MistypedOptionWithValue",
                  {"sigma", "--average", "grid", kCarbon, "--mobility", "--ion_mass=19"},
                  "The following argument was not expected: --ion_mass=19\nRun with --help for "
                  "more information.\nkestrane-cli: --ion_mass: did you mean --ion-mass?\n"},
        UsageCase{"MistypedMobilityOption",
                  {"mobility", "--sigma", "100", "--tempreature", "300"},
                  "The following arguments were not expected: 300 --tempreature\nRun with --help "
                  "for more information.\nkestrane-cli: --tempreature: did you mean "
                  "--temperature?\n"},
        UsageCase{"NothingNear",
                  {"sigma", "--average", "grid", kCarbon, "--zzzzzzzz"},
                  "The following argument was not expected: --zzzzzzzz\nRun with --help for more "
                  "information.\n"},
        UsageCase{"MobilityWithoutSigma", {"mobility"}, ""},
        UsageCase{"AtomsOfTwoFiles", {"atoms", kCarbon, kCarbon}, ""},
        UsageCase{"BadReal",
                  {"sigma", "--average", "grid", kCarbon, "--gas-radius", "abc"},
                  "kestrane-cli: --gas-radius: 'abc' is not a valid floating point value\n"},
        // '.' is the separator whatever the locale.
        UsageCase{"CommaDecimal",
                  {"mobility", "--sigma", "1,5"},
                  "kestrane-cli: --sigma: '1,5' is not a valid floating point value\n"},
        UsageCase{"EmptyReal",
                  {"mobility", "--sigma", ""},
                  "kestrane-cli: --sigma: '' is not a valid floating point value\n"},
        UsageCase{"BadMass",
                  {"sigma", "--average", "grid", kCarbon, "--mobility", "--gas-mass", "4u"},
                  "kestrane-cli: --gas-mass: '4u' is not a valid floating point value\n"},
        UsageCase{"RealForWholeNumber",
                  {"sigma", "--average", "grid", kCarbon, "--angles", "10.5"},
                  "kestrane-cli: --angles: '10.5' is not a valid integer value\n"},
        // A whole number beyond 32 bits is out of range, not malformed.
        UsageCase{"AnglesBeyond32Bits",
                  {"sigma", "--average", "grid", kCarbon, "--angles", "2147483648"},
                  "kestrane-cli: --angles: 2147483648 is outside the range 1 to 10000\n"},
        UsageCase{"SeedOfTwentyDigits",
                  {"sigma", kCarbon, "--average", "sphere", "--seed", "99999999999999999999"},
                  "kestrane-cli: --seed: 99999999999999999999 is outside the range 0 to "
                  "2147483647\n"},
        UsageCase{"HexadecimalStepsBeyond32Bits",
                  {"sigma", "--average", "grid", kCarbon, "--steps", "$123456789"},
                  "kestrane-cli: --steps: $123456789 is outside the range 100 to 1000\n"},
        UsageCase{"AlphaBelow32Bits",
                  {"sigma", "--average", "grid", kCarbon, "--alpha=-2147483649"},
                  "kestrane-cli: --alpha: -2147483649 is outside the range 0 to 360\n"},
        UsageCase{"ThreadsBeyond32Bits",
                  {"sigma", "--average", "grid", kCarbon, "--threads", "4294967296"},
                  "kestrane-cli: --threads: 4294967296 is outside the range 1 to 4096\n"},
        UsageCase{"LongNumberFollowedByALetter",
                  {"sigma", "--average", "grid", kCarbon, "--angles", "99999999999x"},
                  "kestrane-cli: --angles: '99999999999x' is not a valid integer value\n"},
        UsageCase{"TooFewSteps",
                  {"sigma", "--average", "grid", kCarbon, "--steps", "50"},
                  "kestrane-cli: --steps: 50 is outside the range 100 to 1000\n"},
        UsageCase{"TooManyAngles",
                  {"sigma", "--average", "grid", kCarbon, "--angles", "10001"},
                  "kestrane-cli: --angles: 10001 is outside the range 1 to 10000\n"},
        UsageCase{"NegativeAlpha",
                  {"sigma", "--average", "grid", kCarbon, "--alpha=-1"},
                  "kestrane-cli: --alpha: -1 is outside the range 0 to 360\n"},
        UsageCase{"NoThreads",
                  {"sigma", "--average", "grid", kCarbon, "--threads", "0"},
                  "kestrane-cli: --threads: 0 is outside the range 1 to 4096\n"},
        UsageCase{"LogOfTwoFiles",
                  {"sigma", "--average", "grid", kCarbon, kCarbon, "--log",
                   "/tmp/kestrane_cli_unused.csv"},
                  "kestrane-cli: --log: takes a single FILE\n"},
        // Options that make no sense together say why.
        UsageCase{
            "DirectionsWithPrecision",
            {"sigma", kCarbon, "--average", "sphere", "--directions", "64", "--precision", "0.5"},
            "kestrane-cli: --directions and --precision: give one of them; a fixed number "
            "of directions reaches whatever precision it reaches\n"},
        UsageCase{"StepsWithTheExactArea",
                  {"sigma", kCarbon, "--average", "sphere", "--steps", "500"},
                  "kestrane-cli: --steps: applies only to --area grid; the exact area has no "
                  "grid\n"},
        UsageCase{"StepsOutOfRangeForTheGridArea",
                  {"sigma", kCarbon, "--average", "sphere", "--area", "grid", "--steps", "99"},
                  "kestrane-cli: --steps: 99 is outside the range 100 to 1000\n"},
        UsageCase{"AnglesWithTheSphere",
                  {"sigma", kCarbon, "--average", "sphere", "--angles", "400"},
                  "kestrane-cli: --angles: applies only to --average grid; the sphere averaging "
                  "chooses its own directions\n"},
        UsageCase{"PrecisionWithTheGrid",
                  {"sigma", "--average", "grid", kCarbon, "--precision", "0.5"},
                  "kestrane-cli: --precision: applies only to --average sphere; the grid "
                  "averaging measures the --angles orientations\n"},
        UsageCase{
            "GasRadiusWithARadiusSet",
            {"sigma", "--average", "grid", kCarbon, "--radii", "mobcal-he", "--gas-radius", "1"},
            "kestrane-cli: --gas-radius: applies only to --radii default; the radii of "
            "mobcal-he are collision distances that include the gas\n"},
        UsageCase{"PrecisionOutOfRange",
                  {"sigma", kCarbon, "--average", "sphere", "--precision", "0"},
                  "kestrane-cli: --precision: 0 is outside the range 0.001 to 100 (percent)\n"},
        UsageCase{"TooFewDirections",
                  {"sigma", kCarbon, "--average", "sphere", "--directions", "7"},
                  "kestrane-cli: --directions: 7 is outside the range 8 to 100000000\n"},
        UsageCase{"UnknownAveraging", {"sigma", kCarbon, "--average", "random"}, ""}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.Name); });

// The mobility divides by the masses and the pressure and takes the temperature's square root: a
// value of 0 or below once printed INF, NAN or a plausible figure with status 0.
INSTANTIATE_TEST_SUITE_P(
    MobilityInputs, UsageErrors,
    testing::Values(
        UsageCase{"NegativeTemperatureWithMobility",
                  {"sigma", kCarbon, "--temperature=-5", "--mobility"},
                  "kestrane-cli: --temperature: -5 is outside the range above 0 to 1000000 K\n"},
        UsageCase{"NegativeTemperatureOfTheHardSpheres",
                  {"sigma", kCarbon, "--method", "ehss", "--temperature=-5"},
                  "kestrane-cli: --temperature: -5 is outside the range above 0 to 1000000 K\n"},
        UsageCase{"ZeroPressure",
                  {"sigma", kCarbon, "--pressure", "0", "--mobility"},
                  "kestrane-cli: --pressure: 0 is outside the range above 0 to 1000000 Torr\n"},
        UsageCase{"ZeroGasMass",
                  {"sigma", kCarbon, "--gas-mass", "0", "--mobility"},
                  "kestrane-cli: --gas-mass: 0 is outside the range above 0 to 1000 u\n"},
        UsageCase{"NegativeGasMass",
                  {"sigma", kCarbon, "--gas-mass=-4", "--mobility"},
                  "kestrane-cli: --gas-mass: -4 is outside the range above 0 to 1000 u\n"},
        UsageCase{"NegativeIonMass",
                  {"sigma", kCarbon, "--ion-mass=-100", "--mobility"},
                  "kestrane-cli: --ion-mass: -100 is outside the range above 0 to 1000000000000 "
                  "u\n"},
        UsageCase{"MobilityNegativeTemperature",
                  {"mobility", "--sigma", "100", "--temperature=-5"},
                  "kestrane-cli: --temperature: -5 is outside the range above 0 to 1000000 K\n"},
        UsageCase{"MobilityNegativePressure",
                  {"mobility", "--sigma", "100", "--pressure=-1"},
                  "kestrane-cli: --pressure: -1 is outside the range above 0 to 1000000 Torr\n"},
        UsageCase{"MobilityZeroGasMass",
                  {"mobility", "--sigma", "100", "--gas-mass", "0"},
                  "kestrane-cli: --gas-mass: 0 is outside the range above 0 to 1000 u\n"},
        UsageCase{"MobilityNegativeIonMass",
                  {"mobility", "--sigma", "100", "--ion-mass=-1", "--json"},
                  "kestrane-cli: --ion-mass: -1 is outside the range above 0 to 1000000000000 "
                  "u\n"},
        UsageCase{"MobilityTemperatureBeyondTheRange",
                  {"mobility", "--sigma", "100", "--temperature", "2e6"},
                  "kestrane-cli: --temperature: 2e6 is outside the range above 0 to 1000000 K\n"},
        // The trajectory method keeps its own, narrower range.
        UsageCase{"TrajectoryTemperatureBelowItsRange",
                  {"sigma", kCarbon, "--method", "tm", "--temperature=-5"},
                  "kestrane-cli: --temperature: the trajectory method takes 1 to 100000 K, not "
                  "-5\n"},
        UsageCase{"TrajectoryTemperatureNotANumber",
                  {"sigma", kCarbon, "--method", "tm", "--temperature", "warm"},
                  "kestrane-cli: --temperature: 'warm' is not a valid floating point value\n"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.Name); });

// The trajectory method takes its atoms' sizes from the potential: radii would change nothing.
INSTANTIATE_TEST_SUITE_P(
    TrajectoryRadii, UsageErrors,
    testing::Values(
        UsageCase{"RadiusSet",
                  {"sigma", kCarbon, "--method", "tm", "--radii", "mobcal-he"},
                  "kestrane-cli: --radii: applies only to --method pa and --method ehss; the "
                  "trajectory method takes its atoms' sizes from the potential\n"},
        UsageCase{"DefaultRadiiNamed",
                  {"sigma", kCarbon, "--method", "tm", "--radii", "default"},
                  "kestrane-cli: --radii: applies only to --method pa and --method ehss; the "
                  "trajectory method takes its atoms' sizes from the potential\n"},
        UsageCase{"GasRadius",
                  {"sigma", kCarbon, "--method", "tm", "--gas", "n2", "--gas-radius", "1.5"},
                  "kestrane-cli: --gas-radius: applies only to --method pa and --method ehss; the "
                  "trajectory method takes its atoms' sizes from the potential\n"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.Name); });

// One input file that cannot be used, with the reason expected for it. The same reason must come
// from both sigma and atoms, so a message that depends on the command does not fit this table.
struct FileCase {
    const char* Name;
    // A name inside the test data folder, resolved by CliData in the test body. It need not be a
    // readable file: rows also name a folder and a file that does not exist.
    const char* File;
    const char* Error;  // after "kestrane-cli: FILE: "
};

// Keeps failure reports to the case's name, as the overload for UsageCase does; each case type
// needs its own.
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.Name;
}

// Binds FileCase to the suite and needs no set-up, since the runs only read from the data folder.
class FileErrors : public testing::TestWithParam<FileCase> {};

// The failing file is reported on standard error; the good file after it is still computed.
TEST_P(FileErrors, ReportTheFileAndGoOn) {
    // Each row is run twice, once per command, so a single test covers both ways of reading the
    // file.
    const FileCase& c = GetParam();
    // The full path is kept because the message must repeat the path exactly as it was given on
    // the command line.
    const std::string bad = CliData(c.File);
    const std::string good = CliData("one_carbon.xyz");
    for (const char* command : {"sigma", "atoms"}) {
        // Adds the command to any failure reported inside the loop; without it the two passes
        // could not be told apart, as they share the same lines.
        SCOPED_TRACE(command);
        // The bad file comes first, so that a good one after it shows that the run went on. The
        // atoms command gets the bad file alone, because it refuses two files with status 2, as
        // the row AtomsOfTwoFiles expects.
        std::vector<std::string> arguments = {command, bad};
        // Only sigma gets the good file and the averaging options. One angle is the lowest number
        // the program accepts and keeps the computation short; the figure itself is not compared.
        if (std::string(command) == "sigma")
            arguments.insert(arguments.end(), {good, "--average", "grid", "--angles", "1"});
        const CliRun run = RunCli(arguments);
        // One failed file is enough for status 1, even though sigma also computed the good one.
        EXPECT_EQ(run.Status, 1);
        // The whole of standard error is compared, so the good file must not add a message of its
        // own, and the bad one must be reported once.
        EXPECT_EQ(run.Err, "kestrane-cli: " + bad + ": " + c.Error + "\n");
        if (std::string(command) == "sigma") {
            // Two lines are expected for one computed file: its path, then its result. The failed
            // file must leave no line here. This has to be an ASSERT, because the next line
            // indexes the result and would read past the end of an empty list; the output is
            // attached to help when the count is wrong.
            ASSERT_EQ(Lines(run.Out).size(), 2u) << run.Out;
            EXPECT_EQ(Lines(run.Out)[0], good);
        } else {
            // With no good file to follow, nothing at all may reach standard output, not even a
            // heading.
            EXPECT_EQ(run.Out, "");
        }
    }
}

// The rows fail at different stages: the name's extension, opening the path, and reading the
// contents. The extension messages list the accepted extensions in full, so adding a format to the
// program means changing both rows. The text for Missing ends in the system's own error string.
INSTANTIATE_TEST_SUITE_P(
    Files, FileErrors,
    testing::Values(
        FileCase{"ConversionError", "bad_coordinate.xyz",
                 "frame 1, line 4: 'abc' is not a valid floating point value"},
        FileCase{"NoAtoms", "no_atoms.xyz", "no atoms were found in the file"},
        FileCase{"Missing", "missing.xyz", "cannot open the file: No such file or directory"},
        FileCase{"Directory", "folder.xyz", "the path is a folder, not a file"},
        FileCase{"UnknownExtension", "molecule.sdf",
                 "unknown extension '.sdf': expected .log, .out, .txt, .xyz, .mfj, "
                 ".mjf, .pdb, .ent, .cif, .mmcif or .pqr (PDB and mmCIF also gzipped, .gz)"},
        FileCase{"NoExtension", "no_extension",
                 "no extension: expected .log, .out, .txt, .xyz, .mfj, .mjf, .pdb, "
                 ".ent, .cif, .mmcif or .pqr (PDB and mmCIF also gzipped, .gz)"}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.Name); });

// Hostile names, contents and --log paths. @TMP@ is a fresh folder holding v.xyz (a copy of
// one_carbon.xyz), link.xyz (a link to it), radii.txt and copies of v.xyz under awkward names;
// @DATA@ is tests/cli/data.
struct HostileCase {
    const char* Name;
    // Written with @TMP@ and @DATA@ because the temporary folder gets its name only in SetUp, long
    // after these rows are built. The test body replaces them just before the run.
    std::vector<std::string> Arguments;
    // Given per row, unlike in the other suites, because these inputs end in all three ways: 2
    // when the log would overwrite an input, 1 when a file or its log fails, and 0 when an awkward
    // name is merely shown escaped.
    int Status;
    // Placeholders are allowed here and in Err. An escaped character is written with a doubled
    // backslash: "\\x1b" in the source stands for the four visible characters the program should
    // print, while "\x1b" in Arguments is the single raw byte.
    const char* FirstOut;  // the first line of standard output; empty: nothing is printed there
    const char* Err;       // the whole of standard error
};

// The name alone also keeps the raw control bytes in Arguments out of the test log.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.Name;
}

// Returns the file's bytes unchanged; binary mode keeps line endings as they are, so two results
// are equal only if the contents are. A file that cannot be opened gives an empty string and no
// error, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the text by value and edits that copy. With the folder /tmp/k, "@TMP@/v.xyz" becomes
// "/tmp/k/v.xyz". It is applied to arguments and expected messages alike, so both name the same
// paths.
std::string Replaced(std::string text, const std::string& folder) {
    // The token for the data folder includes the slash after it, so its replacement has to bring
    // its own separator; @TMP@ does not, which lets a row name the folder itself, as LogToAFolder
    // does.
    const std::pair<std::string, std::string> names[] = {{"@TMP@", folder},
                                                         {"@DATA@/", CliData("")}};
    for (const auto& [from, to] : names) {
        // Loops because one message can hold a token twice, as the --log refusals do. Each search
        // resumes behind the inserted text: after "@TMP@" at 0 is replaced by the six characters
        // of "/tmp/k", it goes on from 6. A replacement that contained the token itself therefore
        // cannot make the loop endless.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

// Raw names for the file system, not escaped ones: a real newline, a real tab and the byte 0xff,
// which never occurs in valid UTF-8. The hexadecimal escape ends at the dot because that is no
// hexadecimal digit. The file system must accept such bytes, as the usual Linux ones do.
const char* const kAwkwardNames[] = {"new\nline.xyz", "tab\tname.xyz", "bad\xff.xyz"};

// Gives each case a folder of its own, so that a run that damages its input cannot affect another
// case or the shared test data.
class HostileInputs : public testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        // mkdtemp needs the six X at the end and overwrites them in place, so the pattern has to
        // be a modifiable string and holds the real folder name afterwards.
        std::string pattern = testing::TempDir() + "kestrane_hostile_XXXXXX";
        // A fatal failure here leaves SetUp at once and googletest then skips the test body, so no
        // case runs against a folder that was not created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        namespace fs = std::filesystem;
        // A copy and not the original, since several rows ask the program to write its log over
        // this very file.
        fs::copy_file(CliData("one_carbon.xyz"), folder_ / "v.xyz");
        // The target is relative and is resolved from the link's own folder, so it means the v.xyz
        // beside it wherever the tests are started.
        fs::create_symlink("v.xyz", folder_ / "link.xyz");
        fs::copy_file(CliData("radii_carbon.txt"), folder_ / "radii.txt");
        for (const char* name : kAwkwardNames)
            fs::copy_file(CliData("one_carbon.xyz"), folder_ / name);
    }
    // Runs even when SetUp failed. Links are removed as links and not followed.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Stays empty if mkdtemp fails, and remove_all on an empty path deletes nothing, so TearDown
    // needs no check.
    std::filesystem::path folder_;
};

// Checks the reply first and then the files, because a correct refusal is worth little if the log
// had already been opened for writing and the input emptied.
TEST_P(HostileInputs, AreRefusedOrShownEscapedAndLeaveTheInputsAlone) {
    const HostileCase& c = GetParam();
    std::vector<std::string> arguments;
    // The folder is a path that converts to std::string on the call, which works where paths are
    // made of char, as on POSIX systems.
    for (const std::string& argument : c.Arguments)
        arguments.push_back(Replaced(argument, folder_));
    const CliRun run = RunCli(arguments);

    EXPECT_EQ(run.Status, c.Status);
    // Exact, as in the other suites, and compared for successful rows too, where the expected text
    // is empty.
    EXPECT_EQ(run.Err, Replaced(c.Err, folder_));
    // An empty FirstOut means that no output is allowed, not that it goes unchecked. It must not
    // be null, since it is dereferenced.
    if (*c.FirstOut == '\0') {
        EXPECT_EQ(run.Out, "");
    } else {
        // Again the path line and one result line. For the file name with a newline this count is
        // part of the check: printed raw, the name would take two lines and make three. ASSERT
        // protects the index below.
        ASSERT_EQ(Lines(run.Out).size(), 2u) << run.Out;
        EXPECT_EQ(Lines(run.Out)[0], Replaced(c.FirstOut, folder_));
    }
    // Done in every case, not only for those about --log. Both copies are compared with the
    // originals in the data folder, so damage through another spelling of the path or through
    // link.xyz is seen as well.
    EXPECT_EQ(ReadFile(folder_ / "v.xyz"), ReadFile(CliData("one_carbon.xyz")));
    EXPECT_EQ(ReadFile(folder_ / "radii.txt"), ReadFile(CliData("radii_carbon.txt")));
}

// The status separates two kinds of log trouble: a log that names an input is refused with 2, one
// that cannot be opened fails with 1. /dev/full opens normally and fails on writing, so that row
// expects the figure as well as the error. It and /proc exist on Linux. In C1ControlInAFile the
// bytes c2 9b are valid UTF-8 for the control character U+009B, so checking for valid UTF-8 would
// not be enough to escape it. The 1e308 rows lie near the largest double, about 1.8e308, where
// squaring a distance overflows.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileInputs,
    testing::Values(
        // The orientation log never replaces an input, whatever the name it is given by.
        HostileCase{"LogIsTheInput",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--log", "@TMP@/v.xyz"},
                    2,
                    "",
                    "kestrane-cli: --log: @TMP@/v.xyz is the input file @TMP@/v.xyz; choose "
                    "another path for the log\n"},
        HostileCase{"LogIsTheInputByAnotherPath",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--log", "@TMP@/./v.xyz"},
                    2,
                    "",
                    "kestrane-cli: --log: @TMP@/./v.xyz is the input file @TMP@/v.xyz; choose "
                    "another path for the log\n"},
        HostileCase{"LogIsALinkToTheInput",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--log", "@TMP@/link.xyz"},
                    2,
                    "",
                    "kestrane-cli: --log: @TMP@/link.xyz is the input file @TMP@/v.xyz; choose "
                    "another path for the log\n"},
        HostileCase{"LogIsTheRadiusFile",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--radii", "@TMP@/radii.txt",
                     "--log", "@TMP@/radii.txt"},
                    2,
                    "",
                    "kestrane-cli: --log: @TMP@/radii.txt is the radius file @TMP@/radii.txt; "
                    "choose another path for the log\n"},
        // A log that cannot be written fails its file, with the system's reason.
        HostileCase{"LogInAMissingFolder",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--log", "@TMP@/missing/x.csv"},
                    1,
                    "",
                    "kestrane-cli: @TMP@/missing/x.csv: cannot write the orientation log: No such "
                    "file or directory\n"},
        HostileCase{"LogToAFolder",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--log", "@TMP@"},
                    1,
                    "",
                    "kestrane-cli: @TMP@: cannot write the orientation log: Is a directory\n"},
        HostileCase{"LogInProc",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--log", "/proc/x"},
                    1,
                    "",
                    "kestrane-cli: /proc/x: cannot write the orientation log: No such file or "
                    "directory\n"},
        // The figure is there when only the writing fails.
        HostileCase{
            "LogToAFullDevice",
            {"sigma", "--average", "grid", "@TMP@/v.xyz", "--angles", "1", "--log", "/dev/full"},
            1,
            "@TMP@/v.xyz",
            "kestrane-cli: /dev/full: cannot write the orientation log: No space left on "
            "device\n"},
        // Bytes of files, file names and option values reach the terminal escaped.
        HostileCase{"EscapeSequenceInAFile",
                    {"sigma", "--average", "grid", "@DATA@/escape_sequence.xyz"},
                    1,
                    "",
                    "kestrane-cli: @DATA@/escape_sequence.xyz: frame 1, line 3: '\\x1b[2J' is not "
                    "a valid floating "
                    "point value\n"},
        HostileCase{"NotUtf8InAFile",
                    {"atoms", "@DATA@/not_utf8.xyz"},
                    1,
                    "",
                    "kestrane-cli: @DATA@/not_utf8.xyz: frame 1, line 3: '\\xff\\xfe' is not a "
                    "valid floating "
                    "point value\n"},
        HostileCase{
            "C1ControlInAFile",
            {"sigma", "--average", "grid", "@DATA@/c1_control.xyz"},
            1,
            "",
            "kestrane-cli: @DATA@/c1_control.xyz: frame 1, line 3: '\\xc2\\x9b2J' is not a valid "
            "floating point value\n"},
        HostileCase{
            "EscapeSequenceInAMissingFile",
            {"atoms", "@TMP@/\x1b[2J.xyz"},
            1,
            "",
            "kestrane-cli: @TMP@/\\x1b[2J.xyz: cannot open the file: No such file or directory\n"},
        HostileCase{"EscapeSequenceInARadiusFile",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--radii", "@TMP@/\x1b.txt"},
                    1,
                    "",
                    "kestrane-cli: @TMP@/\\x1b.txt: cannot open '@TMP@/\\x1b.txt': No such file "
                    "or directory\n"},
        HostileCase{"NewlineInAFileName",
                    {"sigma", "--average", "grid", "@TMP@/new\nline.xyz", "--angles", "1"},
                    0,
                    "@TMP@/new\\nline.xyz",
                    ""},
        HostileCase{"TabInAFileName",
                    {"sigma", "--average", "grid", "@TMP@/tab\tname.xyz", "--angles", "1"},
                    0,
                    "@TMP@/tab\\tname.xyz",
                    ""},
        HostileCase{"NotUtf8FileName",
                    {"sigma", "--average", "grid", "@TMP@/bad\xff.xyz", "--angles", "1"},
                    0,
                    "@TMP@/bad\\xff.xyz",
                    ""},
        // The sphere averaging measures a molecule wherever it sits, and refuses one whose atoms
        // lie too far apart to measure rather than give a figure of nothing.
        HostileCase{"SpherePairAt1e308",
                    {"sigma", "@DATA@/pair_at_1e308.xyz", "--average", "sphere"},
                    0,
                    "@DATA@/pair_at_1e308.xyz",
                    ""},
        HostileCase{
            "SphereAtoms1e250Apart",
            {"sigma", "@DATA@/distant_pair_1e250.xyz", "--average", "sphere"},
            1,
            "",
            "kestrane-cli: @DATA@/distant_pair_1e250.xyz: atom 2 lies 1e+250 A from atom 1; "
            "the sphere averaging cannot measure a molecule this far apart\n"},
        HostileCase{
            "SphereGridAreaAtoms1e250Apart",
            {"sigma", "@DATA@/distant_pair_1e250.xyz", "--average", "sphere", "--area", "grid",
             "--json"},
            1,
            "",
            "kestrane-cli: @DATA@/distant_pair_1e250.xyz: atom 2 lies 1e+250 A from atom 1; "
            "the sphere averaging cannot measure a molecule this far apart\n"},
        HostileCase{"SphereAtoms1e308Apart",
                    {"sigma", "@DATA@/atom_at_1e308.xyz", "--average", "sphere"},
                    1,
                    "",
                    "kestrane-cli: @DATA@/atom_at_1e308.xyz: atom 2 lies 1e+308 A from atom 1; "
                    "the sphere averaging cannot measure a molecule this far apart\n"},
        HostileCase{"EscapeSequenceInAnOptionValue",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--gas-radius", "\x1b[2J"},
                    2,
                    "",
                    "kestrane-cli: --gas-radius: '\\x1b[2J' is not a valid floating point value\n"},
        HostileCase{"EscapeSequenceInAnUnknownOption",
                    {"sigma", "--average", "grid", "@TMP@/v.xyz", "--\x1b[2J"},
                    2,
                    "",
                    "The following argument was not expected: --\\x1b[2J\nRun with --help for "
                    "more information.\n"},
        HostileCase{
            "EscapeSequenceForASubcommand",
            {"\x1b[2J"},
            2,
            "",
            "kestrane-cli: '\\x1b[2J' is not a subcommand; use sigma, atoms, mobility or list\n"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.Name); });

// Standard output that cannot be written fails the run, whatever the command.
class UnwritableOutput : public testing::TestWithParam<std::vector<std::string>> {};

// The second argument sends the program's standard output to /dev/full, where writes fail for lack
// of space. Short output may wait in a buffer, so the failure can appear as late as the final
// flush; the program has to check that before it chooses its status.
TEST_P(UnwritableOutput, ExitsWithOneAndSaysWhy) {
    const CliRun run = RunCli(GetParam(), "/dev/full");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "kestrane-cli: cannot write standard output: No space left on device\n");
}

// Covers text and JSON, one file and several, and the help and version texts, which must notice a
// failed write too. There is no name generator here, so the tests are numbered from 0 in this
// order, and a row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Commands, UnwritableOutput,
                         testing::Values(std::vector<std::string>{"sigma", "--average", "grid",
                                                                  kCarbon, "--angles", "1"},
                                         std::vector<std::string>{"sigma", "--average", "grid",
                                                                  kCarbon, kCarbon, "--angles", "1",
                                                                  "--json"},
                                         std::vector<std::string>{"atoms", kCarbon},
                                         std::vector<std::string>{"atoms", kCarbon, "--json"},
                                         std::vector<std::string>{"mobility", "--sigma", "100"},
                                         std::vector<std::string>{"sigma", "--help"},
                                         std::vector<std::string>{"--version"}));

// The counterpart to the failure suites: two good files in one run, then a request for help, which
// computes nothing yet still counts as success.
TEST(ExitStatus, IsZeroWhenEveryFileSucceedsAndHelpIsNoError) {
    const CliRun run = RunCli({"sigma", "--average", "grid", CliData("one_carbon.xyz"),
                               CliData("one_carbon_records.xyz"), "--angles", "1"});
    EXPECT_EQ(run.Status, 0);
    // Two lines for each of the two files, with no line for the run as a whole.
    EXPECT_EQ(Lines(run.Out).size(), 4u);
    EXPECT_EQ(run.Err, "");

    const CliRun help = RunCli({"sigma", "--help"});
    EXPECT_EQ(help.Status, 0);
    // Help belongs on standard output. One known option is looked for instead of the whole text,
    // so rewording the help does not break the test.
    EXPECT_NE(help.Out.find("--gas-radius"), std::string::npos);
}

}  // namespace

namespace {

// Shows that the same unknown element is a warning with the default radii and a failure with a set
// of collision distances.
TEST(Warnings, AnAtomOfNoKnownElementKeepsTheFigureButIsNamed) {
    const CliRun run =
        RunCli({"sigma", "--average", "grid", CliData("uranyl.xyz"), "--angles", "1"});
    // A warning leaves the status at 0, so text on standard error does not by itself mean that a
    // file failed.
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(Lines(run.Out).size(), 2u);
    EXPECT_EQ(run.Err, "kestrane-cli: " + CliData("uranyl.xyz") +
                           ": warning: atom 1: 'U' is not an element this program knows; it has "
                           "radius 0\n");
    // A radius set of collision distances has nothing to give it: the file fails.
    const CliRun strict =
        RunCli({"sigma", "--average", "grid", CliData("uranyl.xyz"), "--radii", "mobcal-he"});
    // The status and the missing figure are checked here; the wording of the error is left open.
    EXPECT_EQ(strict.Status, 1);
    EXPECT_EQ(strict.Out, "");
}

// The input never ends, so the program must count what it reads: the size reported for a device
// such as /dev/zero says nothing about how much will come. Without a working limit this test would
// not finish normally.
TEST(SizeLimit, AnEndlessInputStopsAtTheLimitWithAMessage) {
    // The link supplies the .xyz extension, without which the name would be refused before
    // anything was read. The process number keeps test programs running at the same time from
    // sharing a link.
    const std::string link = (std::filesystem::temp_directory_path() /
                              ("kestrane_zero_" + std::to_string(::getpid()) + ".xyz"))
                                 .string();
    // Clears a link left by an interrupted run with the same process number, because
    // create_symlink throws if the name is taken. Removing a name that does not exist is no error.
    std::filesystem::remove(link);
    std::filesystem::create_symlink("/dev/zero", link);
    for (const char* command : {"sigma", "atoms"}) {
        // The option counts in MiB, so 1 allows 1048576 bytes, as the message below confirms.
        const CliRun run = RunCli({command, link, "--max-file-size", "1"});
        EXPECT_EQ(run.Status, 1) << command;
        EXPECT_EQ(run.Err, "kestrane-cli: " + link +
                               ": the file is larger than 1 MiB, the most this program reads\n")
            << command;
    }
    // Removes the link itself; the device it points to is untouched.
    std::filesystem::remove(link);
    // A limit of 0 is a mistake in the command line, not a file that is too large, so the status
    // is 2 although the file itself is good.
    EXPECT_EQ(RunCli({"atoms", CliData("one_carbon.xyz"), "--max-file-size", "0"}).Status, 2);
}

}  // namespace
