// kestrane-cli sigma on files of several structures: one row per structure, the ensemble summary,
// frame selection, CSV that spreadsheets read, and one bad structure among good ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunCli.h"
#include "run/ResultFields.h"

namespace {

// Runs the sigma command on files of several structures and checks its rows, its ensemble summary
// and its error text in plain, JSON and CSV form. JsonLines and CsvRecords turn the output back
// into objects and fields. Expected figures come from a second run, such as one frame alone, or
// are worked out again from the printed rows, as the mean and the Boltzmann weights are. The
// summary comes after the structures, so tests find it as the last row. Exit status 1 goes with a
// file or structure that failed while the rest was still printed, and 2 with a command line that
// was refused.
const std::string kThreeSets = CliData("three-sets.mfj");
// The comma and the quotes make a CSV writer quote this field and double its quotes, so reading it
// back tests both rules.
const std::string kTitle = "methane, \"three\" sets";

// Each line must be a whole JSON object: parse throws on anything else, an empty line included,
// and the exception fails the test.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> objects;
    for (const std::string& line : Lines(text)) objects.push_back(nlohmann::json::parse(line));
    return objects;
}

// An RFC 4180 reader: quoted fields may hold commas, doubled quotes and line ends; records end at
// CRLF.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
    // Starting with one record of one empty field keeps back().back() valid from the first
    // character on. For "a,b" and CRLF the loop ends with {a, b} and a fresh {""}, and that empty
    // record is dropped before returning.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, or its first half would
            // close the field. Inside quotes, three ""three"" gives three "three".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                records.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                records.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // The 1 is the length of the new record: one empty field, ready for the next
            // character.
            records.emplace_back(1);
            ++i;
        } else {
            // A lone CR or LF outside quotes ends up here as data, so a wrong line end stays in
            // the field and spoils the comparisons made later.
            records.back().back() += c;
        }
    }
    // These are EXPECT checks because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_FALSE(quoted) << "a quoted field is not closed";
    EXPECT_EQ(records.back(), std::vector<std::string>(1)) << "the last record has no CRLF";
    records.pop_back();
    return records;
}

// The same sigma run twice, as CSV and as JSON.
struct CsvAndJson {
    CliRun Csv, Json;
};

// The two forms exclude each other on one command line, so this takes two runs. Comparing their
// figures exactly relies on equal arguments giving equal results, for the methods that sample
// trajectories too.
CsvAndJson RunAsCsvAndJson(const std::vector<std::string>& arguments) {
    std::vector<std::string> csvArguments = arguments, jsonArguments = arguments;
    csvArguments.insert(csvArguments.end(), {"--format", "csv"});
    jsonArguments.push_back("--json");
    return {RunCli(csvArguments), RunCli(jsonArguments)};
}

TEST(Ensembles, EachStructureGivesWhatItGivesAloneOnAnyThreadCount) {
    const CliRun all =
        RunCli({"sigma", "--average", "grid", kThreeSets, "--format", "json", "--threads", "2"});
    ASSERT_EQ(all.Status, 0) << all.Err;
    // The whole text is compared, so the thread count may change neither the order of the rows nor
    // a single digit.
    EXPECT_EQ(
        RunCli({"sigma", "--average", "grid", kThreeSets, "--format", "json", "--threads", "1"})
            .Out,
        all.Out);
    const std::vector<nlohmann::json> rows = JsonLines(all.Out);
    // Three structures and the ensemble summary: 3 + 1 = 4 lines.
    ASSERT_EQ(rows.size(), 4u);
    double sum = 0.0;
    for (int frame = 1; frame <= 3; ++frame) {
        const nlohmann::json& row = rows[frame - 1];
        EXPECT_EQ(row["frame"], frame);
        EXPECT_EQ(row["title"], kTitle);
        const CliRun alone = RunCli({"sigma", "--average", "grid", kThreeSets, "--json", "--frames",
                                     std::to_string(frame)});
        ASSERT_EQ(alone.Status, 0) << alone.Err;
        const nlohmann::json single = nlohmann::json::parse(alone.Out);
        EXPECT_FALSE(single.contains("frame")) << "one structure prints as one molecule always has";
        // No tolerance here: a structure's figure must not depend on which others were measured
        // beside it.
        EXPECT_EQ(row["sigma"].get<double>(), single["sigma"].get<double>()) << frame;
        sum += row["sigma"].get<double>();
    }
    const nlohmann::json& ensemble = rows[3]["ensemble"];
    EXPECT_EQ(ensemble["structures"], 3);
    // The mean gets a small tolerance, since adding in another order or dividing differently can
    // change the last bits.
    EXPECT_NEAR(ensemble["mean_sigma"].get<double>(), sum / 3, 1e-12);
    EXPECT_EQ(ensemble["min_frame"], 1);
    EXPECT_EQ(ensemble["max_frame"], 3);
    EXPECT_FALSE(ensemble.contains("boltzmann_sigma")) << "the sets have no energies";
}

TEST(Ensembles, TextNamesTheFileOnceThenEachStructureThenTheSummary) {
    const CliRun run = RunCli({"sigma", "--average", "grid", kThreeSets, "--mobility"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 1u + 3 * 5 + 1);
    EXPECT_EQ(lines[0], kThreeSets);
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(lines[1 + 5 * (frame - 1)],
                  "Structure " + std::to_string(frame) + " '" + kTitle + "'");
        // rfind with position 0 can match only at the start, so this asks whether the line begins
        // with the text.
        EXPECT_EQ(lines[2 + 5 * (frame - 1)].rfind("Steps: 100,", 0), 0u);
    }
    EXPECT_EQ(lines.back().rfind("Ensemble of 3 structures: mean Sigma = ", 0), 0u) << lines.back();
}

TEST(Ensembles, CsvIsReadBackFieldForField) {
    const CliRun run =
        RunCli({"sigma", "--average", "grid", kThreeSets, "--format", "csv", "--mobility"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::vector<std::string>> records = CsvRecords(run.Out);
    ASSERT_EQ(records.size(), 5u);
    const std::vector<std::string>& header = records[0];
    // Equal widths are settled first, because the places found in the header are then used as
    // indexes into every record.
    for (const std::vector<std::string>& record : records) ASSERT_EQ(record.size(), header.size());
    const auto column = [&](const std::string& name) {
        const auto found = std::find(header.begin(), header.end(), name);
        EXPECT_NE(found, header.end()) << name;
        return static_cast<std::size_t>(found - header.begin());
    };
    double sum = 0.0;
    for (int frame = 1; frame <= 3; ++frame) {
        const std::vector<std::string>& row = records[frame];
        EXPECT_EQ(row[column("kind")], "structure");
        EXPECT_EQ(row[column("file")], kThreeSets);
        EXPECT_EQ(row[column("frame")], std::to_string(frame));
        EXPECT_EQ(row[column("title")], kTitle);
        EXPECT_EQ(row[column("atoms")], "5");
        EXPECT_FALSE(row[column("k0")].empty());
        sum += std::stod(row[column("sigma")]);
    }
    const std::vector<std::string>& ensemble = records[4];
    EXPECT_EQ(ensemble[column("kind")], "ensemble");
    EXPECT_EQ(ensemble[column("structures")], "3");
    // The summary row has no column of its own for the mean: it stands in the same sigma column as
    // the structures' figures.
    EXPECT_NEAR(std::stod(ensemble[column("sigma")]), sum / 3, 1e-12);
}

// A row says what its figure is, as the JSON of the same run does: a TM row is not a PA row.
TEST(Ensembles, CsvRowsSayTheirMethodGasAndPaths) {
    const struct {
        std::vector<std::string> Options;
        const char* Method;
    } cases[] = {
        {{}, "pa"},
        {{"--method", "ehss", "--trajectories", "300"}, "ehss"},
        {{"--method", "tm", "--gas", "n2", "--trajectories", "64", "--temperature", "298"}, "tm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Method);
        std::vector<std::string> arguments = {"sigma", CliData("water-cation.mfj")};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        const auto [csv, json] = RunAsCsvAndJson(arguments);
        ASSERT_EQ(csv.Status, 0) << csv.Err;
        ASSERT_EQ(json.Status, 0) << json.Err;
        const std::vector<std::vector<std::string>> records = CsvRecords(csv.Out);
        // The file gives one structure, so there is a header and one row, with no ensemble row
        // after them.
        ASSERT_EQ(records.size(), 2u);
        const std::vector<std::string>& header = records[0];
        const std::vector<std::string>& row = records[1];
        ASSERT_EQ(row.size(), header.size());
        const auto field = [&](const std::string& name) {
            const auto found = std::find(header.begin(), header.end(), name);
            EXPECT_NE(found, header.end()) << name;
            // A missing column gives a text that no check expects. An empty string would let it
            // pass for a column that is there but has no value.
            return found == header.end() ? std::string("(no column)") : row[found - header.begin()];
        };
        // Appended: the columns scripts already read keep their places.
        EXPECT_EQ(header[20], "temperature");
        EXPECT_EQ(header[22], "read_to_end");
        const nlohmann::json object = nlohmann::json::parse(json.Out);
        EXPECT_EQ(field("method"), c.Method);
        EXPECT_EQ(std::stod(field("sigma")), object["sigma"].get<double>());
        // A pa row keeps these columns but leaves them empty. The comparisons after this block
        // read JSON keys that belong to the trajectory methods, so pa must not reach them.
        if (std::string(c.Method) == "pa") {
            for (const char* name :
                 {"gas", "potential", "gas_temperature", "paths", "failed_paths"})
                EXPECT_EQ(field(name), "") << name;
            continue;
        }
        EXPECT_EQ(field("gas"), object["gas"]);
        // value falls back to an empty string where the object has no potential key, which is how
        // the CSV shows a missing value.
        EXPECT_EQ(field("potential"), object.value("potential", ""));
        // The CSV already has a column called temperature, checked above at place 20, so the
        // JSON's temperature is found under gas_temperature. In the same way trajectories is
        // called paths here.
        EXPECT_EQ(std::stod(field("gas_temperature")), object["temperature"].get<double>());
        EXPECT_EQ(field("paths"), std::to_string(object["trajectories"].get<long long>()));
        EXPECT_GT(std::stoll(field("paths")), 0);
        EXPECT_EQ(field("failed_paths"),
                  std::to_string(object["failed_trajectories"].get<long long>()));
    }
}

// A row of the result table that names a CSV column the header lacks would never be printed, and
// one whose JSON key the object lacks where the result has it would be lost: the tm run with the
// mobility has every field but the ensemble's.
TEST(Ensembles, EveryResultFieldReachesItsColumnAndKey) {
    const std::vector<std::string> arguments = {
        "sigma",     CliData("water-cation.mfj"), "--method", "tm", "--trajectories", "64",
        "--mobility"};
    const auto [csv, json] = RunAsCsvAndJson(arguments);
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    ASSERT_EQ(json.Status, 0) << json.Err;
    const std::vector<std::string> header = CsvRecords(csv.Out).at(0);
    // ordered_json keeps the keys in the order they were printed. Plain json sorts them by name,
    // and the comparison of the order at the end would fail.
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(json.Out);
    std::vector<std::string> keys;
    // An empty Csv or Json name means that the field does not appear in that form, so each name is
    // checked only where there is one.
    for (const kestrane::ResultField& field : kestrane::ResultFields()) {
        if (!field.Csv.empty()) {
            EXPECT_NE(std::find(header.begin(), header.end(), field.Csv), header.end())
                << field.Csv;
        }
        // A structure alone in its file names no frame, and this one has no chains or warnings.
        const bool absentHere =
            field.AmongSeveral || field.Json == "chains" || field.Json == "warnings" ||
            field.Json == "mean_sigma" || field.Json == "orientations" ||
            field.Json == "requested_orientations" || field.Json == "frame_width" ||
            field.Json == "grid_steps" || field.Json == "area";
        // Keys are collected in the table's order. A new field that this tm run does not print has
        // to join the list of absent ones, or the final comparison fails.
        if (!field.Json.empty() && !absentHere) keys.emplace_back(field.Json);
    }
    std::vector<std::string> written;
    for (const auto& item : object.items()) written.push_back(item.key());
    // Comparing whole lists catches a key that is lost, one that the table does not know and one
    // printed out of order.
    EXPECT_EQ(written, keys);
}

// One value for --frames and the frames it must pick. They come in file order and without repeats:
// "3,1" gives 1 and 3, and "1-2,2" gives 1 and 2.
struct SelectionCase {
    const char* Frames;
    std::vector<int> Expected;  // the frames printed; one alone prints as a single molecule
};

TEST(Ensembles, FramesChooseTheStructures) {
    const SelectionCase cases[] = {
        {"all", {1, 2, 3}}, {"first", {1}},    {"last", {3}}, {"2-3", {2, 3}},
        {"3,1", {1, 3}},    {"1-2,2", {1, 2}}, {"2", {2}},
    };
    for (const SelectionCase& c : cases) {
        const CliRun run =
            RunCli({"sigma", "--average", "grid", kThreeSets, "--json", "--frames", c.Frames});
        ASSERT_EQ(run.Status, 0) << c.Frames << ": " << run.Err;
        const std::vector<nlohmann::json> rows = JsonLines(run.Out);
        if (c.Expected.size() == 1) {
            ASSERT_EQ(rows.size(), 1u) << c.Frames;
            // A word must print byte for byte what the frame's number prints: "last" is compared
            // with a run of --frames 3, and "first" with one of --frames 1.
            const CliRun alone = RunCli({"sigma", "--average", "grid", kThreeSets, "--json",
                                         "--frames", std::to_string(c.Expected[0])});
            EXPECT_EQ(run.Out, alone.Out) << c.Frames;
            continue;
        }
        // The extra row is the summary, which appears as soon as two structures are chosen.
        ASSERT_EQ(rows.size(), c.Expected.size() + 1) << c.Frames;
        for (std::size_t i = 0; i < c.Expected.size(); ++i)
            EXPECT_EQ(rows[i]["frame"], c.Expected[i]) << c.Frames;
        EXPECT_EQ(rows.back()["ensemble"]["structures"], c.Expected.size()) << c.Frames;
    }
}

TEST(Ensembles, FramesBeyondTheFileAreThatFilesError) {
    const CliRun run =
        RunCli({"sigma", "--average", "grid", kThreeSets, Naphthalene(), "--frames", "2,7"});
    EXPECT_EQ(run.Status, 1);
    // Each file gets one line, in the order of the command line. The second file has no frame 2
    // either, but its message names only 7.
    EXPECT_EQ(run.Err, "kestrane-cli: " + kThreeSets +
                           ": frame 7 is out of range: the file has 3 structures\n"
                           "kestrane-cli: " +
                           Naphthalene() + ": frame 7 is out of range: the file has 1 structure\n");
    // What is in range is still measured.
    EXPECT_NE(run.Out.find("Steps: 100"), std::string::npos);
}

TEST(Ensembles, MalformedFramesAndFormatsAreCommandLineErrors) {
    // The message quotes the piece at fault, not always the whole value: "1,,2" is split at its
    // commas, and the empty piece in the middle is what gets reported.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frames", "0"}, "--frames: '0' is not a frame number: frames count from 1"},
        {{"--frames", "3-1"}, "--frames: '3-1' is not a range: it ends before it starts"},
        {{"--frames", "1,,2"}, "--frames: '' is not a frame number or a range such as 1-10"},
        {{"--frames", "two"}, "--frames: 'two' is not a frame number or a range such as 1-10"},
        {{"--frames", "1-"}, "--frames: '1-' is not a frame number or a range such as 1-10"},
        {{"--json", "--format", "csv"}, "--json and --format csv: give one of them"},
        {{"--boltzmann-temperature", "0"},
         "--boltzmann-temperature: 0 is outside the range above 0 to 1000000 K"},
    };
    for (const auto& [options, message] : cases) {
        std::vector<std::string> arguments = {"sigma", "--average", "grid", kThreeSets};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.Status, 2) << message;
        // The file itself can be measured, so empty output shows that the options are refused
        // before any result is printed.
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "kestrane-cli: " + message + "\n");
    }
}

TEST(Ensembles, OneBadStructureNeverStopsTheOthers) {
    // The third set holds a sulfur atom, which a radius file of C and H lacks.
    const std::string radii = CliData("radii_ch.txt");
    const CliRun run =
        RunCli({"sigma", "--average", "grid", kThreeSets, "--radii", radii, "--format", "json"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "kestrane-cli: " + kThreeSets + ": frame 3: atom 2 (S): the radius set " +
                           radii + " has no radius for S\n");
    const std::vector<nlohmann::json> rows = JsonLines(run.Out);
    // Frames 1 and 2 and the summary make three lines. The failed frame gets no row, and the
    // summary counts only the two that were measured.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["frame"], 1);
    EXPECT_EQ(rows[1]["frame"], 2);
    EXPECT_EQ(rows[2]["ensemble"]["structures"], 2);
}

}  // namespace

namespace {

// Three conformers of methane with energies: on the comment line as a bare number in hartree, and
// as "Energy:" in kcal/mol.
TEST(Ensembles, BoltzmannWeightsFollowTheEnergiesInEitherUnit) {
    const CliRun hartree =
        RunCli({"sigma", "--average", "grid", CliData("conformers.xyz"), "--json"});
    ASSERT_EQ(hartree.Status, 0) << hartree.Err;
    const std::vector<nlohmann::json> rows = JsonLines(hartree.Out);
    ASSERT_EQ(rows.size(), 4u);
    const double energies[] = {-40.5183, -40.5171, -40.5190};
    // Boltzmann's constant in hartree per kelvin times 298.15 K gives about 9.44e-4 hartree, the
    // same unit as the energies above.
    const double kT = 3.1668115634556e-6 * 298.15;
    double total = 0.0, weighted = 0.0, weights[3];
    // Energies are taken relative to the third, the lowest, so its factor is exactly 1. Without
    // that shift exp(40.5 / 9.44e-4) would overflow. The first lies 0.0007 higher, which gives
    // exp(-0.741) = 0.4765; the second gives 0.1337. Their total is 1.6102, so the weights are
    // about 0.296, 0.083 and 0.621.
    for (int i = 0; i < 3; ++i) total += weights[i] = std::exp(-(energies[i] - energies[2]) / kT);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]["energy"].get<double>(), energies[i]);
        EXPECT_NEAR(rows[i]["weight"].get<double>(), weights[i] / total, 1e-12) << i;
        weighted += weights[i] / total * rows[i]["sigma"].get<double>();
    }
    const nlohmann::json& ensemble = rows[3]["ensemble"];
    EXPECT_EQ(ensemble["lowest_energy_frame"], 3);
    EXPECT_EQ(ensemble["lowest_energy_sigma"], rows[2]["sigma"]);
    EXPECT_EQ(ensemble["boltzmann_temperature"], 298.15);
    EXPECT_NEAR(ensemble["boltzmann_sigma"].get<double>(), weighted, 1e-10);

    const CliRun kcal = RunCli({"sigma", "--average", "grid", CliData("conformers-kcal.xyz"),
                                "--json", "--energy-unit", "kcal/mol"});
    ASSERT_EQ(kcal.Status, 0) << kcal.Err;
    const std::vector<nlohmann::json> kcalRows = JsonLines(kcal.Out);
    ASSERT_EQ(kcalRows.size(), 4u);
    EXPECT_EQ(kcalRows[0]["title"], "conformer 1  Energy: -25425.617120");
    for (int i = 0; i < 3; ++i) {
        // Converting from kcal/mol rounds, so the energies are only close here, while those given
        // in hartree matched exactly. An error of 1e-9 hartree moves the exponent by about 1e-9 /
        // 9.44e-4 = 1e-6, which is why the weights get that tolerance.
        EXPECT_NEAR(kcalRows[i]["energy"].get<double>(), energies[i], 1e-9) << i;
        EXPECT_NEAR(kcalRows[i]["weight"].get<double>(), rows[i]["weight"].get<double>(), 1e-6);
    }
    // A hotter ensemble weighs its conformers more evenly.
    const CliRun hot = RunCli({"sigma", "--average", "grid", CliData("conformers.xyz"), "--json",
                               "--boltzmann-temperature", "2000"});
    const std::vector<nlohmann::json> hotRows = JsonLines(hot.Out);
    ASSERT_EQ(hotRows.size(), 4u);
    // Frame 2 has the highest energy, so it gains most from heat: at 2000 K its weight rises from
    // about 0.083 to 0.281.
    EXPECT_GT(hotRows[1]["weight"].get<double>(), rows[1]["weight"].get<double>());
    EXPECT_EQ(hotRows[3]["ensemble"]["boltzmann_temperature"], 2000.0);
}

TEST(Ensembles, AGaussianOutputGivesItsLastTableUnlessFramesAreChosen) {
    const std::string path =
        std::string(KESTRANE_CLI_DATA) + "/../../data/real/" + "g09-dvb_gopt.out";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not there";
    const CliRun last = RunCli({"sigma", "--average", "grid", path, "--json"});
    ASSERT_EQ(last.Status, 0) << last.Err;
    const CliRun all = RunCli({"sigma", "--average", "grid", path, "--json", "--frames", "all"});
    ASSERT_EQ(all.Status, 0) << all.Err;
    const std::vector<nlohmann::json> rows = JsonLines(all.Out);
    // More than two rows means at least two structures besides the summary; with only one table,
    // the default and "all" could not be told apart.
    ASSERT_GT(rows.size(), 2u) << "an optimisation has several orientation tables";
    // The last row is the summary, so the last structure is the one before it.
    EXPECT_EQ(rows[rows.size() - 2]["sigma"], nlohmann::json::parse(last.Out)["sigma"]);
    EXPECT_EQ(RunCli({"sigma", "--average", "grid", path, "--json", "--frames", "last"}).Out,
              last.Out);
}

}  // namespace

namespace {

TEST(Ensembles, TextGivesEachStructuresEnergyAndWeightAndNoTitleThatOnlyRepeatsIt) {
    const CliRun bare =
        RunCli({"sigma", "--average", "grid", CliData("conformers.xyz"), "--angles", "4"});
    ASSERT_EQ(bare.Status, 0) << bare.Err;
    EXPECT_EQ(Lines(bare.Out)[1], "Structure 1,  E = -40.51830000 Eh,  weight = 0.295911");
    const CliRun titled = RunCli({"sigma", "--average", "grid", CliData("conformers-kcal.xyz"),
                                  "--angles", "4", "--energy-unit", "kcal/mol"});
    ASSERT_EQ(titled.Status, 0) << titled.Err;
    // Only the start of the line is compared, and it stops one digit short of the full weight,
    // because the converted energy may change the last digit.
    EXPECT_EQ(Lines(titled.Out)[1].rfind("Structure 1 'conformer 1  Energy: -25425.617120',  "
                                         "E = -40.51830000 Eh,  weight = 0.29591",
                                         0),
              0u)
        << Lines(titled.Out)[1];
}

}  // namespace

namespace {

// A summary over some of a file's structures says so in every format, names no lowest-energy
// structure when the lowest energy is among those left out, and two structures of which one failed
// make no ensemble at all.
TEST(Ensembles, APartialEnsembleSaysWhatItLeavesOut) {
    const std::string radii = CliData("radii_ch.txt");
    const struct {
        const char* File;
        // Counts structures that were read but not measured. When reading itself stops early this
        // stays 0 and ReadToEnd turns false, so either of the two can make an ensemble partial.
        int LeftOut;
        bool ReadToEnd;
        // The cut file still names a lowest energy, taken from the structures it could read. The
        // sulfur file names none, because the lowest energy it read belongs to the structure that
        // failed.
        bool NamesLowestEnergy;
        const char* PartialLine;
    } cases[] = {
        // Frame 2, the lowest in energy, holds sulfur, which the radius file lacks.
        {"conformers-sulfur-lowest.xyz", 1, true, false,
         "Partial ensemble: 1 structure could not be measured and is left out of this summary\n"},
        // Frame 3 cannot be read.
        {"conformers-cut.xyz", 0, false, true,
         "Partial ensemble: the file was not read to its end; what follows is left out of this "
         "summary\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string path = CliData(c.File);
        const CliRun text = RunCli({"sigma", "--average", "grid", path, "--radii", radii});
        EXPECT_EQ(text.Status, 1);
        EXPECT_NE(text.Out.find(c.PartialLine), std::string::npos) << text.Out;
        EXPECT_EQ(text.Out.find("Lowest energy") != std::string::npos, c.NamesLowestEnergy)
            << text.Out;
        // Only the first digits of the figure after the temperature are matched, so small
        // numerical changes do not fail the test.
        EXPECT_NE(text.Out.find(" K = 27."), std::string::npos) << text.Out;
        EXPECT_NE(text.Out.find("(of the structures measured)\n"), std::string::npos) << text.Out;

        const CliRun json =
            RunCli({"sigma", "--average", "grid", path, "--radii", radii, "--json"});
        // The value is copied on purpose: the rows are a temporary that is gone after this
        // statement, and a reference into them would dangle.
        const nlohmann::json ensemble = JsonLines(json.Out).back()["ensemble"];
        EXPECT_EQ(ensemble["partial"], true);
        EXPECT_EQ(ensemble["left_out"], c.LeftOut);
        EXPECT_EQ(ensemble["read_to_end"], c.ReadToEnd);
        EXPECT_EQ(ensemble.contains("lowest_energy_frame"), c.NamesLowestEnergy);

        const CliRun csv =
            RunCli({"sigma", "--average", "grid", path, "--radii", radii, "--format", "csv"});
        const std::vector<std::vector<std::string>> records = CsvRecords(csv.Out);
        // With at least two records the last one cannot be the header itself.
        ASSERT_GE(records.size(), 2u);
        const std::vector<std::string>& header = records.front();
        const std::vector<std::string>& last = records.back();
        ASSERT_EQ(header.size(), last.size());
        const auto field = [&](const std::string& name) {
            const auto at = std::find(header.begin(), header.end(), name);
            return at == header.end() ? std::string("(no column)") : last[at - header.begin()];
        };
        EXPECT_EQ(field("kind"), "ensemble");
        EXPECT_EQ(field("left_out"), std::to_string(c.LeftOut));
        EXPECT_EQ(field("read_to_end"), c.ReadToEnd ? "true" : "false");
        // The CSV keeps the column and leaves it empty where the JSON drops the key altogether.
        EXPECT_EQ(field("lowest_energy_frame").empty(), !c.NamesLowestEnergy);
    }

    // A complete ensemble says it is one.
    const CliRun whole =
        RunCli({"sigma", "--average", "grid", CliData("conformers.xyz"), "--json"});
    const nlohmann::json ensemble = JsonLines(whole.Out).back()["ensemble"];
    EXPECT_EQ(ensemble["partial"], false);
    EXPECT_EQ(ensemble["left_out"], 0);

    const CliRun one =
        RunCli({"sigma", "--average", "grid", CliData("two-one-sulfur.xyz"), "--radii", radii});
    EXPECT_EQ(one.Status, 1);
    EXPECT_EQ(one.Out.find("Ensemble of"), std::string::npos) << one.Out;
    // The structure that is left keeps its numbered heading, because the file held two. A frame
    // picked alone with --frames prints without one.
    EXPECT_NE(one.Out.find("Structure 1"), std::string::npos) << one.Out;
}

}  // namespace

namespace {

// Titles hold whatever bytes their files held: the CSV stays UTF-8 without control characters,
// and a spreadsheet takes no title for a formula.
TEST(Ensembles, CsvTitlesAreCleanUtf8AndNeverFormulas) {
    const CliRun run =
        RunCli({"sigma", "--average", "grid", CliData("hostile-titles.xyz"), "--format", "csv"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (std::size_t i = 0; i < run.Out.size(); ++i) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20. The
        // cast keeps the bytes of UTF-8 letters from being taken for controls.
        const auto byte = static_cast<unsigned char>(run.Out[i]);
        // CR and LF pass only as a pair, the end of a record; either one alone is reported as a
        // control.
        if (byte == '\r' && i + 1 < run.Out.size() && run.Out[i + 1] == '\n') {
            ++i;
            continue;
        }
        ASSERT_FALSE(byte < 0x20 || byte == 0x7F) << "byte " << i << " is a control";
    }
    const std::vector<std::vector<std::string>> records = CsvRecords(run.Out);
    ASSERT_EQ(records.size(), 4u);  // header, two structures, the ensemble
    // Field 3 is the title. The escape byte must come out as the four visible characters \x1b, and
    // ef bf bd is U+FFFD, the character that replaces bytes which are not valid UTF-8.
    EXPECT_EQ(records[1][3], "\\x1b[2J caf\xef\xbf\xbd");
    // The apostrophe in front makes a spreadsheet take the cell as text, so =1+2 is shown and not
    // worked out.
    EXPECT_EQ(records[2][3], "'=1+2");
}

}  // namespace
