// The orientation scan through a host without a user interface.

#include <gtest/gtest.h>

#include <unistd.h>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FakeScanHost.h"
#include "LiteralScan.h"
#include "TestData.h"
#include "engine/AtomRotation.h"
#include "engine/CollisionGeometry.h"
#include "engine/OrientationScan.h"
#include "engine/ProjectionGrid.h"
#include "model/AtomStyles.h"

namespace kestrane {
namespace {

using test::ReadBytes;
using testing::FakeScanHost;

// Runs ScanOrientations against a FakeScanHost, which records the texts, paintings and event
// calls, and checks that record together with the CSV log and the figures left in MoleculeState.
// The helpers build a prepared state; the scan then reads its atoms and writes widths, sums and
// means back into the same object. Hooks set on OnEvents run inside the scan, so a test can stop
// it, move its sliders or replace its atoms between orientations. Expected areas come from a
// literal measurement or from the area of a disc.
struct Atom {
    int AtomicNumber;
    double X, Y, Z;
};

// Fills the parallel coordinate arrays, then assigns styles, then prepares the atoms, so the state
// that comes back is ready to scan. The defaults ask for a single orientation and pass the gas
// radius as text.
MoleculeState Molecule(const std::vector<Atom>& atoms, const char* gasRadius = "1.2",
                       int orientations = 1) {
    MoleculeState state;
    for (const Atom& atom : atoms) {
        state.AtomicNumber.push_back(atom.AtomicNumber);
        state.X.push_back(atom.X);
        state.Y.push_back(atom.Y);
        state.Z.push_back(atom.Z);
    }
    // AtomCount is a field of its own and does not follow the length of the vectors. A later test
    // relies on this by appending an X that no atom owns.
    state.AtomCount = static_cast<int>(atoms.size());
    AssignAtomStyles(state);
    PrepareAtoms(state, orientations, gasRadius, '.');
    return state;
}

// The spread grows with the cube root of the atom count, so larger molecules take up more room
// instead of only getting denser: 8 atoms give 0.6 * 2 + 1 = 2.2. A seed repeats its molecule
// within one build, but the standard leaves the algorithm of normal_distribution open, so tests
// compare runs with each other and not with fixed figures.
MoleculeState RandomMolecule(int atoms, unsigned seed, int orientations) {
    std::mt19937 random(seed);
    std::normal_distribution<double> spread(0.0, 0.6 * std::pow(atoms, 1.0 / 3.0) + 1.0);
    const int elements[] = {1, 6, 7, 8, 16};
    std::vector<Atom> list;
    // Braces evaluate their items from left to right, so the element is drawn before X, Y and Z.
    // With a plain function call the order of the draws would be unspecified.
    for (int i = 0; i < atoms; ++i)
        list.push_back({elements[random() % 5], spread(random), spread(random), spread(random)});
    return Molecule(list, "1.2", orientations);
}

// Only composes a path and creates nothing. The process id keeps test processes that run at the
// same time from sharing a log.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("kestrane_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// Splits at CR LF and drops whatever follows the last terminator, so an unfinished row is not
// counted. The header is row 0: a log of four orientations has five rows.
std::vector<std::string> LogRows(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(content.substr(start, end - start));
    return lines;
}

TEST(OrientationScan, OneAtomAtTheOriginGivesTheSameAreaInEveryOrientation) {
    // Three orientations are requested but four are run: the root of 3 is 1.73, which rounds to 2
    // per axis, and 2 * 2 = 4.
    MoleculeState state = Molecule({{6, 0.0, 0.0, 0.0}}, "1.2", 3);
    FakeScanHost host;
    const std::string log = TempPath("one_atom.csv");
    ScanOrientations(state, host, {.AddSummary = true, .LogPath = log});

    // Frame 10, 100 steps: 101 points per axis; the disc of radius 2.9 about the origin.
    EXPECT_EQ(state.FrameWidth, 10.0);
    EXPECT_EQ(state.GridSteps, 100);
    EXPECT_EQ(state.CompletedOrientations, 4);
    const double radiusSq = state.CollisionRadiusSq[0];
    const double zero[] = {0.0};
    const double expected = literal::OrientationSigma(zero, zero, {&radiusSq, 1}, 1, 10.0,
                                                      state.GridStep, state.CellArea);
    // Exact equality is meant: the scan must agree with the literal measurement to the last bit,
    // not just closely.
    EXPECT_EQ(state.OrientationSigma, expected);
    EXPECT_EQ(state.MeanSigma, expected);
    // The disc's area is 26.42 and the grid gives 26.19. The difference of 0.23 comes from
    // counting whole cells of 0.1 by 0.1 and is within the one percent allowed, 0.26.
    EXPECT_NEAR(expected, M_PI * 2.9 * 2.9, 0.01 * expected);

    // Beta runs fastest, and two angles per axis lie half of pi apart. The line ends are part of
    // the format being checked, so the file is compared byte for byte.
    EXPECT_EQ(ReadBytes(log),
              "N,   alfa,   beta,   S,   Sigma\r\n"
              "1,   0.00000,   0.00000,  26.19000,  26.19000\r\n"
              "2,   0.00000,   1.57080,  26.19000,  26.19000\r\n"
              "3,   1.57080,   0.00000,  26.19000,  26.19000\r\n"
              "4,   1.57080,   1.57080,  26.19000,  26.19000\r\n");
    EXPECT_EQ(host.ProgressTexts, (std::vector<std::string>{
                                      "Step: 1, Alpha=0.00, Beta=0.00, Sigma(Alpha,Beta)=26.19",
                                      "Step: 2, Alpha=0.00, Beta=1.57, Sigma(Alpha,Beta)=26.19",
                                      "Step: 3, Alpha=1.57, Beta=0.00, Sigma(Alpha,Beta)=26.19",
                                      "Step: 4, Alpha=1.57, Beta=1.57, Sigma(Alpha,Beta)=26.19"}));
    EXPECT_EQ(host.ScaleTexts, std::vector<std::string>{"Width of image = 10.00 Angstroms"});
    EXPECT_EQ(host.ResultsLines,
              std::vector<std::string>{
                  "Steps: 3,  rGas = 1.2,  Alpha = 1.571,  Beta = 1.571,  Sigma = 26.190"});
    EXPECT_EQ(host.EventCalls, 4);
    EXPECT_EQ(host.Paintings.size(), 4u);
    std::filesystem::remove(log);
}

TEST(OrientationScan, StopDuringTheFirstOrientationKeepsTheEarlierMean) {
    MoleculeState state = Molecule({{6, 0.0, 0.0, 0.0}}, "1.2", 9);
    state.MeanSigma = 42.5;
    state.StopRequested = true;  // left over from an earlier scan: cleared after the header
    FakeScanHost host;
    // The first event call comes before anything has been measured, so a stop here leaves the log
    // with its header alone.
    host.OnEvents = [&](int call) {
        if (call == 1) state.StopRequested = true;
    };
    const std::string log = TempPath("stop_first.csv");
    ScanOrientations(state, host, {.AddSummary = true, .LogPath = log});

    EXPECT_EQ(ReadBytes(log), "N,   alfa,   beta,   S,   Sigma\r\n");
    EXPECT_EQ(host.EventCalls, 3);  // every outer iteration still enters once
    EXPECT_TRUE(host.ProgressTexts.empty());
    EXPECT_TRUE(host.Paintings.empty());
    EXPECT_EQ(state.CompletedOrientations, 0);
    EXPECT_EQ(state.SigmaSum, 0.0);
    // With no orientation completed there is nothing to average, so the earlier mean stays and
    // also appears in the summary line.
    EXPECT_EQ(state.MeanSigma, 42.5);
    // The flag is cleared near the start of a scan and not at its end, so a caller can still see
    // that this one was stopped.
    EXPECT_TRUE(state.StopRequested);
    EXPECT_EQ(host.ResultsLines,
              std::vector<std::string>{
                  "Steps: 9,  rGas = 1.2,  Alpha = 0.000,  Beta = 0.000,  Sigma = 42.500"});
    std::filesystem::remove(log);
}

TEST(OrientationScan, StopDuringALaterOrientationAveragesThoseMeasuredBefore) {
    MoleculeState state = Molecule({{6, 2.0, 0.0, 0.0}, {1, 0.0, 0.0, 0.5}}, "1.2", 9);
    FakeScanHost host;
    std::vector<double> sigmas;
    // Events come before each measurement, so call n sees the sigma of the orientation before it.
    // Calls 2 to 5 collect the four measured values; call 6 adds the last one again, and the
    // checks below use only the first four.
    host.OnEvents = [&](int call) {
        if (call > 1) sigmas.push_back(state.OrientationSigma);
        if (call == 5) state.StopRequested = true;  // k = 2, j = 2
    };
    const std::string log = TempPath("stop_later.csv");
    ScanOrientations(state, host, {.AddSummary = true, .LogPath = log});

    EXPECT_EQ(host.EventCalls, 6);  // 3 + 2 + the single entry of k = 3
    ASSERT_EQ(state.CompletedOrientations, 4);
    EXPECT_EQ(LogRows(ReadBytes(log)).size(), 5u);
    // The expected mean follows the order of rounding: three sigmas are added in long double and
    // rounded to double, then the fourth is added and the sum divided in long double before the
    // final rounding. Another grouping could differ in the last bit and fail the exact comparison.
    const double sum =
        static_cast<double>(static_cast<long double>(sigmas[0]) + sigmas[1] + sigmas[2]);
    EXPECT_EQ(state.MeanSigma,
              static_cast<double>((static_cast<long double>(sum) + sigmas[3]) / 4));
    // The angles of the last measured orientation, k = 2, j = 1.
    EXPECT_EQ(host.ResultsLines.at(0).substr(0, 45),
              "Steps: 9,  rGas = 1.2,  Alpha = 1.047,  Beta ");
    // With three angles per axis the step is pi / 3, so the orientation that was stopped, j = 2,
    // would have shown 1.047 here as well.
    EXPECT_NE(host.ResultsLines.at(0).find("Beta = 0.000,"), std::string::npos);
    std::filesystem::remove(log);
}

TEST(OrientationScan, NoAtomsMeasureNothingAndShowTheNaNFrame) {
    MoleculeState state;
    PrepareAtoms(state, 1, "1.2", '.');
    state.MeanSigma = 7.0;
    FakeScanHost host;
    const std::string log = TempPath("no_atoms.csv");
    ScanOrientations(state, host, {.AddSummary = false, .LogPath = log});

    // NaN is unequal even to itself, so these checks need isnan; EXPECT_EQ could not pass.
    EXPECT_TRUE(std::isnan(state.FrameWidth));
    EXPECT_TRUE(std::isnan(state.GridStep));
    EXPECT_TRUE(std::isnan(state.CellArea));
    EXPECT_EQ(state.OrientationSigma, 0.0);
    // The empty orientation still counts as measured, with a sigma of 0, so the earlier 7.0 is
    // overwritten. A scan stopped before its first measurement keeps its old mean instead.
    EXPECT_EQ(state.MeanSigma, 0.0);
    EXPECT_EQ(host.ScaleTexts, std::vector<std::string>{"Width of image = NAN Angstroms"});
    EXPECT_EQ(host.ProgressTexts,
              std::vector<std::string>{"Step: 1, Alpha=0.00, Beta=0.00, Sigma(Alpha,Beta)=0.00"});
    EXPECT_EQ(
        ReadBytes(log),
        "N,   alfa,   beta,   S,   Sigma\r\n1,   0.00000,   0.00000,   0.00000,   0.00000\r\n");
    ASSERT_EQ(host.Paintings.size(), 1u);
    EXPECT_TRUE(host.Paintings[0].empty());
    // No summary line appears because AddSummary is false, not because there are no atoms.
    EXPECT_TRUE(host.ResultsLines.empty());
    std::filesystem::remove(log);
}

TEST(OrientationScan, OrientationCountZeroMeasuresNothing) {
    MoleculeState state = Molecule({{6, 0.0, 0.0, 0.0}}, "1.2", 0);
    FakeScanHost host;
    ScanOrientations(state, host, {.AddSummary = true, .LogPath = {}});
    EXPECT_EQ(host.EventCalls, 0);
    EXPECT_TRUE(host.ProgressTexts.empty());
    // The summary is written even when the loops never run.
    EXPECT_EQ(host.ResultsLines.size(), 1u);
}

TEST(OrientationScan, MeasuresTheSquareOfTheRoundedRootOfTheRequestedCount) {
    const struct {
        int Requested, Measured;
    } cases[] = {{1, 1}, {2, 1}, {3, 4}, {6, 4}, {7, 9}, {100, 100}, {-4, 0}};
    for (const auto& test : cases) {
        MoleculeState state = Molecule({{1, 0.0, 0.0, 0.0}}, "1.2", test.Requested);
        FakeScanHost host;
        host.Picture = false;
        ScanOrientations(state, host, {});
        EXPECT_EQ(state.CompletedOrientations, test.Measured) << test.Requested;
        EXPECT_EQ(host.EventCalls, test.Measured) << test.Requested;
    }
}

TEST(OrientationScan, SlidersAndPictureFlagAreReadForEveryOrientation) {
    MoleculeState state = Molecule({{6, 1.0, 2.0, 3.0}, {8, -1.0, 0.5, 0.0}}, "1.2", 4);
    FakeScanHost host;
    host.AlphaDegrees = 90;
    // The host's settings are read after the events, so a change made in call n already applies to
    // orientation n. Picture is set afresh in each call, which turns it off for the second
    // orientation alone.
    host.OnEvents = [&](int call) {
        host.Picture = call != 2;
        if (call == 3) host.BetaDegrees = 180;
    };
    ScanOrientations(state, host, {});
    EXPECT_EQ(host.Paintings.size(), 3u);  // not for the second orientation
    ASSERT_EQ(host.ProgressTexts.size(), 4u);
    EXPECT_EQ(host.ProgressTexts[0].substr(0, 32), "Step: 1, Alpha=1.57, Beta=0.00, ");
    EXPECT_EQ(host.ProgressTexts[1].substr(0, 32), "Step: 2, Alpha=1.57, Beta=1.57, ");
    // The slider angle is added to the scan's own. For the third orientation alpha is 90 + 90 =
    // 180 degrees and beta 180 + 0; for the fourth beta is 180 + 90 = 270 degrees, or 4.71.
    EXPECT_EQ(host.ProgressTexts[2].substr(0, 32), "Step: 3, Alpha=3.14, Beta=3.14, ");
    EXPECT_EQ(host.ProgressTexts[3].substr(0, 32), "Step: 4, Alpha=3.14, Beta=4.71, ");
}

TEST(OrientationScan, PictureOffGivesTheSameNumbersAndNoPainting) {
    MoleculeState shown = RandomMolecule(12, 3, 4);
    // The copy is taken before either scan, so both start from identical prepared atoms.
    MoleculeState hidden = shown;
    FakeScanHost showing, hiding;
    hiding.Picture = false;
    ScanOrientations(shown, showing, {.AddSummary = true, .LogPath = {}});
    ScanOrientations(hidden, hiding, {.AddSummary = true, .LogPath = {}});
    EXPECT_EQ(showing.Paintings.size(), 4u);
    EXPECT_TRUE(hiding.Paintings.empty());
    EXPECT_EQ(hiding.ScaleTexts, showing.ScaleTexts);
    EXPECT_EQ(hiding.ProgressTexts, showing.ProgressTexts);
    EXPECT_EQ(hiding.ResultsLines, showing.ResultsLines);
    EXPECT_EQ(hidden.MeanSigma, shown.MeanSigma);
}

TEST(OrientationScan, EachRowMatchesTheLiteralMeasurementOfItsOrientation) {
    MoleculeState state = RandomMolecule(25, 11, 4);
    FakeScanHost host;
    host.AlphaDegrees = 17;
    host.BetaDegrees = 300;
    std::vector<double> sigmas;
    host.OnEvents = [&](int call) {
        if (call > 1) sigmas.push_back(state.OrientationSigma);
    };
    ScanOrientations(state, host, {});
    // No event follows the last orientation, so its sigma has to be collected after the scan
    // returns.
    sigmas.push_back(state.OrientationSigma);
    ASSERT_EQ(sigmas.size(), 4u);
    for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < 2; ++j) {
            TurnedAtoms turned;
            // Repeats the scan's turn outside it: OrientationAngle takes the slider in degrees, an
            // index counted from zero and the number of angles per axis. Beta is the inner loop,
            // which makes 2 * k + j the index of the row.
            TurnAtoms(state.X, state.Y, state.Z, OrientationAngle(17, k, 2),
                      OrientationAngle(300, j, 2), turned);
            EXPECT_EQ(sigmas[static_cast<std::size_t>(2 * k + j)],
                      literal::OrientationSigma(turned.X, turned.Y, state.CollisionRadiusSq, 25,
                                                state.FrameWidth, state.GridStep, state.CellArea));
        }
    }
}

TEST(OrientationScan, AScanStartedFromTheEventsOfAnotherLeavesItRunning) {
    // "Open..." of a larger molecule inside the yield of a running scan: the running scan reads
    // the new atoms and the new grid afresh and goes on.
    MoleculeState state = RandomMolecule(5, 1, 4);
    const MoleculeState larger = RandomMolecule(60, 2, 1);
    FakeScanHost host, nested;
    const std::string log = TempPath("nested.csv");
    // By call 2 the outer scan has measured one orientation. The inner scan reports to a host of
    // its own that has no hook, so it cannot start another in turn.
    host.OnEvents = [&](int call) {
        if (call != 2) return;
        state = larger;
        // Prepares for one orientation and a gas radius of 1.0, so the nested scan leaves a header
        // and one row in the log.
        PrepareAtoms(state, 1, "1.0", '.');
        ScanOrientations(state, nested, {.AddSummary = true, .LogPath = log});
    };
    ScanOrientations(state, host, {.AddSummary = true, .LogPath = log});

    EXPECT_EQ(nested.ProgressTexts.size(), 1u);
    EXPECT_EQ(host.ProgressTexts.size(), 4u);
    EXPECT_EQ(host.Paintings.back().size(), 60u);
    // The nested scan replaced the log; the outer one appended its remaining rows, counted on
    // from the nested scan's one orientation.
    const std::vector<std::string> rows = LogRows(ReadBytes(log));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].substr(0, 2), "1,");
    EXPECT_EQ(rows[4].substr(0, 2), "4,");
    // The nested scan leaves the count at 1, and the outer one adds its remaining three. Its loop
    // bounds stay at two by two, although its summary reads the replaced state and says one step.
    EXPECT_EQ(state.CompletedOrientations, 4);
    EXPECT_EQ(host.ResultsLines.at(0).substr(0, 22), "Steps: 1,  rGas = 1,  ");
    std::filesystem::remove(log);
}

TEST(OrientationScan, AnUnwritableLogChangesNothingElse) {
    MoleculeState logged = RandomMolecule(8, 4, 4), unlogged = logged;
    FakeScanHost first, second;
    const std::string log = TempPath("written.csv");
    ScanOrientations(logged, first, {.AddSummary = true, .LogPath = log});
    // The parent folder does not exist, so the log cannot be opened.
    ScanOrientations(unlogged, second,
                     {.AddSummary = true, .LogPath = TempPath("missing/folder/data.csv")});
    EXPECT_EQ(second.ProgressTexts, first.ProgressTexts);
    EXPECT_EQ(second.ResultsLines, first.ResultsLines);
    EXPECT_EQ(LogRows(ReadBytes(log)).size(), 5u);
    std::filesystem::remove(log);
}

TEST(ProjectionFrame, MoleculesThatFitKeepThePowerLawWidth) {
    struct Case {
        int Atoms;
        const char* Scale;
    };
    for (const Case test : {Case{1, "Width of image = 10.00 Angstroms"},
                            Case{10, "Width of image = 25.12 Angstroms"}}) {
        // All copies share one point near the origin, so the atom count alone sets the width: 10 *
        // 10^0.4 = 25.12 for ten atoms.
        MoleculeState state = Molecule(std::vector<Atom>(test.Atoms, {6, 0.5, -0.5, 1.0}));
        FakeScanHost host;
        ScanOrientations(state, host, {});
        // The power is taken as exp(0.4 ln n) in long double and rounded once. A pow in double
        // could differ in the last bit.
        EXPECT_EQ(state.FrameWidth,
                  static_cast<double>(
                      10.0L * std::exp(0.4L * std::log(static_cast<long double>(test.Atoms)))));
        EXPECT_EQ(host.ScaleTexts.at(0), test.Scale);
    }
}

TEST(ProjectionFrame, AMoleculeOutsideTheFrameIsCentredSoNothingIsLost) {
    // One carbon 20 A from the origin: the power-law frame of 10 A about the origin would miss it
    // entirely, so the scan turns it about its own centre.
    MoleculeState state = Molecule({{6, 20.0, 0.0, 0.0}}, "1.2", 4);
    state.X.push_back(std::numeric_limits<double>::infinity());  // beyond AtomCount: not read
    FakeScanHost host;
    std::vector<double> sigmas;
    host.OnEvents = [&](int call) {
        if (call > 1) sigmas.push_back(state.OrientationSigma);
    };
    ScanOrientations(state, host, {});
    sigmas.push_back(state.OrientationSigma);
    EXPECT_EQ(state.FrameWidth, 10.0);
    EXPECT_EQ(state.FrameCentreX, 20.0);
    EXPECT_EQ(state.FrameCentreY, 0.0);
    ASSERT_EQ(sigmas.size(), 4u);
    // The centred disc should cover 26.42 in each orientation; three percent leaves room for the
    // grid.
    for (const double sigma : sigmas) EXPECT_NEAR(sigma, M_PI * 2.9 * 2.9, 0.03 * sigma);

    // Non-finite coordinates do not widen the frame.
    MoleculeState wild = Molecule({{6, 1.0, 0.0, 0.0}, {6, std::nan(""), 0.0, 0.0}});
    wild.Y[0] = 0.0;
    ScanOrientations(wild, host, {});
    // The width is that of two atoms, 10 * 2^0.4 = 13.2, as though the NaN coordinate were not
    // there.
    EXPECT_EQ(wild.FrameWidth, static_cast<double>(10.0L * std::exp(0.4L * std::log(2.0L))));
}

TEST(ProjectionFrame, AFrameTooWideForADoubleIsNotTaken) {
    // Twice 1e308 is no double: taking it would leave a frame of +inf that counts nothing, not
    // even the atom at the origin.
    MoleculeState state = Molecule({{6, 0.0, 0.0, 0.0}, {6, 1e308, 0.0, 0.0}});
    FakeScanHost host;
    ScanOrientations(state, host, {});
    EXPECT_EQ(state.FrameWidth, static_cast<double>(10.0L * std::exp(0.4L * std::log(2.0L))));
    // Only the atom at the origin falls inside the frame, so the mean is the area of one disc and
    // not two.
    EXPECT_NEAR(state.MeanSigma, M_PI * 2.9 * 2.9, 0.03 * M_PI * 2.9 * 2.9);
}

}  // namespace
}  // namespace kestrane
