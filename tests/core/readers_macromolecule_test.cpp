// PDB and mmCIF files as sequences of models: real entries, the filters, alternative locations,
// gzip and the errors of broken inputs.
//
// The expected figures come from the files' text, not from the reader: atom counts are the
// ATOM/HETATM lines of each model (grep -c, and awk counting per MODEL), water counts the lines
// whose residue name (columns 18-20, or label_comp_id) is HOH, hetero counts the HETATM lines,
// hydrogens the lines whose element column is H; coordinates are the first and last such line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "TestData.h"
#include "readers/MacromoleculeGzip.h"
#include "readers/MacromoleculeReader.h"
#include "readers/NextToken.h"
#include "readers_support.h"

namespace kestrane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using namespace std::string_literals;

enum class Source { Project, Shared };

std::string FullPath(Source source, const char* path) {
    return source == Source::Project ? test::TestDataPath(path) : test::SharedDataPath(path);
}

std::vector<Structure> ReadModels(std::string_view content, GeometryFormat format,
                                  const MacromoleculeFilter& filter = {}) {
    return ReadMacromoleculeModels(content, "", format, filter);
}

// One ATOM or HETATM line in the fixed columns of the PDB format; name as the file writes its four
// columns (" CA ").
std::string AtomLine(const char* record, int serial, const char* name, char altloc,
                     const char* residue, int residueNumber, double x, double y, double z,
                     const char* element) {
    char line[100];
    std::snprintf(line, sizeof line,
                  "%-6s%5d %-4s%c%3s A%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n", record,
                  serial, name, altloc, residue, residueNumber, x, y, z, element);
    return line;
}

std::map<int, int> Composition(const FileAtoms& atoms) {
    std::map<int, int> composition;
    for (const AtomRecord& atom : atoms.Atoms) ++composition[atom.AtomicNumber];
    return composition;
}

// gzip framing over zlib's deflate, as gzip(1) writes it.
std::string Gzip(std::string_view text) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// ---- real entries --------------------------------------------------------------------------

struct RealEntry {
    Source source;
    const char* path;
    GeometryFormat format;
    std::vector<std::size_t> atomCounts;  // per model
    std::size_t checkedModel;             // from 1
    AtomRecord first, last;               // of the checked model
    const char* title;                    // of the checked model
};

void PrintTo(const RealEntry& entry, std::ostream* out) {
    *out << entry.path;
}

std::vector<std::size_t> Counts(std::size_t models, std::size_t atoms) {
    return std::vector<std::size_t>(models, atoms);
}

class RealEntries : public ::testing::TestWithParam<RealEntry> {};

TEST_P(RealEntries, EveryModelInFileOrder) {
    const RealEntry& entry = GetParam();
    if (entry.source == Source::Shared) KESTRANE_REQUIRE_SHARED_DATA(entry.path);
    const std::string content = test::ReadBytes(FullPath(entry.source, entry.path));
    const std::vector<Structure> models = ReadModels(content, entry.format);
    ASSERT_EQ(models.size(), entry.atomCounts.size());
    for (std::size_t k = 0; k < models.size(); ++k) {
        EXPECT_EQ(models[k].Frame, static_cast<int>(k + 1));
        EXPECT_EQ(models[k].Failure, "");
        EXPECT_EQ(models[k].Atoms.Atoms.size(), entry.atomCounts[k]) << "model " << k + 1;
    }
    const Structure& checked = models[entry.checkedModel - 1];
    EXPECT_EQ(checked.Title, entry.title);
    EXPECT_EQ(checked.Atoms.Atoms.front(), entry.first);
    EXPECT_EQ(checked.Atoms.Atoms.back(), entry.last);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealEntries,
    ::testing::Values(
        // 10 MODELs of 757 lines; model 10 from its MODEL record to its ENDMDL.
        RealEntry{Source::Shared,
                  "pdb/2hkb.pdb",
                  GeometryFormat::Pdb,
                  Counts(10, 757),
                  10,
                  {8, 8.034, -9.471, 0.494},
                  {1, 5.829, 0.546, 1.269},
                  "2HKB model 10"},
        RealEntry{Source::Shared,
                  "pdb/1ubq.pdb",
                  GeometryFormat::Pdb,
                  {660},
                  1,
                  {7, 27.340, 24.430, 2.614},
                  {8, 37.667, 43.421, 17.000},
                  "1UBQ model 1"},
        RealEntry{Source::Shared,
                  "pdb/4hhb.pdb",
                  GeometryFormat::Pdb,
                  {4779},
                  1,
                  {7, 6.204, 16.869, 4.854},
                  {8, -1.263, -2.837, -21.251},
                  "4HHB model 1"},
        // The same entry in mmCIF: the same atoms.
        RealEntry{Source::Shared,
                  "cif/4hhb.cif",
                  GeometryFormat::Mmcif,
                  {4779},
                  1,
                  {7, 6.204, 16.869, 4.854},
                  {8, -1.263, -2.837, -21.251},
                  "4HHB model 1"},
        // 20 models of 1402 rows (pdbx_PDB_model_num 1..20).
        RealEntry{Source::Shared,
                  "cif/1j8k.cif",
                  GeometryFormat::Mmcif,
                  Counts(20, 1402),
                  20,
                  {7, -0.566, 14.887, 6.836},
                  {1, 9.110, -20.914, -18.216},
                  "1J8K model 20"},
        // 3816 rows, 12 of them the B location of an atom whose A location comes just before.
        RealEntry{Source::Shared,
                  "cif/1ake.cif.gz",
                  GeometryFormat::Mmcif,
                  {3804},
                  1,
                  {7, 26.981, 53.977, 40.085},
                  {8, 34.364, -6.362, 12.342},
                  "1AKE model 1"},
        RealEntry{Source::Project,
                  "real/odd-start.pdb",
                  GeometryFormat::Pdb,
                  {20},
                  1,
                  {6, 0.867, 53.138, 165.015},
                  {6, -4.186, 51.104, 163.241},
                  "model 1"},
        // Two models, each closed by ENDMDL and the first also by END.
        RealEntry{Source::Project,
                  "real/end-endmdl.pdb",
                  GeometryFormat::Pdb,
                  {4, 7},
                  2,
                  {0, 4, 5, 6},
                  {0, 4, 5, 6},
                  "model 1"}));

TEST(RealEntriesInPieces, EveryAtomOfAResidueWrittenInPiecesIsKept) {
    // Every atom of model.pdb is in residue 1 of chain X, under 20 residue names in turn: the
    // atoms come residue by residue, so not in file order, but all of them. Sums by awk over the
    // lines of model 2.
    KESTRANE_REQUIRE_SHARED_DATA("pdb/model.pdb");
    const std::vector<Structure> models =
        ReadModels(test::ReadBytes(test::SharedDataPath("pdb/model.pdb")), GeometryFormat::Pdb);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[1].Title, "model 2");
    ASSERT_EQ(models[1].Atoms.Atoms.size(), 2223u);
    EXPECT_EQ(models[1].Atoms.Atoms.front(), (AtomRecord{7, 38.189, -9.860, 64.203}));
    double x = 0, y = 0, z = 0;
    for (const AtomRecord& atom : models[1].Atoms.Atoms) {
        x += atom.X;
        y += atom.Y;
        z += atom.Z;
    }
    EXPECT_NEAR(x, 58210.797, 1e-6);
    EXPECT_NEAR(y, 21232.004, 1e-6);
    EXPECT_NEAR(z, 129708.126, 1e-6);
}

TEST(RealEntriesInPieces, NamesFromColumn13InStandardResiduesAreNotMetals) {
    // model.pdb has no element column and writes its atom names from column 13 ("CA  "), which
    // the format reserves for two-letter elements: calcium, cadmium, neon. In its 20 standard
    // amino acids the first letter of each name is the element; counts by awk over model 1's
    // names: C 1436, N 376, O 396, S 15.
    KESTRANE_REQUIRE_SHARED_DATA("pdb/model.pdb");
    const std::vector<Structure> models =
        ReadModels(test::ReadBytes(test::SharedDataPath("pdb/model.pdb")), GeometryFormat::Pdb);
    ASSERT_FALSE(models.empty());
    EXPECT_TRUE(models[0].Atoms.UnknownAtoms.empty());
    std::map<int, int> counts;
    for (const AtomRecord& atom : models[0].Atoms.Atoms) ++counts[atom.AtomicNumber];
    EXPECT_EQ(counts, (std::map<int, int>{{6, 1436}, {7, 376}, {8, 396}, {16, 15}}));
}

// ---- filters -------------------------------------------------------------------------------

struct FilterCase {
    Source source;
    const char* path;
    GeometryFormat format;
    MacromoleculeFilter filter;
    std::size_t atoms;  // of model 1
};

void PrintTo(const FilterCase& filterCase, std::ostream* out) {
    *out << filterCase.path << (filterCase.filter.NoHydrogens ? " no-H" : "")
         << (filterCase.filter.NoWater ? " no-water" : "")
         << (filterCase.filter.NoHetero ? " no-hetero" : "");
}

class Filters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filters, KeepTheAtomsTheFileTextCounts) {
    const FilterCase& c = GetParam();
    if (c.source == Source::Shared) KESTRANE_REQUIRE_SHARED_DATA(c.path);
    const std::vector<Structure> models =
        ReadModels(test::ReadBytes(FullPath(c.source, c.path)), c.format, c.filter);
    ASSERT_FALSE(models.empty());
    EXPECT_EQ(models[0].Failure, "");
    EXPECT_EQ(models[0].Atoms.Atoms.size(), c.atoms);
    if (c.filter.NoHydrogens) {
        for (const AtomRecord& atom : models[0].Atoms.Atoms) EXPECT_NE(atom.AtomicNumber, 1);
    }
}

constexpr MacromoleculeFilter NoWater{false, true, false, {}};
constexpr MacromoleculeFilter NoHetero{false, false, true, {}};
constexpr MacromoleculeFilter NoHydrogens{true, false, false, {}};

INSTANTIATE_TEST_SUITE_P(
    Files, Filters,
    ::testing::Values(
        // 660 lines, 58 of them HOH (every HETATM of 1UBQ is a water).
        FilterCase{Source::Shared, "pdb/1ubq.pdb", GeometryFormat::Pdb, NoWater, 602},
        FilterCase{Source::Shared, "pdb/1ubq.pdb", GeometryFormat::Pdb, NoHetero, 602},
        // 4779 lines: 221 HOH, 395 HETATM (haem groups and waters).
        FilterCase{Source::Shared, "pdb/4hhb.pdb", GeometryFormat::Pdb, NoWater, 4558},
        FilterCase{Source::Shared, "pdb/4hhb.pdb", GeometryFormat::Pdb, NoHetero, 4384},
        FilterCase{Source::Shared, "cif/4hhb.cif", GeometryFormat::Mmcif, NoWater, 4558},
        FilterCase{Source::Shared, "cif/4hhb.cif", GeometryFormat::Mmcif, NoHetero, 4384},
        // 757 lines per model, 271 with element H.
        FilterCase{Source::Shared, "pdb/2hkb.pdb", GeometryFormat::Pdb, NoHydrogens, 486},
        // 1402 rows per model, 682 with type_symbol H.
        FilterCase{Source::Shared, "cif/1j8k.cif", GeometryFormat::Mmcif, NoHydrogens, 720},
        // 3816 rows, 12 of them second locations: 5 of ARG 167 and 7 of the HETATM ligand AP5.
        // 499 HETATM rows (7 of them second locations), 378 HOH.
        FilterCase{Source::Shared, "cif/1ake.cif.gz", GeometryFormat::Mmcif, NoWater, 3426},
        FilterCase{Source::Shared, "cif/1ake.cif.gz", GeometryFormat::Mmcif, NoHetero, 3312},
        // 13 rows: GLY, ALA and DA (6 ATOM) and MSE, ZN, LIG and two HOH (7 HETATM). Without the
        // group_PDB column the residue names tell the same.
        FilterCase{Source::Project, "mmcif/hetero-group-pdb.cif", GeometryFormat::Mmcif, NoHetero,
                   6},
        FilterCase{Source::Project, "mmcif/hetero-no-group-pdb.cif", GeometryFormat::Mmcif,
                   NoHetero, 6},
        FilterCase{Source::Project, "mmcif/hetero-no-group-pdb.cif", GeometryFormat::Mmcif, NoWater,
                   11}));

// The column that says ATOM or HETATM left out of an mmCIF file, its rows otherwise as they were.
std::string WithoutGroupPdb(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = std::string_view(text).substr(start, end + 1 - start);
        start = end + 1;
        if (line.starts_with("_atom_site.group_PDB")) continue;
        if (line.starts_with("ATOM ") || line.starts_with("HETATM ")) {
            line.remove_prefix(line.find(' '));
            line.remove_prefix(line.find_first_not_of(' '));
        }
        out += line;
    }
    return out;
}

struct GroupPdbCase {
    Source source;
    const char* path;
};

void PrintTo(const GroupPdbCase& c, std::ostream* out) {
    *out << c.path;
}

class WithoutGroupPdbColumn : public ::testing::TestWithParam<GroupPdbCase> {};

TEST_P(WithoutGroupPdbColumn, EveryFilterKeepsTheSameAtoms) {
    const GroupPdbCase& c = GetParam();
    if (c.source == Source::Shared) KESTRANE_REQUIRE_SHARED_DATA(c.path);
    const std::string text = test::ReadBytes(FullPath(c.source, c.path));
    const std::string stripped = WithoutGroupPdb(text);
    ASSERT_EQ(stripped.find("HETATM"), std::string::npos);
    for (const MacromoleculeFilter& filter : {MacromoleculeFilter{}, NoWater, NoHetero}) {
        const std::vector<Structure> with = ReadModels(text, GeometryFormat::Mmcif, filter);
        const std::vector<Structure> without = ReadModels(stripped, GeometryFormat::Mmcif, filter);
        ASSERT_EQ(with.size(), without.size());
        for (std::size_t k = 0; k < with.size(); ++k)
            EXPECT_EQ(with[k].Atoms.Atoms, without[k].Atoms.Atoms)
                << "model " << k + 1 << (filter.NoHetero ? ", no hetero" : "")
                << (filter.NoWater ? ", no water" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WithoutGroupPdbColumn,
                         ::testing::Values(GroupPdbCase{Source::Project,
                                                        "mmcif/hetero-group-pdb.cif"},
                                           GroupPdbCase{Source::Shared, "cif/4hhb.cif"}));

TEST(MacromoleculeFilters, AModelWithNothingLeftIsAFailedStructureNotAFailedFile) {
    // Every atom of odd-start.pdb is a HETATM of the ligand EST.
    const std::string content = test::ReadBytes(test::TestDataPath("real/odd-start.pdb"));
    const std::vector<Structure> models = ReadModels(content, GeometryFormat::Pdb, NoHetero);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_THAT(models[0].Atoms.Atoms, IsEmpty());
    EXPECT_EQ(models[0].Failure, "no atoms are left in model 1 after the filters");

    // Only model 1 is all hydrogen: model 2 stands.
    const std::string twoModels =
        "MODEL        1\n" + AtomLine("ATOM", 1, " H1 ", ' ', "HOH", 1, 0, 0, 0, "H") +
        "ENDMDL\nMODEL        2\n" + AtomLine("ATOM", 1, " O  ", ' ', "HOH", 1, 1, 2, 3, "O") +
        AtomLine("ATOM", 2, " D1 ", ' ', "HOH", 1, 0, 0, 0, "D") + "ENDMDL\nEND\n";
    const std::vector<Structure> water = ReadModels(twoModels, GeometryFormat::Pdb, NoHydrogens);
    ASSERT_EQ(water.size(), 2u);
    EXPECT_EQ(water[0].Failure, "no atoms are left in model 1 after the filters");
    EXPECT_EQ(water[1].Failure, "");
    EXPECT_THAT(water[1].Atoms.Atoms, ElementsAre(AtomRecord{8, 1, 2, 3}));
}

// ---- chains and waters left out -------------------------------------------------------------

struct ChainCase {
    const char* path;
    GeometryFormat format;
    std::vector<std::string> chains;  // asked for
    std::size_t atoms;                // of model 1, waters left out
    int waters;                       // water residues left out
    std::vector<std::string> kept;    // the chains the structure says it kept
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.path;
    for (const std::string& chain : c.chains) *out << " " << chain;
}

class ChainSelection : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainSelection, KeepsTheChainsAskedForAndCountsTheirWaters) {
    const ChainCase& c = GetParam();
    KESTRANE_REQUIRE_SHARED_DATA(c.path);
    MacromoleculeFilter filter = NoWater;
    filter.Chains = c.chains;
    const std::vector<Structure> models =
        ReadModels(test::ReadBytes(test::SharedDataPath(c.path)), c.format, filter);
    ASSERT_FALSE(models.empty());
    EXPECT_EQ(models[0].Failure, "");
    EXPECT_EQ(models[0].Atoms.Atoms.size(), c.atoms);
    EXPECT_EQ(models[0].WatersLeftOut, c.waters);
    EXPECT_EQ(models[0].Chains, c.kept);
}

// Counted from the files' text: rows by auth_asym_id (column 22 of a PDB line), HOH apart, the
// first alternative location of each residue.
INSTANTIATE_TEST_SUITE_P(
    Files, ChainSelection,
    ::testing::Values(ChainCase{"pdb/1ubq.pdb", GeometryFormat::Pdb, {}, 602, 58, {}},
                      ChainCase{"cif/1ake.cif.gz", GeometryFormat::Mmcif, {}, 3426, 378, {}},
                      ChainCase{"cif/1ake.cif.gz", GeometryFormat::Mmcif, {"A"}, 1713, 241, {"A"}},
                      ChainCase{"cif/1ake.cif.gz", GeometryFormat::Mmcif, {"B"}, 1713, 137, {"B"}},
                      // Kept in the file's order, whatever the order asked.
                      ChainCase{
                          "pdb/4hhb.pdb", GeometryFormat::Pdb, {"C", "A"}, 2224, 115, {"A", "C"}}));

TEST(ChainSelection, AChainTheFileLacksFailsItNamingThoseItHas) {
    KESTRANE_REQUIRE_SHARED_DATA("cif/1ake.cif.gz");
    const std::string content = test::ReadBytes(test::SharedDataPath("cif/1ake.cif.gz"));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"A", "C"}, "1ake.cif.gz: no chain C in this file; its chains are A, B"},
        {{"a", "X"}, "1ake.cif.gz: no chains a, X in this file; its chains are A, B"},
    };
    for (const auto& [chains, message] : cases) {
        MacromoleculeFilter filter;
        filter.Chains = chains;
        try {
            ReadMacromoleculeModels(content, "1ake.cif.gz", GeometryFormat::Mmcif, filter);
            ADD_FAILURE() << "no error for " << chains.back();
        } catch (const FileFormatError& error) {
            EXPECT_STREQ(error.what(), message.c_str());
        }
    }
}

TEST(ChainSelection, TheChainsOfAFileWithoutFormingItsStructures) {
    for (const auto& [path, chains] :
         {std::pair{"cif/1ake.cif.gz", std::vector<std::string>{"A", "B"}},
          std::pair{"pdb/4hhb.pdb", std::vector<std::string>{"A", "B", "C", "D"}},
          std::pair{"pdb/1ubq.pdb", std::vector<std::string>{"A"}}}) {
        KESTRANE_REQUIRE_SHARED_DATA(path);
        EXPECT_EQ(MacromoleculeChainsOfFile(test::SharedDataPath(path)), chains) << path;
    }
    EXPECT_THROW(MacromoleculeChainsOfFile(test::TestDataPath("real/missing.pdb")),
                 FileFormatError);
}

TEST(WatersLeftOut, AWaterIsCountedOnceWhateverItsAtoms) {
    // Two waters written with their hydrogens, one with its oxygen only, and a ligand.
    const std::string text = AtomLine("HETATM", 1, " O  ", ' ', "HOH", 1, 0, 0, 0, "O") +
                             AtomLine("HETATM", 2, " H1 ", ' ', "HOH", 1, 1, 0, 0, "H") +
                             AtomLine("HETATM", 3, " H2 ", ' ', "HOH", 1, 0, 1, 0, "H") +
                             AtomLine("HETATM", 4, " O  ", ' ', "HOH", 2, 5, 0, 0, "O") +
                             AtomLine("HETATM", 5, " H1 ", ' ', "HOH", 2, 6, 0, 0, "H") +
                             AtomLine("HETATM", 6, " O  ", ' ', "HOH", 3, 9, 0, 0, "O") +
                             AtomLine("HETATM", 7, "ZN  ", ' ', " ZN", 4, 3, 3, 3, "ZN") + "END\n";
    const std::vector<Structure> withFilter = ReadModels(text, GeometryFormat::Pdb, NoWater);
    ASSERT_EQ(withFilter.size(), 1u);
    EXPECT_EQ(withFilter[0].WatersLeftOut, 3);
    EXPECT_EQ(withFilter[0].Atoms.Atoms.size(), 1u);
    // Waters the hetero filter drops, or none dropped, are not the water filter's.
    EXPECT_EQ(ReadModels(text, GeometryFormat::Pdb, NoHetero)[0].WatersLeftOut, 0);
    EXPECT_EQ(ReadModels(text, GeometryFormat::Pdb, {})[0].WatersLeftOut, 0);
}

// ---- atoms and elements --------------------------------------------------------------------

TEST(MacromoleculeAtoms, ElementsFromTheColumnOrElseFromTheName) {
    // No element column: " O  " and " H  " name the elements.
    const std::vector<Structure> water =
        ReadModels(test::ReadBytes(test::TestDataPath("real/short-atom.pdb")), GeometryFormat::Pdb);
    ASSERT_EQ(water.size(), 1u);
    EXPECT_EQ(Composition(water[0].Atoms), (std::map<int, int>{{1, 6}, {8, 3}}));
    EXPECT_EQ(water[0].Atoms.Atoms.back(), (AtomRecord{1, 0.560, 6.554, 0.717}));

    // Element columns A, B, C and D: A is no element and is noted with the atom's name; D is
    // deuterium, a hydrogen.
    const std::vector<Structure> odd = ReadModels(
        test::ReadBytes(test::TestDataPath("real/insertion-code.pdb")), GeometryFormat::Pdb);
    ASSERT_EQ(odd.size(), 1u);
    std::vector<int> numbers;
    for (const AtomRecord& atom : odd[0].Atoms.Atoms) numbers.push_back(atom.AtomicNumber);
    EXPECT_THAT(numbers, ElementsAre(0, 5, 6, 1));
    EXPECT_THAT(odd[0].Atoms.UnknownAtoms, ElementsAre(UnknownAtom{1, "A"}));
    EXPECT_THAT(ReadModels(test::ReadBytes(test::TestDataPath("real/insertion-code.pdb")),
                           GeometryFormat::Pdb, NoHydrogens)[0]
                    .Atoms.Atoms,
                ::testing::SizeIs(3));
}

TEST(MacromoleculeAtoms, ElementsBeyondTheRadiusTableAreNotedWithTheirSymbol) {
    const std::string text = AtomLine("HETATM", 1, "U   ", ' ', "UNL", 1, 1, 2, 3, "U") +
                             AtomLine("HETATM", 2, "FE  ", ' ', "HEM", 2, 4, 5, 6, "FE");
    const std::vector<Structure> models = ReadModels(text, GeometryFormat::Pdb);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_THAT(models[0].Atoms.Atoms,
                ElementsAre(AtomRecord{92, 1, 2, 3}, AtomRecord{26, 4, 5, 6}));
    EXPECT_THAT(models[0].Atoms.UnknownAtoms, ElementsAre(UnknownAtom{1, "U"}));
}

// ---- alternative locations -----------------------------------------------------------------

struct LocationCase {
    const char* name;
    std::string text;
    std::vector<AtomRecord> kept;
};

void PrintTo(const LocationCase& c, std::ostream* out) {
    *out << c.name;
}

class AlternativeLocations : public ::testing::TestWithParam<LocationCase> {};

// One conformer: each residue keeps the atoms of the first location letter it shows and those of
// none; an atom of another letter is left out even when the kept location has no atom of its name.
TEST_P(AlternativeLocations, KeepOneConformer) {
    const LocationCase& c = GetParam();
    const std::vector<Structure> models = ReadModels(c.text, GeometryFormat::Pdb);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].Failure, "");
    EXPECT_EQ(models[0].Atoms.Atoms, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Pdb, AlternativeLocations,
    ::testing::Values(
        // The B locations come after all the A locations of the residue, as some programs write
        // them; OG has a B location only and goes with it; N has none and is always kept.
        LocationCase{"SecondLocationAfterTheFirst",
                     AtomLine("ATOM", 1, " N  ", ' ', "SER", 5, 1, 0, 0, "N") +
                         AtomLine("ATOM", 2, " CA ", 'A', "SER", 5, 2, 0, 0, "C") +
                         AtomLine("ATOM", 3, " CB ", 'A', "SER", 5, 3, 0, 0, "C") +
                         AtomLine("ATOM", 4, " CA ", 'B', "SER", 5, 2, 1, 0, "C") +
                         AtomLine("ATOM", 5, " CB ", 'B', "SER", 5, 3, 1, 0, "C") +
                         AtomLine("ATOM", 6, " OG ", 'B', "SER", 5, 4, 1, 0, "O") +
                         AtomLine("ATOM", 7, " CA ", 'A', "GLY", 6, 5, 0, 0, "C"),
                     {{7, 1, 0, 0}, {6, 2, 0, 0}, {6, 3, 0, 0}, {6, 5, 0, 0}}},
        // Each atom has one location, but not the same one.
        LocationCase{"LocationsSpreadOverTheAtoms",
                     AtomLine("ATOM", 1, " CA ", ' ', "LYS", 7, 1, 0, 0, "C") +
                         AtomLine("ATOM", 2, " CB ", 'A', "LYS", 7, 2, 0, 0, "C") +
                         AtomLine("ATOM", 3, " CG ", 'B', "LYS", 7, 3, 0, 0, "C") +
                         AtomLine("ATOM", 4, " CD ", 'B', "LYS", 7, 4, 0, 0, "C"),
                     {{6, 1, 0, 0}, {6, 2, 0, 0}}},
        // Micro-heterogeneity: two residue names at one number, one per location.
        LocationCase{"TwoResiduesAtOneNumber",
                     AtomLine("ATOM", 1, " N  ", 'A', "SER", 9, 1, 0, 0, "N") +
                         AtomLine("ATOM", 2, " CA ", 'A', "SER", 9, 2, 0, 0, "C") +
                         AtomLine("ATOM", 3, " CB ", 'A', "SER", 9, 3, 0, 0, "C") +
                         AtomLine("ATOM", 4, " OG ", 'A', "SER", 9, 4, 0, 0, "O") +
                         AtomLine("ATOM", 5, " N  ", 'B', "THR", 9, 1, 1, 0, "N") +
                         AtomLine("ATOM", 6, " CA ", 'B', "THR", 9, 2, 1, 0, "C") +
                         AtomLine("ATOM", 7, " CB ", 'B', "THR", 9, 3, 1, 0, "C") +
                         AtomLine("ATOM", 8, " OG1", 'B', "THR", 9, 4, 1, 0, "O") +
                         AtomLine("ATOM", 9, " CG2", 'B', "THR", 9, 5, 1, 0, "C"),
                     {{7, 1, 0, 0}, {6, 2, 0, 0}, {6, 3, 0, 0}, {8, 4, 0, 0}}},
        // The first letter shown need not be A, and each residue has its own.
        LocationCase{"FirstLetterOfEachResidue",
                     AtomLine("ATOM", 1, " CA ", 'B', "ALA", 1, 1, 0, 0, "C") +
                         AtomLine("ATOM", 2, " CA ", 'A', "ALA", 1, 1, 1, 0, "C") +
                         AtomLine("ATOM", 3, " CB ", 'A', "ALA", 1, 2, 1, 0, "C") +
                         AtomLine("ATOM", 4, " CA ", 'A', "ALA", 2, 3, 0, 0, "C") +
                         AtomLine("ATOM", 5, " CA ", 'B', "ALA", 2, 3, 1, 0, "C"),
                     {{6, 1, 0, 0}, {6, 3, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A small mmCIF entry: two models, a ligand, a water, hydrogens and an alternative location.
const char* const SmallMmcif = R"(data_TEST
_entry.id TEST
loop_
_atom_site.group_PDB
_atom_site.id
_atom_site.type_symbol
_atom_site.label_atom_id
_atom_site.label_alt_id
_atom_site.label_comp_id
_atom_site.label_asym_id
_atom_site.label_entity_id
_atom_site.label_seq_id
_atom_site.Cartn_x
_atom_site.Cartn_y
_atom_site.Cartn_z
_atom_site.occupancy
_atom_site.B_iso_or_equiv
_atom_site.auth_seq_id
_atom_site.pdbx_PDB_model_num
ATOM   1 N  N   . GLY A 1 1 1.0 2.0 3.0 1 10 1 1
ATOM   2 C  CA  A GLY A 1 1 1.5 2.5 3.5 0.5 10 1 1
ATOM   3 C  CA  B GLY A 1 1 1.6 2.6 3.6 0.5 10 1 1
ATOM   4 H  HA2 . GLY A 1 1 1.7 2.7 3.7 1 10 1 1
HETATM 5 ZN ZN  . ZN  B 2 . 5.0 5.0 5.0 1 10 101 1
HETATM 6 O  O   . HOH C 3 . 6.0 6.0 6.0 1 10 201 1
ATOM   7 N  N   . GLY A 1 1 -1.0 -2.0 -3.0 1 10 1 2
ATOM   8 C  CA  . GLY A 1 1 -1.5 -2.5 -3.5 1 10 1 2
)";

TEST(MacromoleculeAtoms, MmcifModelsFiltersAndGzip) {
    const std::vector<Structure> models = ReadModels(SmallMmcif, GeometryFormat::Mmcif);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].Title, "TEST model 1");
    EXPECT_EQ(models[1].Title, "TEST model 2");
    EXPECT_THAT(
        models[0].Atoms.Atoms,
        ElementsAre(AtomRecord{7, 1.0, 2.0, 3.0}, AtomRecord{6, 1.5, 2.5, 3.5},
                    AtomRecord{1, 1.7, 2.7, 3.7}, AtomRecord{30, 5, 5, 5}, AtomRecord{8, 6, 6, 6}));
    EXPECT_THAT(models[1].Atoms.Atoms,
                ElementsAre(AtomRecord{7, -1.0, -2.0, -3.0}, AtomRecord{6, -1.5, -2.5, -3.5}));

    const auto count = [](const std::vector<Structure>& read) {
        return read.front().Atoms.Atoms.size();
    };
    EXPECT_EQ(count(ReadModels(SmallMmcif, GeometryFormat::Mmcif, NoHydrogens)), 4u);
    EXPECT_EQ(count(ReadModels(SmallMmcif, GeometryFormat::Mmcif, NoWater)), 4u);
    EXPECT_EQ(count(ReadModels(SmallMmcif, GeometryFormat::Mmcif, NoHetero)), 3u);

    // The same bytes gzipped, and split into two gzip members as "cat a.gz b.gz" joins them.
    const std::string text = SmallMmcif;
    const std::string half = text.substr(0, text.size() / 2);
    for (const std::string& gzipped : {Gzip(text), Gzip(half) + Gzip(text.substr(half.size()))}) {
        const std::vector<Structure> unpacked = ReadModels(gzipped, GeometryFormat::Mmcif);
        ASSERT_EQ(unpacked.size(), 2u);
        EXPECT_EQ(unpacked[0].Atoms.Atoms, models[0].Atoms.Atoms);
        EXPECT_EQ(unpacked[1].Atoms.Atoms, models[1].Atoms.Atoms);
    }
}

// SmallMmcif without some of its _atom_site columns: their tags and their fields in every row.
std::string SmallMmcifWithout(const std::vector<std::string_view>& columns) {
    std::string out;
    std::vector<std::size_t> dropped;  // by place among the tags, in order
    std::size_t tag = 0;
    std::string_view text = SmallMmcif;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (line.starts_with("_atom_site.")) {
            if (std::find(columns.begin(), columns.end(), line.substr(11)) != columns.end())
                dropped.push_back(tag);
            else
                out.append(line).push_back('\n');
            ++tag;
        } else if (line.starts_with("ATOM") || line.starts_with("HETATM")) {
            const std::vector<std::string_view> fields = SplitFields(line);
            for (std::size_t k = 0; k < fields.size(); ++k)
                if (std::find(dropped.begin(), dropped.end(), k) == dropped.end())
                    out.append(fields[k]).push_back(' ');
            out.back() = '\n';
        } else {
            out.append(line).push_back('\n');
        }
    }
    return out;
}

struct ColumnCase {
    const char* name;
    std::vector<std::string_view> columns;  // left out
    std::vector<AtomRecord> model1;
};

void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << c.name;
}

class MmcifColumnsNotNeeded : public ::testing::TestWithParam<ColumnCase> {};

// Occupancy, B factor and alternative location change nothing measured: a table without them is
// read as if every row left them unknown.
TEST_P(MmcifColumnsNotNeeded, AreNotRequired) {
    const ColumnCase& c = GetParam();
    const std::string text = SmallMmcifWithout(c.columns);
    for (const std::string_view column : c.columns)
        ASSERT_EQ(text.find("_atom_site." + std::string(column) + "\n"), std::string::npos);
    const std::vector<Structure> models = ReadModels(text, GeometryFormat::Mmcif);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].Atoms.Atoms, c.model1);
    EXPECT_THAT(models[1].Atoms.Atoms,
                ElementsAre(AtomRecord{7, -1.0, -2.0, -3.0}, AtomRecord{6, -1.5, -2.5, -3.5}));
}

TEST(MmcifColumnsNotNeeded, AnAtomWrittenAsPairs) {
    const std::string text =
        "data_X\n_atom_site.id 1\n_atom_site.type_symbol C\n_atom_site.label_asym_id A\n"
        "_atom_site.label_atom_id C1\n_atom_site.label_comp_id LIG\n_atom_site.Cartn_x 1\n"
        "_atom_site.Cartn_y 2\n_atom_site.Cartn_z 3\n_atom_site.auth_seq_id 1\n";
    const std::vector<Structure> models = ReadModels(text, GeometryFormat::Mmcif);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_THAT(models[0].Atoms.Atoms, ElementsAre(AtomRecord{6, 1, 2, 3}));
}

const std::vector<AtomRecord> SmallModel1 = {
    {7, 1.0, 2.0, 3.0}, {6, 1.5, 2.5, 3.5}, {1, 1.7, 2.7, 3.7}, {30, 5, 5, 5}, {8, 6, 6, 6}};

INSTANTIATE_TEST_SUITE_P(
    Columns, MmcifColumnsNotNeeded,
    ::testing::Values(ColumnCase{"Occupancy", {"occupancy"}, SmallModel1},
                      ColumnCase{"BFactor", {"B_iso_or_equiv"}, SmallModel1},
                      ColumnCase{"Both", {"occupancy", "B_iso_or_equiv"}, SmallModel1},
                      // Without locations both of CA's are atoms.
                      ColumnCase{"AlternativeLocation",
                                 {"label_alt_id"},
                                 {{7, 1.0, 2.0, 3.0},
                                  {6, 1.5, 2.5, 3.5},
                                  {6, 1.6, 2.6, 3.6},
                                  {1, 1.7, 2.7, 3.7},
                                  {30, 5, 5, 5},
                                  {8, 6, 6, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacromoleculeAtoms, FramesAfterAnEndRecordAreReadToo) {
    // One END-terminated frame after another, without MODEL records, as trajectories are written.
    const std::string frame1 = "CRYST1    1.000    1.000    1.000  90.00  90.00  90.00 P 1\n" +
                               AtomLine("ATOM", 1, " C  ", ' ', "MOL", 1, 1, 1, 1, "C") + "END\n";
    const std::string frame2 = AtomLine("ATOM", 1, " C  ", ' ', "MOL", 1, 2, 2, 2, "C") + "END\n";
    const std::vector<Structure> models =
        ReadModels(frame1 + frame2 + "CONECT    1\nEND\n", GeometryFormat::Pdb);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[1].Frame, 2);
    EXPECT_THAT(models[1].Atoms.Atoms, ElementsAre(AtomRecord{6, 2, 2, 2}));

    // An empty MODEL is a structure that says so.
    const std::vector<Structure> withEmpty =
        ReadModels("MODEL        1\nENDMDL\nMODEL        2\n" +
                       AtomLine("ATOM", 1, " C  ", ' ', "MOL", 1, 2, 2, 2, "C") + "ENDMDL\n",
                   GeometryFormat::Pdb);
    ASSERT_EQ(withEmpty.size(), 2u);
    EXPECT_EQ(withEmpty[0].Failure, "model 1 has no atoms");
    EXPECT_EQ(withEmpty[1].Failure, "");
}

// ---- lines that gemmi reads otherwise ------------------------------------------------------

// A record padded with blanks to length characters, and its line end.
std::string Padded(std::string record, std::size_t length) {
    record.resize(std::max(length, record.size()), ' ');
    return record + "\n";
}

const std::string Ssbond = "SSBOND   1 CYS A    6    CYS A  127";
const std::string Link = "LINK         O   GLY A  48                NA    NA A 101     1555   1555";

struct LinesCase {
    const char* name;
    std::string text;  // before an atom of carbon at (1, 2, 3)
};

void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.name;
}

class GemmiLines : public ::testing::TestWithParam<LinesCase> {};

// gemmi 0.5.7 reads columns 74-78 of every SSBOND and LINK record it keeps, past the end of one
// that ends before them (AddressSanitizer reports it). The models need no connection records, and
// gemmi is given the lines as the reader's own checks divide the file.
TEST_P(GemmiLines, TheModelIsReadWithoutConnectionRecords) {
    const LinesCase& c = GetParam();
    const std::vector<Structure> models = ReadModels(
        c.text + AtomLine("ATOM", 1, " C  ", ' ', "MOL", 1, 1, 2, 3, "C"), GeometryFormat::Pdb);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].Failure, "");
    EXPECT_THAT(models[0].Atoms.Atoms, ElementsAre(AtomRecord{6, 1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Records, GemmiLines,
    ::testing::Values(
        LinesCase{"SsbondOf73Columns", Padded(Ssbond, 73)},
        LinesCase{"SsbondOf76Columns", Padded(Ssbond, 76)},
        LinesCase{"SsbondOf80Columns", Padded(Ssbond, 80)},
        LinesCase{"LinkOf74Columns", Padded(Link, 74)},
        LinesCase{"LowerCaseLinkOf77Columns", Padded("link" + Link.substr(4), 77)},
        LinesCase{"CispepCutShort", "CISPEP   1 GLY A  48    PRO A\n"},
        // gemmi reads 120 characters of a line and skips the rest up to a byte above 127, where
        // it starts a line of its own.
        LinesCase{"SsbondAfterALongLineAndAByteAbove127",
                  "REMARK   1 " + std::string(130, 'x') + "\xC3" + Padded(Ssbond, 73)},
        // gemmi takes a NUL byte as the end of a line, and skips from there to the next LF: the
        // next line, up to a byte above 127.
        LinesCase{"SsbondAfterANulByte", "REMARK   1 \0\nxx\xC3"s + Padded(Ssbond, 74)},
        LinesCase{"NulByteBeforeTheAtom", "REMARK   1 \0\n"s}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- errors --------------------------------------------------------------------------------

struct BrokenInput {
    const char* what;
    std::string content;
    GeometryFormat format;
    std::string message;  // exact, or the start of gemmi's message when partial
    bool partial = false;
};

void PrintTo(const BrokenInput& input, std::ostream* out) {
    *out << input.what;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

class BrokenInputs : public ::testing::TestWithParam<BrokenInput> {};

TEST_P(BrokenInputs, FailWithTheFileNameAndWhy) {
    const BrokenInput& input = GetParam();
    for (const std::string name : {"", "broken.file"}) {
        const std::string expected = name.empty() ? input.message : name + ": " + input.message;
        try {
            ReadMacromoleculeModels(input.content, name, input.format, {});
            ADD_FAILURE() << "no error for " << input.what;
        } catch (const FileFormatError& error) {
            if (input.partial)
                EXPECT_THAT(error.what(), StartsWith(expected));
            else
                EXPECT_STREQ(error.what(), expected.c_str());
        }
    }
}

const std::string GoodAtom = AtomLine("ATOM", 1, " C  ", ' ', "MOL", 1, 1, 2, 3, "C");

INSTANTIATE_TEST_SUITE_P(
    Inputs, BrokenInputs,
    ::testing::Values(
        BrokenInput{"empty PDB", "", GeometryFormat::Pdb, "the file has no ATOM or HETATM records"},
        BrokenInput{"text without records", "HEADER    NOTHING\nREMARK   1\nEND\n",
                    GeometryFormat::Pdb, "the file has no ATOM or HETATM records"},
        BrokenInput{"random bytes as PDB", "\x07" + RandomBytes(4096, 1), GeometryFormat::Pdb,
                    "line 1: the file is not text (byte 0x07)"},
        BrokenInput{"random bytes as mmCIF", RandomBytes(4096, 2), GeometryFormat::Mmcif, "", true},
        BrokenInput{"non-numeric x",
                    GoodAtom + GoodAtom.substr(0, 30) + "  1.2a.3" + GoodAtom.substr(38),
                    GeometryFormat::Pdb, "line 2: the x coordinate '  1.2a.3' is not a number"},
        BrokenInput{"blank z", GoodAtom.substr(0, 46) + "        " + GoodAtom.substr(54),
                    GeometryFormat::Pdb, "line 1: the z coordinate '        ' is not a number"},
        BrokenInput{"bad coordinate after END",
                    GoodAtom + "END\n" + GoodAtom.substr(0, 38) + "   y.000" + GoodAtom.substr(46),
                    GeometryFormat::Pdb, "line 3: the y coordinate '   y.000' is not a number"},
        BrokenInput{"cut ATOM line after END", GoodAtom + "END\nREMARK\nATOM      2  C  \n",
                    GeometryFormat::Pdb, "Problem in line 4: The line is too short", true},
        BrokenInput{"mmCIF read as PDB", std::string(SmallMmcif), GeometryFormat::Pdb,
                    "Incorrect file format (perhaps it is cif not pdb?)", true},
        BrokenInput{"mmCIF cut in its loop",
                    std::string(SmallMmcif).substr(0, std::string(SmallMmcif).size() - 20),
                    GeometryFormat::Mmcif, "", true},
        BrokenInput{"mmCIF unterminated string", "data_X\n_entry.id 'X\n", GeometryFormat::Mmcif,
                    "line 2, column 13: unterminated 'string'"},
        BrokenInput{"mmCIF loop short of a value", "data_X\nloop_\n_a.b\n_a.c\n1\n",
                    GeometryFormat::Mmcif, "line 2, column 1: Wrong number of values in the loop"},
        BrokenInput{"empty mmCIF", "", GeometryFormat::Mmcif, "the file has no data_ block"},
        BrokenInput{"text as mmCIF", "garbage text\n", GeometryFormat::Mmcif,
                    "line 1, column 1: expected block header (data_)"},
        BrokenInput{"mmCIF without atoms", "data_X\n_entry.id X\n", GeometryFormat::Mmcif,
                    "the file has no atoms: no complete _atom_site table"},
        BrokenInput{"mmCIF without x", SmallMmcifWithout({"Cartn_x"}), GeometryFormat::Mmcif,
                    "the _atom_site table has no _atom_site.Cartn_x column"},
        BrokenInput{"mmCIF without elements", SmallMmcifWithout({"type_symbol"}),
                    GeometryFormat::Mmcif,
                    "the _atom_site table has no _atom_site.type_symbol column"},
        BrokenInput{"mmCIF without residue numbers", SmallMmcifWithout({"auth_seq_id"}),
                    GeometryFormat::Mmcif,
                    "the _atom_site table has no _atom_site.auth_seq_id column"},
        BrokenInput{"mmCIF atom in pairs without z",
                    "data_X\n_atom_site.id 1\n_atom_site.type_symbol C\n"
                    "_atom_site.label_asym_id A\n_atom_site.label_atom_id C1\n"
                    "_atom_site.label_comp_id LIG\n_atom_site.Cartn_x 1\n_atom_site.Cartn_y 2\n"
                    "_atom_site.auth_seq_id 1\n",
                    GeometryFormat::Mmcif, "the _atom_site table has no _atom_site.Cartn_z column"},
        BrokenInput{
            "mmCIF coordinate '?'",
            std::string(SmallMmcif).replace(std::string(SmallMmcif).find("1.7 2.7"), 3, "?"),
            GeometryFormat::Mmcif,
            "model 1: atom 4 (HA2 of GLY 1) has a coordinate that is not a number"},
        BrokenInput{"gzip magic then junk", "\x1f\x8b" + RandomBytes(200, 3), GeometryFormat::Pdb,
                    "the gzip data is damaged: ", true},
        BrokenInput{"gzip cut short", Gzip(SmallMmcif).substr(0, 60), GeometryFormat::Mmcif,
                    "the gzip data ends too early: the file is cut short"}));

TEST(MacromoleculeGzip, OutputBeyondTheLimitIsRefusedBeforeItIsHeld) {
    const std::string zeros(1 << 20, '0');
    const std::string packed = Gzip(zeros);
    EXPECT_EQ(InflateGzip(packed, zeros.size()), zeros);
    EXPECT_FORMAT_ERROR(InflateGzip(packed, zeros.size() - 1),
                        "the decompressed file is larger than 1048575 bytes, the most this "
                        "program reads");
}

TEST(MacromoleculeGzip, TheStreamsSizeLimitBoundsWhatAFileInflatesTo) {
    // --max-file-size bounds a gzipped entry's text, not only its compressed bytes.
    StructureOptions options;
    options.SizeLimit = 100;
    EXPECT_FORMAT_ERROR(StructuresOfText(Gzip(SmallMmcif), GeometryFormat::Mmcif, options),
                        "the decompressed file is larger than 100 bytes, the most this program "
                        "reads");
    options.SizeLimit = std::string_view(SmallMmcif).size();
    EXPECT_EQ(ReadAllStructures(*StructuresOfText(Gzip(SmallMmcif), GeometryFormat::Mmcif, options))
                  .size(),
              2u);
}

}  // namespace
}  // namespace kestrane
