// kestrane-cli sigma: the results-log lines, the JSON objects, and the same figures on any number
// of threads.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "RunCli.h"
#include "model/AtomStyles.h"
#include "text/TextConversions.h"

namespace {

using kestrane::FormatFixed;

// The mean area of one disc centred on the origin in the frame of one atom (10 angstrom wide), by
// the grid's rules written out literally: sample points by repeated addition from -5, a point
// covered when u^2 + v^2 <= r^2 at extended precision, the area summed cell by cell, and the mean
// over identical orientations formed as sum / count.
double OneDiscMeanSigma(double vdwRadius, double gasRadius, int steps, int orientations) {
    const double frame = 10.0;
    const double step = frame / steps;
    // The product is formed in int, which is enough for the 1000 steps used here and overflows
    // above 46340. With 300 steps a cell is 100 / 90000, about 0.00111 square angstrom.
    const double cell = frame * frame / (steps * steps);
    // The radii are added and squared at extended precision and rounded to double once, after
    // squaring. Rounding the sum first could shift the square by a last bit and change which
    // points on the rim count as covered.
    const long double radius = static_cast<long double>(vdwRadius) + gasRadius;
    const double radiusSq = static_cast<double>(radius * radius);
    double sigma = 0.0;
    // Ten divided by 300 is not exact in binary, so each addition carries a small error along.
    // Computing -5 + i * step would be tidier but would put the points, and perhaps the last one
    // before the edge, slightly elsewhere.
    for (double u = -frame / 2; frame / 2 > u; u += step) {
        for (double v = -frame / 2; frame / 2 > v; v += step) {
            if (static_cast<long double>(u) * u + static_cast<long double>(v) * v <= radiusSq) {
                sigma += cell;
            }
        }
    }
    // Adding equal values and dividing again need not return the same double, so the mean is
    // formed the long way and not replaced by sigma.
    double sum = 0.0;
    for (int i = 0; i < orientations; ++i) sum += sigma;
    return sum / orientations;
}

// One set of options and the line it must give. Steps and GasRadius have to repeat what Options
// ask for, or the defaults of 300 and 1.2, because the expected figure is calculated from them and
// not taken from the run.
struct SummaryCase {
    const char* Name;
    std::vector<std::string> Options;
    const char* ExpectedStart;  // the summary line up to "Sigma = "
    int Steps;
    double GasRadius;
    int Orientations;  // measured: AngleSteps squared
};

// GoogleTest finds this overload through the type's namespace and prints the case's name instead
// of a dump of its bytes, so it must stay in the same namespace as SummaryCase.
void PrintTo(const SummaryCase& c, std::ostream* out) {
    *out << c.Name;
}

class SigmaSummary : public testing::TestWithParam<SummaryCase> {};

// A single atom looks the same from each direction, so one disc calculated once stands for all the
// orientations, and the expected figure needs no rotation code of its own.
TEST_P(SigmaSummary, PrintsPathAndSummaryOfOneCarbonAtom) {
    const SummaryCase& c = GetParam();
    const std::string file = CliData("one_carbon.xyz");
    std::vector<std::string> arguments = {"sigma", "--average", "grid", file};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const CliRun run = RunCli(arguments);

    // The radius comes from the program's own table, so a change there moves both sides and the
    // test keeps checking the scan alone.
    const double carbon = kestrane::StyleOf(6).VdwRadius;
    const std::string sigma =
        FormatFixed(OneDiscMeanSigma(carbon, c.GasRadius, c.Steps, c.Orientations), 3, '.');
    // The whole output is compared, so a stray line or a missing line end fails as well.
    EXPECT_EQ(run.Out, file + "\n" + c.ExpectedStart + sigma + "\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 0);
}

// Unless they are given, Alpha and Beta show the last angle of the scan, pi (n - 1) / n for n
// steps per angle. 100 orientations make 10 steps and 0.9 pi = 2.827, 16 make 4 and 0.75 pi =
// 2.356, 3 make 2 and 0.5 pi = 1.571, and 1 gives 0. Angles given in degrees are shown in radians:
// 90 as 1.571.
INSTANTIATE_TEST_SUITE_P(
    Options, SigmaSummary,
    testing::Values(SummaryCase{"Defaults",
                                {},
                                "Steps: 100,  rGas = 1.2,  Alpha = 2.827,  Beta = 2.827,  Sigma = ",
                                300,
                                1.2,
                                100},
                    SummaryCase{"OneOrientation",
                                {"--angles", "1"},
                                "Steps: 1,  rGas = 1.2,  Alpha = 0.000,  Beta = 0.000,  Sigma = ",
                                300,
                                1.2,
                                1},
                    // Three requested, AngleSteps 2: four measured, the request shown.
                    SummaryCase{"ThreeAnglesFewSteps",
                                {"--angles", "3", "--steps", "100"},
                                "Steps: 3,  rGas = 1.2,  Alpha = 1.571,  Beta = 1.571,  Sigma = ",
                                100,
                                1.2,
                                4},
                    SummaryCase{"SliderAngles",
                                {"--angles=1", "--alpha=90", "--beta=180"},
                                "Steps: 1,  rGas = 1.2,  Alpha = 1.571,  Beta = 3.142,  Sigma = ",
                                300,
                                1.2,
                                1},
                    SummaryCase{"NegativeGasRadiusAsNameValue",
                                {"--angles", "1", "--gas-radius=-0.5"},
                                "Steps: 1,  rGas = -0.5,  Alpha = 0.000,  Beta = 0.000,  Sigma = ",
                                300,
                                -0.5,
                                1},
                    SummaryCase{"ExponentGasRadiusFineGrid",
                                {"--angles", "1", "--gas-radius", "0.25e1", "--steps", "1000"},
                                "Steps: 1,  rGas = 2.5,  Alpha = 0.000,  Beta = 0.000,  Sigma = ",
                                1000,
                                2.5,
                                1},
                    // Whole numbers follow the system's rules: "$10" is hexadecimal 16.
                    SummaryCase{"HexadecimalAngles",
                                {"--angles", "$10", "--steps", "100"},
                                "Steps: 16,  rGas = 1.2,  Alpha = 2.356,  Beta = 2.356,  Sigma = ",
                                100,
                                1.2,
                                16}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.Name); });

// One file read with one --xyz-format value. Status also picks what the test compares: the figure
// for 0, the error text otherwise.
struct XyzFormatCase {
    const char* Name;
    const char* File;
    const char* Format;
    int Status;
    const char* Error;  // after "kestrane-cli: FILE: "; empty when the file succeeds
};

void PrintTo(const XyzFormatCase& c, std::ostream* out) {
    *out << c.Name;
}

class SigmaXyzFormat : public testing::TestWithParam<XyzFormatCase> {};

// Both files hold the same lone carbon in different layouts, so each successful reading must give
// the same figure. One angle and 100 steps keep the scans short.
TEST_P(SigmaXyzFormat, ReadsTheLayoutGivenOrDetected) {
    const XyzFormatCase& c = GetParam();
    const std::string file = CliData(c.File);
    const CliRun run = RunCli({"sigma", "--average", "grid", file, "--angles", "1", "--steps",
                               "100", "--xyz-format", c.Format});
    EXPECT_EQ(run.Status, c.Status);
    // The branch follows the expected status, not the one the run returned, so a run that fails
    // unexpectedly still has its output compared and shown.
    if (c.Status == 0) {
        const double carbon = kestrane::StyleOf(6).VdwRadius;
        EXPECT_EQ(run.Out, file +
                               "\nSteps: 1,  rGas = 1.2,  Alpha = 0.000,  Beta = 0.000,  Sigma = " +
                               FormatFixed(OneDiscMeanSigma(carbon, 1.2, 100, 1), 3, '.') + "\n");
        EXPECT_EQ(run.Err, "");
    } else {
        // A file that cannot be read leaves standard output empty; its path appears in the error
        // alone.
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "kestrane-cli: " + file + ": " + c.Error + "\n");
    }
}

// Success is checked for detection and for each layout named outright. The two failures name the
// wrong layout on purpose: a given layout is binding, and the program must not fall back on
// detection.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SigmaXyzFormat,
    testing::Values(XyzFormatCase{"AutoStandard", "one_carbon.xyz", "auto", 0, ""},
                    XyzFormatCase{"AutoRecords", "one_carbon_records.xyz", "auto", 0, ""},
                    XyzFormatCase{"Abalone", "one_carbon.xyz", "abalone", 0, ""},
                    XyzFormatCase{"Symbol", "one_carbon_records.xyz", "symbol", 0, ""},
                    XyzFormatCase{"Number", "one_carbon_records.xyz", "number", 0, ""},
                    // The count line read as a record: its title is no coordinate.
                    XyzFormatCase{"StandardReadAsRecords", "one_carbon.xyz", "symbol", 1,
                                  "'one' is not a valid floating point value"},
                    // A single record read as the standard layout: where its count should be.
                    XyzFormatCase{
                        "RecordsReadAsStandard", "one_carbon_records.xyz", "abalone", 1,
                        "frame 1, line 1: an atom record where an atom count is expected: the file "
                        "mixes layouts"}),
    [](const testing::TestParamInfo<XyzFormatCase>& info) { return std::string(info.param.Name); });

// The number after the label in a line such as "..., Sigma = 65.339" or "Ko = 10.06  - ...".
std::string FieldAfter(const std::string& line, const std::string& label) {
    const std::size_t start = line.find(label);
    // A missing label gives a text that equals no number, so the comparison fails and names the
    // label instead of throwing.
    if (start == std::string::npos) return "<no " + label + ">";
    const std::size_t from = start + label.size();
    // The field ends at the next space. When there is none, the length is huge and substr cuts it
    // at the end of the line, which is how the last field, Sigma, is read. From "Ko = 10.06  -
    // ..." the label "Ko = " gives 10.06.
    return line.substr(from, line.find(' ', from) - from);
}

// Runs the same options twice, once for text and once for JSON, and checks each printed figure
// against the JSON number rounded to the same decimals. The object carries the full double, so the
// rounding has to happen here.
TEST(SigmaJson, AgreesWithTheTextLinesAndReadsBackExactly) {
    const std::vector<std::string> options = {"sigma",       "--average",  "grid",
                                              Naphthalene(), "--angles",   "16",
                                              "--mobility",  "--pressure", "760"};
    const CliRun text = RunCli(options);
    std::vector<std::string> jsonOptions = options;
    jsonOptions.push_back("--json");
    const CliRun json = RunCli(jsonOptions);
    ASSERT_EQ(text.Status, 0) << text.Err;
    ASSERT_EQ(json.Status, 0) << json.Err;

    const std::vector<std::string> lines = Lines(text.Out);
    // The path, the summary and four lines that --mobility adds; Ko, D and K are read from the
    // last three of them.
    ASSERT_EQ(lines.size(), 6u);
    const std::vector<std::string> objects = Lines(json.Out);
    ASSERT_EQ(objects.size(), 1u);
    const nlohmann::json object = nlohmann::json::parse(objects[0]);

    EXPECT_EQ(object["file"], Naphthalene());
    EXPECT_EQ(object["atoms"], 18);
    EXPECT_EQ(object["grid_steps"], 300);
    EXPECT_EQ(object["orientations"], 16);
    EXPECT_EQ(object["summary"], lines[1]);
    EXPECT_GT(object["frame_width"].get<double>(), 0.0);

    const double meanSigma = object["mean_sigma"].get<double>();
    EXPECT_EQ(FormatFixed(meanSigma, 3, '.'), FieldAfter(lines[1], "Sigma = "));
    EXPECT_EQ(FormatFixed(object["k0"].get<double>(), 2, '.'), FieldAfter(lines[3], "Ko = "));
    EXPECT_EQ(FormatFixed(object["diffusion"].get<double>(), 2, '.'), FieldAfter(lines[4], "D = "));
    // The label "K = " cannot match the Ko line, where an o stands between the K and the space.
    EXPECT_EQ(FormatFixed(object["k"].get<double>(), 2, '.'), FieldAfter(lines[5], "K = "));
}

TEST(SigmaThreads, GiveTheSameFiguresOnOneTwoAndThreeThreads) {
    // Several files (spread over the threads) and one larger scan (its orientations spread).
    const std::vector<std::string> files = {Naphthalene(), CliData("one_carbon.xyz"),
                                            CliData("bad_coordinate.xyz"), Naphthalene()};
    std::vector<std::string> options = {"sigma"};
    options.insert(options.end(), files.begin(), files.end());
    // The files come first and the options after them; each run below then adds its own thread
    // count to a copy.
    options.insert(options.end(), {"--average", "grid", "--angles", "25", "--steps", "200",
                                   "--json", "--mobility"});

    std::vector<CliRun> runs;
    for (const char* threads : {"1", "2", "3"}) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"--threads", threads});
        runs.push_back(RunCli(arguments));
    }
    // Four files but three objects: the one with the bad coordinate reports on standard error and
    // leaves no line here.
    ASSERT_EQ(Lines(runs[0].Out).size(), 3u) << runs[0].Out;
    for (const CliRun& run : runs) {
        // Whole outputs are compared byte by byte, errors included, so neither the figures nor the
        // order of the messages may depend on which thread ends first.
        EXPECT_EQ(run.Out, runs[0].Out);
        EXPECT_EQ(run.Err, runs[0].Err);
        // The bad file makes the status 1 on each thread count, though the other three were
        // measured.
        EXPECT_EQ(run.Status, 1);
    }
    // Results come in the order the files were given.
    const std::vector<std::string> objects = Lines(runs[0].Out);
    // The failed third file is skipped, so the third object belongs to the fourth file.
    // Naphthalene is given twice and must be reported twice; the carbon between the two is what
    // makes a wrong order show.
    EXPECT_EQ(nlohmann::json::parse(objects[0])["file"], files[0]);
    EXPECT_EQ(nlohmann::json::parse(objects[1])["file"], files[1]);
    EXPECT_EQ(nlohmann::json::parse(objects[2])["file"], files[3]);

    // One file alone: its orientations go to the threads, the figures stay the same.
    const CliRun one = RunCli({"sigma", "--average", "grid", Naphthalene(), "--angles", "25",
                               "--json", "--threads", "1"});
    const CliRun two = RunCli({"sigma", "--average", "grid", Naphthalene(), "--angles", "25",
                               "--json", "--threads", "2"});
    EXPECT_EQ(one.Status, 0);
    EXPECT_EQ(two.Out, one.Out);
}

TEST(SigmaLog, WritesTheOrientationLogOfTheFullScan) {
    const std::string path = testing::TempDir() + "kestrane_cli_orientations.csv";
    // A log left behind by an earlier run could otherwise satisfy the checks below.
    std::remove(path.c_str());
    const CliRun run = RunCli(
        {"sigma", "--average", "grid", CliData("one_carbon.xyz"), "--angles", "4", "--log", path});
    ASSERT_EQ(run.Status, 0) << run.Err;

    // Read as binary so that the carriage returns stay as written.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::vector<std::string> lines = Lines(content.str());
    ASSERT_EQ(lines.size(), 5u) << content.str();  // the header and four rows, none of a view scan
    // The log's lines end in CR LF. Splitting at the line feed leaves the CR on each line.
    EXPECT_EQ(lines[0], "N,   alfa,   beta,   S,   Sigma\r");
    EXPECT_EQ(lines[1].substr(0, 2), "1,");
    EXPECT_EQ(lines[4].substr(0, 2), "4,");
    std::remove(path.c_str());
}

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string, so the
// caller's count of lines fails.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Makes a new, empty folder and returns its path, or an empty string on failure. mkdtemp writes
// the final name over the X's in place, so it needs the string's own buffer. Callers must stop on
// an empty result, as their paths would then begin at the root, and must remove the folder
// themselves.
std::string MakeTempFolder() {
    std::string pattern = testing::TempDir() + "kestrane_sigma_XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A reader of the log, or a second run sharing its path, sees the old log or the new one whole: the
// new log is written beside it and renamed into place, never written over it.
TEST(SigmaLog, ReplacesAnOldLogWholeAndLeavesNothingElse) {
    const std::string folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/orientations.csv";
    // The temporary stream closes at the end of this statement, so the old log is complete on disk
    // before the reader opens it.
    std::ofstream(path, std::ios::binary) << "an old log\n";
    std::ifstream old(path, std::ios::binary);  // a reader that opened the old log

    const CliRun run = RunCli(
        {"sigma", "--average", "grid", CliData("one_carbon.xyz"), "--angles", "4", "--log", path});
    ASSERT_EQ(run.Status, 0) << run.Err;

    // The reader fetches its content only now, after the run. Had the log been written over in
    // place, it would see the new rows; a rename leaves its open file as it was.
    std::ostringstream seenByTheReader;
    seenByTheReader << old.rdbuf();
    EXPECT_EQ(seenByTheReader.str(), "an old log\n");
    EXPECT_EQ(Lines(ReadFile(path)).size(), 5u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The file written beside the log must be gone too, so the folder is listed rather than looked
    // up by one name.
    EXPECT_EQ(names, std::vector<std::string>{"orientations.csv"});
    std::filesystem::remove_all(folder);
}

// A grid that cannot measure the molecule still gives its figure, with a warning.
struct CoarseCase {
    const char* Name;
    const char* File;
    std::vector<std::string> Options;
    // The bare message. The test puts the program's name, the file and "warning: " in front for
    // standard error and expects it as it stands in the JSON array.
    const char* Warning;  // empty: none
};

void PrintTo(const CoarseCase& c, std::ostream* out) {
    *out << c.Name;
}

class SigmaGridFit : public testing::TestWithParam<CoarseCase> {};

// A warning is not a failure: the status stays 0 and the figure is still printed, as text and as
// JSON.
TEST_P(SigmaGridFit, WarnsOnStandardErrorAndInTheJsonObject) {
    const CoarseCase& c = GetParam();
    const std::string file = CliData(c.File);
    std::vector<std::string> arguments = {"sigma", file};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const CliRun text = RunCli(arguments);
    arguments.push_back("--json");
    const CliRun json = RunCli(arguments);

    const std::string warning = *c.Warning ? std::string(c.Warning) : "";
    EXPECT_EQ(text.Status, 0);
    EXPECT_EQ(text.Err,
              warning.empty() ? "" : "kestrane-cli: " + file + ": warning: " + warning + "\n");
    EXPECT_EQ(Lines(text.Out).size(), 2u) << text.Out;

    EXPECT_EQ(json.Status, 0);
    // JSON output does not silence standard error; the warning appears in both places.
    EXPECT_EQ(json.Err, text.Err);
    ASSERT_EQ(Lines(json.Out).size(), 1u) << json.Out;
    const nlohmann::json object = nlohmann::json::parse(json.Out);
    EXPECT_TRUE(object["sigma"].is_number()) << json.Out;
    if (warning.empty()) {
        // Without a warning the key is left out altogether, not written as an empty array.
        EXPECT_FALSE(object.contains("warnings")) << json.Out;
    } else {
        EXPECT_EQ(object["warnings"], nlohmann::json::array({warning})) << json.Out;
    }
}

// The numbers in the messages follow from the options. A frame of 1e10 over the default 300 steps
// gives cells of 3.33e7, over 1000 steps 1e7. The disc of 5.8 is twice 2.9, the atom's radius of
// 1.7 plus the gas radius of 1.2. The exact area has no cells, so the same file brings no warning
// there.
INSTANTIATE_TEST_SUITE_P(
    Molecules, SigmaGridFit,
    testing::Values(
        CoarseCase{"OneAtom", "one_carbon.xyz", {"--average", "grid", "--angles", "4"}, ""},
        // A frame 1e10 A wide: a cell is 3.3e7 A, a disc 5.8 A across.
        CoarseCase{"TwoAtomsFarApart",
                   "far_apart.xyz",
                   {"--average", "grid", "--angles", "4"},
                   "the grid is too coarse for this molecule (a cell is 3.33e+07 A wide, the "
                   "smallest collision disc 5.8 A across); use --average sphere with the exact "
                   "area"},
        CoarseCase{
            "TwoAtomsFarApartOnTheSpheresGrid",
            "far_apart.xyz",
            {"--average", "sphere", "--area", "grid", "--directions", "16", "--steps", "1000"},
            "the grid is too coarse for this molecule (a cell is 1e+07 A wide, the "
            "smallest collision disc 5.8 A across); use --average sphere with the exact "
            "area"},
        CoarseCase{"TwoAtomsFarApartWithTheExactArea",
                   "far_apart.xyz",
                   {"--average", "sphere", "--directions", "16"},
                   ""},
        // Too far out to widen the frame: the grid never sees it.
        CoarseCase{"AnAtomAt1e308",
                   "atom_at_1e308.xyz",
                   {"--average", "grid", "--angles", "4"},
                   "1 atom lies too far out for the grid's frame and is not counted; check the "
                   "coordinates"}),
    [](const testing::TestParamInfo<CoarseCase>& info) { return std::string(info.param.Name); });

// JSON keeps the exact bytes of a name that is not UTF-8, which its "file" cannot hold.
TEST(SigmaJson, GivesTheBytesOfANameThatIsNotUtf8) {
    const std::string folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    // The byte ff occurs nowhere in valid UTF-8. The dot after it also ends the escape; a
    // hexadecimal digit in its place would be read as part of it.
    const std::string path = folder + "/bad\xff.xyz";
    // This needs a file system that takes arbitrary bytes in names. Where it does not, copy_file
    // throws and the test fails here.
    std::filesystem::copy_file(CliData("one_carbon.xyz"), path);
    std::string hex;
    // The byte must be unsigned: as a signed char ff would be -1, and the shift would give a
    // negative index. The high half comes first, so a slash, 2f, is written "2f".
    for (const unsigned char byte : path) {
        const char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    for (const char* command : {"sigma", "atoms"}) {
        SCOPED_TRACE(command);
        const CliRun run = RunCli({command, path, "--json"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const nlohmann::json object = nlohmann::json::parse(run.Out);
        EXPECT_EQ(object["file"], folder + "/bad\xef\xbf\xbd.xyz");  // U+FFFD in its place
        EXPECT_EQ(object["file_bytes"], hex);

        // An ordinary name must not carry the extra key, so its presence tells a reader that
        // "file" is not exact.
        const CliRun good = RunCli({command, CliData("one_carbon.xyz"), "--json"});
        EXPECT_FALSE(nlohmann::json::parse(good.Out).contains("file_bytes")) << good.Out;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// A crystal's waters are left out unless --keep-water is given: a gas-phase ion carries none.
TEST(Macromolecules, WatersAreLeftOutUnlessKept) {
    const std::string file =
        std::string(KESTRANE_SOURCE_DIR) + "/tests/data/mmcif/hetero-group-pdb.cif";  // 2 of 13 HOH
    // The file has 13 atoms. Leaving out the 2 waters gives 11, which is the default as well as
    // --no-water. The waters are among the 7 HETATM lines, so --no-hetero leaves 6 and not 4.
    const struct {
        std::vector<std::string> Options;
        int Atoms;
    } cases[] = {{{}, 11},
                 {{"--no-water"}, 11},
                 {{"--keep-water"}, 13},
                 {{"--no-hetero"}, 6}};  // 7 HETATM lines
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"sigma", "--average", "grid", file, "--json"};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        const CliRun run = RunCli(arguments);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(nlohmann::json::parse(run.Out)["atoms"], c.Atoms)
            << (c.Options.empty() ? "no option" : c.Options[0]);
    }
    // The two options contradict each other, so the run is refused with the status for bad options
    // instead of letting the later one win.
    const CliRun both = RunCli({"sigma", "--average", "grid", file, "--keep-water", "--no-water"});
    EXPECT_EQ(both.Status, 2);
    EXPECT_EQ(both.Err, "kestrane-cli: --keep-water and --no-water: give one of them\n");
}

}  // namespace
