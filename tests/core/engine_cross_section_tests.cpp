// The cross-section without a user interface: the grid averaging against the window's scan, the
// sphere averaging's precision and reproducibility, centring, and MOBCAL's figure.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "FakeScanHost.h"
#include "TestData.h"
#include "engine/CollisionGeometry.h"
#include "engine/CrossSection.h"
#include "engine/OrientationScan.h"
#include "engine/ScanTexts.h"
#include "model/AtomStyles.h"
#include "readers/LoadGeometry.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

// Runs the cross-section engine directly on molecules built in memory and checks its figures,
// often to the last bit. A molecule is made as a MoleculeState or as bare CollisionAtoms, measured
// by ComputeCrossSection under a CrossSectionSettings, and judged by the result's mean, error,
// areas and grid fit. The grid average must repeat the window's scan exactly, while the sphere
// average must be precise, reproducible on any thread count and independent of where the molecule
// sits. Doubles are compared through their bits where rounding matters, which also tells 0 from -0
// and lets a NaN equal itself.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Builds the same molecule for the same seed. The draws run element, x, y, z for each atom, so
// reordering them changes every molecule. The spread grows with the cube root of the count, about
// 2.9 A for 30 atoms, which keeps the density roughly even. The shift goes along +x and -z.
// Standard libraries may draw the normal distribution differently, so no test stores a
// cross-section figure for one of these molecules.
MoleculeState RandomMolecule(int atoms, unsigned seed, double shift = 0.0) {
    std::mt19937 random(seed);
    std::normal_distribution<double> spread(0.0, 0.6 * std::cbrt(atoms) + 1.0);
    const int elements[] = {1, 6, 7, 8, 16};
    MoleculeState state;
    for (int i = 0; i < atoms; ++i) {
        state.AtomicNumber.push_back(elements[random() % 5]);
        state.X.push_back(spread(random) + shift);
        state.Y.push_back(spread(random));
        state.Z.push_back(spread(random) - shift);
    }
    state.AtomCount = atoms;
    // Must come before PrepareAtoms, which builds the collision radii from the hard-sphere radii
    // assigned here.
    AssignAtomStyles(state);
    PrepareAtoms(state, 1, "1.2", '.');
    return state;
}

// The bundled naphthalene (MOBCAL's example geometry), moved by `shift` along every axis.
MoleculeState Naphthalene(double shift, const char* gasRadius) {
    MoleculeState state;
    const Geometry atoms = ReadGeometryText(
        ReadFileText(std::string(KESTRANE_TEST_DATA) + "/../../examples/naphthalene.xyz").Text,
        GeometryFormat::Abalone);
    Geometry moved = atoms;
    for (AtomRecord& atom : moved) {
        atom.X += shift;
        atom.Y += shift;
        atom.Z += shift;
    }
    // The shift is applied to the records before they are committed, so the state sees a moved
    // molecule just as if the file had held those coordinates.
    CommitGeometry(state, moved);
    PrepareAtoms(state, 100, gasRadius, '.');
    return state;
}

TEST(GridAveraging, GivesTheWindowScansFiguresBitForBitOnAnyThreadCount) {
    // A compact molecule about the origin and one far from it, which is centred first.
    for (const double shift : {0.0, 40.0}) {
        MoleculeState state = RandomMolecule(30, 7, shift);
        // The scan takes its orientation count and radii from the state, so the count is set here,
        // and again in the settings for the engine.
        PrepareAtoms(state, 49, "1.2", '.');
        std::vector<double> sigmas;
        testing::FakeScanHost host;
        host.Picture = false;
        host.AlphaDegrees = 12;
        host.BetaDegrees = 250;
        // At the first event no orientation has been measured yet. From the second on, the state
        // holds the figure of the orientation before, so the last one has to be added after the
        // scan returns.
        host.OnEvents = [&](int call) {
            if (call > 1) sigmas.push_back(state.OrientationSigma);
        };
        ScanOrientations(state, host, {});
        sigmas.push_back(state.OrientationSigma);

        for (const int threads : {1, 2, 3}) {
            // These repeat the host's steps and angles and the state's count. If any of them
            // differed, the two would measure different orientations and no area would match.
            CrossSectionSettings settings;
            settings.OrientationCount = 49;
            settings.GridSteps = host.Steps;
            settings.AlphaDegrees = 12;
            settings.BetaDegrees = 250;
            settings.Threads = threads;
            const CrossSectionResult result =
                ComputeCrossSection(CollisionAtomsOf(state), settings);
            SCOPED_TRACE("shift " + std::to_string(shift) + ", " + std::to_string(threads) +
                         " threads");
            // Checked before the loop, which indexes both lists by the same orientation number.
            ASSERT_EQ(result.Areas.size(), sigmas.size());
            for (std::size_t i = 0; i < sigmas.size(); ++i)
                ASSERT_EQ(Bits(result.Areas[i]), Bits(sigmas[i])) << "orientation " << i;
            // The mean is compared apart from the areas, because it also depends on the order of
            // adding and on where the sum is rounded.
            EXPECT_EQ(Bits(result.Mean), Bits(state.MeanSigma));
            EXPECT_EQ(result.Placement.FrameWidth, state.FrameWidth);
            EXPECT_FALSE(result.Stopped);
        }
    }
}

TEST(GridAveraging, AMoleculeThatFitsIsTurnedAboutTheFileOriginAndOneThatDoesNotIsCentred) {
    MoleculeState state = RandomMolecule(30, 3);
    PrepareAtoms(state, 1, "1.2", '.');
    const FramePlacement fits = PlaceInFrame(state);
    EXPECT_EQ(fits.CentreX, 0.0);
    EXPECT_EQ(fits.CentreY, 0.0);
    EXPECT_EQ(fits.CentreZ, 0.0);
    // The default width is 10 * n^0.4, computed in long double and then rounded. For 30 atoms it
    // is about 39 A.
    EXPECT_EQ(fits.FrameWidth, static_cast<double>(10.0L * std::exp(0.4L * std::log(30.0L))));

    // At x = 1000 the molecule lies far outside a 39 A frame about the origin, so the placement
    // has to move its centre.
    for (double& x : state.X) x += 1000.0;
    const FramePlacement far = PlaceInFrame(state);
    // The centre follows the atoms drawn, not the shift alone, hence the tolerance of 5 A.
    EXPECT_NEAR(far.CentreX, 1000.0, 5.0);
    EXPECT_NEAR(far.CentreY, 0.0, 5.0);
    EXPECT_LT(far.FrameWidth, 60.0) << "the frame is widened about the molecule, not the origin";
}

TEST(GridAveraging, NaphthaleneMovedAwayGivesTheUnmovedFigure) {
    // Moved molecules are centred, so the grid is as fine as for the unmoved one. The file's
    // naphthalene sits 5e-6 A off its box centre, which moves a few grid points in or out: the
    // figure agrees to the summary line's three decimals, and every moved copy agrees exactly.
    const auto sigma = [](double shift) {
        CrossSectionSettings settings;
        return ComputeCrossSection(CollisionAtomsOf(Naphthalene(shift, "1.2")), settings).Mean;
    };
    const double unmoved = sigma(0.0);
    EXPECT_EQ(FormatFixed(unmoved, 3, '.'), "65.339");
    // The first moved copy is the reference for the others, because the unmoved molecule is not
    // centred and its grid points fall slightly differently.
    const double centred = sigma(50.0);
    for (const double shift : {50.0, 500.0, -5000.0}) {
        SCOPED_TRACE(shift);
        const double moved = sigma(shift);
        EXPECT_EQ(FormatFixed(moved, 3, '.'), "65.339");
        // Against the unmoved molecule the tolerance is 1e-5, about 0.00065 A^2. The moved copies
        // share one centring and must agree within 1e-12, which leaves room only for the rounding
        // of the shifted coordinates.
        EXPECT_NEAR(moved, unmoved, 1e-5 * unmoved);
        EXPECT_NEAR(moved, centred, 1e-12 * unmoved);
    }
}

TEST(GridAveraging, StopsBetweenChunksAndKeepsWhatItMeasured) {
    const CollisionAtoms atoms = CollisionAtomsOf(Naphthalene(0.0, "1.2"));
    CrossSectionSettings settings;
    // Large enough that plenty of orientations are left when the stop is requested.
    settings.OrientationCount = 10000;
    std::stop_source source;
    long long calls = 0;
    const CrossSectionResult result = ComputeCrossSection(atoms, settings, source.get_token(),
                                                          [&](long long done, long long total) {
                                                              EXPECT_EQ(total, 10000);
                                                              // The stop is requested from within the third
                                                              // progress call, so some areas are already measured
                                                              // by then.
                                                              if (++calls == 3)
                                                                  source.request_stop();
                                                              EXPECT_LE(done, total);
                                                          });
    EXPECT_TRUE(result.Stopped);
    ASSERT_GT(result.Areas.size(), 0u);
    ASSERT_LT(result.Areas.size(), 10000u);
    // The orientations are cut to the same length as the areas, so that entry i of one still
    // belongs to entry i of the other.
    EXPECT_EQ(result.Orientations.size(), result.Areas.size());
    // This repeats the engine's arithmetic: each area is added in long double and the sum rounded
    // back to double every time. The divisor is the number measured, not the 10000 asked for.
    // Summing in any other way could change the last bit.
    double sum = 0.0;
    for (const double area : result.Areas)
        sum = static_cast<double>(static_cast<long double>(sum) + area);
    EXPECT_EQ(result.Mean, static_cast<double>(static_cast<long double>(sum) /
                                               static_cast<int>(result.Areas.size())));
}

// Sets only the averaging and the method. A test that leaves Directions alone therefore runs until
// the default precision is reached, and one that sets it gets a fixed amount of work.
CrossSectionSettings Sphere(MethodKind method = MethodKind::ProjectionExact) {
    CrossSectionSettings settings;
    settings.Average = Averaging::Sphere;
    settings.Method = method;
    return settings;
}

TEST(SphereAveraging, MeetsMobcalsProjectionApproximationForNaphthalene) {
    // MOBCAL's helium collision distances C 2.7, H 2.2 A are the element radii plus 1.0 A; its
    // printed average PA cross section is 64.155 A^2, within about 0.3 % Monte Carlo noise.
    const CrossSectionResult result =
        ComputeCrossSection(CollisionAtomsOf(Naphthalene(0.0, "1.0")), Sphere());
    // The tolerance of 0.19 A^2 is MOBCAL's noise. The engine's own error, at most 0.064 A^2 by
    // the next check, is small beside it.
    EXPECT_NEAR(result.Mean, 64.155, 0.003 * 64.155);
    EXPECT_LE(result.StandardError, 0.001 * result.Mean);
    EXPECT_TRUE(result.PrecisionReached);
}

TEST(SphereAveraging, GivesTheSameBitsOnAnyThreadCountAndWhereverTheMoleculeSits) {
    const CollisionAtoms atoms = CollisionAtomsOf(Naphthalene(0.0, "1.2"));
    CrossSectionSettings settings = Sphere();
    const CrossSectionResult one = ComputeCrossSection(atoms, settings);
    for (const int threads : {2, 3}) {
        settings.Threads = threads;
        const CrossSectionResult many = ComputeCrossSection(atoms, settings);
        EXPECT_EQ(Bits(many.Mean), Bits(one.Mean)) << threads;
        EXPECT_EQ(Bits(many.StandardError), Bits(one.StandardError)) << threads;
        // The number of directions is compared as well, since the decision to add more must not
        // depend on how the work was shared out.
        EXPECT_EQ(many.Directions, one.Directions) << threads;
    }
    for (const double shift : {50.0, 500.0}) {
        const CrossSectionResult moved =
            ComputeCrossSection(CollisionAtomsOf(Naphthalene(shift, "1.2")), Sphere());
        // A tolerance here and not equal bits: adding the shift rounds each coordinate, so the
        // centred molecule differs from the unmoved one in its last digits.
        EXPECT_NEAR(moved.Mean, one.Mean, 1e-9 * one.Mean) << shift;
    }
}

TEST(SphereAveraging, ReachesTheRequestedPrecisionOrMeasuresTheRequestedDirections) {
    const CollisionAtoms atoms = CollisionAtomsOf(RandomMolecule(60, 11));
    for (const double precision : {1.0, 0.1, 0.02}) {
        CrossSectionSettings settings = Sphere();
        settings.PrecisionPercent = precision;
        // The areas are kept only so that they can be counted against Directions.
        settings.KeepAreas = true;
        const CrossSectionResult result = ComputeCrossSection(atoms, settings);
        EXPECT_TRUE(result.PrecisionReached) << precision;
        // The precision is in percent of the mean, so 0.02 allows an error of 0.0002 times the
        // mean.
        EXPECT_LE(result.StandardError, precision / 100 * result.Mean) << precision;
        EXPECT_EQ(static_cast<long long>(result.Areas.size()), result.Directions);
    }
    CrossSectionSettings fixed = Sphere();
    // At least 100: 8 copies of 13 or more; the Gauss rule holds 4m^2 points, so 16 a copy, and
    // the Fibonacci lattice holds any count, so 13.
    fixed.Directions = 100;
    CrossSectionResult result = ComputeCrossSection(atoms, fixed);
    EXPECT_EQ(result.Directions, 128);
    fixed.PointSet = SpherePointSet::Fibonacci;
    result = ComputeCrossSection(atoms, fixed);
    EXPECT_EQ(result.Directions, 104);
    // The error comes from the spread between the 8 copies, so a fixed number of directions has
    // one too.
    EXPECT_GT(result.StandardError, 0.0);
}

TEST(SphereAveraging, SeedsGiveIndependentEstimatesThatAgreeWithinTheirErrors) {
    const CollisionAtoms atoms = CollisionAtomsOf(RandomMolecule(40, 5));
    CrossSectionSettings settings = Sphere();
    // A fixed count gives every seed the same amount of work, so the errors are comparable. 400
    // over 8 copies is 50 each, which the Gauss rule raises to 64.
    settings.Directions = 400;
    std::vector<double> means;
    double error = 0.0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        settings.Seed = seed;
        const CrossSectionResult result = ComputeCrossSection(atoms, settings);
        means.push_back(result.Mean);
        error = std::max(error, result.StandardError);
        // A second run with the same seed must repeat the figure bit for bit.
        EXPECT_EQ(Bits(ComputeCrossSection(atoms, settings).Mean), Bits(result.Mean));
    }
    for (std::size_t i = 1; i < means.size(); ++i) {
        // The seed has to change the directions, so an equal mean would suggest that it was
        // ignored.
        EXPECT_NE(means[i], means[0]);
        // The largest of the six errors is used, with a wide margin, because an error estimated
        // from only 8 copies is itself uncertain.
        EXPECT_NEAR(means[i], means[0], 8 * error);
    }
}

TEST(SphereAveraging, TheGridAreaConvergesToTheExactArea) {
    // The same directions measured both ways: the mean error per direction shrinks as the grid
    // refines (the means alone may cancel errors by luck).
    const CollisionAtoms atoms = CollisionAtomsOf(RandomMolecule(25, 9));
    CrossSectionSettings exact = Sphere();
    // 64 asks for 8 points a copy, which the Gauss rule raises to 16, so 128 directions are
    // compared.
    exact.Directions = 64;
    exact.KeepAreas = true;
    const std::vector<double> reference = ComputeCrossSection(atoms, exact).Areas;
    double previous = INFINITY;
    for (const int steps : {100, 300, 1000}) {
        // Copied from the exact settings, so that the seed, the point set and the count agree and
        // area i belongs to the same direction in both lists.
        CrossSectionSettings grid = exact;
        grid.Method = MethodKind::ProjectionGrid;
        grid.GridSteps = steps;
        const std::vector<double> areas = ComputeCrossSection(atoms, grid).Areas;
        ASSERT_EQ(areas.size(), reference.size());
        double error = 0.0;
        for (std::size_t i = 0; i < areas.size(); ++i)
            error += std::fabs(areas[i] - reference[i]) / reference[i];
        error /= static_cast<double>(areas.size());
        // The first pass compares with infinity and so only sets the mark. Each finer grid must
        // then beat the one before it.
        EXPECT_LT(error, previous) << steps;
        previous = error;
    }
    // Holds the error of the 1000-step grid, which must be below 0.1 % per direction.
    EXPECT_LT(previous, 0.001);
}

TEST(SphereAveraging, EdgeCasesGiveAFigureOrAClearError) {
    // Places the atoms on the x axis and squares the radii as doubles, without going through
    // PrepareAtoms. Radii that no text would give can be tried in this way.
    const auto mean = [](std::vector<double> x, std::vector<double> radius) {
        CollisionAtoms atoms;
        atoms.X = x;
        atoms.Y.assign(x.size(), 0.0);
        atoms.Z.assign(x.size(), 0.0);
        atoms.CollisionRadius = radius;
        for (const double r : radius) atoms.CollisionRadiusSq.push_back(r * r);
        return ComputeCrossSection(atoms, Sphere());
    };
    const CrossSectionResult one = mean({3.0}, {2.0});
    EXPECT_NEAR(one.Mean, M_PI * 4.0, 1e-12);
    // A single disc looks the same from every direction, so all copies agree and the error is
    // exactly 0.
    EXPECT_EQ(one.StandardError, 0.0);
    // Three discs in one place cover the area of one, 12.57 A^2, since overlap counts once.
    EXPECT_NEAR(mean({1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}).Mean, M_PI * 4.0, 1e-12) << "coincident";
    EXPECT_EQ(mean({1.0, 2.0}, {0.0, 0.0}).Mean, 0.0) << "zero radii";
    // The discs overlap only when viewed within about 4 / 2e10 = 2e-10 radians of the axis, so the
    // mean is the sum of both, 25.13 A^2.
    EXPECT_NEAR(mean({-1e10, 1e10}, {2.0, 2.0}).Mean, 2 * M_PI * 4.0, 1e-9) << "huge extent";
    // An empty molecule is measured as 0 and is no error, unlike a coordinate that is not finite.
    EXPECT_EQ(mean({}, {}).Mean, 0.0) << "no atoms";
    EXPECT_THROW(mean({1.0, NAN}, {2.0, 2.0}), CrossSectionError);
    EXPECT_THROW(mean({1.0, INFINITY}, {2.0, 2.0}), CrossSectionError);
}

// Gives all atoms one radius and z = 0. The sizes are read from atoms.X, because x has been moved
// from by then. A radius such as 1e200 has a square beyond the doubles, which is stored as
// infinity.
CollisionAtoms AtomsInThePlane(std::vector<double> x, std::vector<double> y, double radius) {
    CollisionAtoms atoms;
    atoms.X = std::move(x);
    atoms.Y = std::move(y);
    atoms.Z.assign(atoms.X.size(), 0.0);
    atoms.CollisionRadius.assign(atoms.X.size(), radius);
    atoms.CollisionRadiusSq.assign(atoms.X.size(), radius * radius);
    return atoms;
}

// The molecule is centred before it is turned, without overflow, so that coordinates far out lose
// nothing; atoms too far apart for any area to be formed are refused, never measured as nothing.
TEST(SphereAveraging, MeasuresAMoleculeWhereverItSitsAndRefusesOneTooFarApart) {
    // At this size neighbouring doubles are about 2e292 apart, so the pairs that must be measured
    // differ by 1 A in y, where the coordinates are small.
    constexpr double largest = std::numeric_limits<double>::max();
    const char* const tooFar = "; the sphere averaging cannot measure a molecule this far apart";
    // Each case runs with the exact area and with the grid. It ends in one of three ways: a
    // refusal with exactly the given message, the sum of discs that do not overlap, or the same
    // bits as the atoms moved to the origin.
    const struct {
        const char* Name;
        std::vector<double> X, Y;
        // Empty: the figure of the same atoms moved so that the first lies at the origin, or of
        // SeparateDiscs discs apart when that is not 0.
        std::string Error;
        int SeparateDiscs = 0;
        // The grid area of discs apart: a grid that wide sees nothing, so it is not compared, but
        // a frame whose cells have no area as a double is refused.
        std::string GridError = "";
    } cases[] = {
        {"a pair 1 A apart at 1e300", {1e300, 1e300}, {0.0, 1.0}, ""},
        {"a pair 1 A apart at 1e308", {1e308, 1e308}, {0.0, 1.0}, ""},
        {"a pair 1 A apart at -1e308", {-1e308, -1e308}, {1.0, 0.0}, ""},
        {"a pair 1 A apart at the largest double", {largest, largest}, {-0.5, 0.5}, ""},
        {"1e10 apart", {0.0, 1e10}, {0.0, 0.0}, "", 2},
        {"1e150 apart", {0.0, 1e150}, {0.0, 0.0}, "", 2},
        {"1e170 apart",
         {0.0, 1e170},
         {0.0, 0.0},
         "",
         2,
         "atom 2 lies 1e+170 A from atom 1" + std::string(tooFar)},
        {"1e250 apart",
         {0.0, 1e250},
         {0.0, 0.0},
         "atom 2 lies 1e+250 A from atom 1" + std::string(tooFar)},
        {"1e308 apart",
         {0.0, 1e308},
         {0.0, 0.0},
         "atom 2 lies 1e+308 A from atom 1" + std::string(tooFar)},
        {"a third atom far out",
         {1.0, 0.0, -1e200},
         {0.0, 0.0, 0.0},
         "atom 3 lies 1e+200 A from atom 1" + std::string(tooFar)},
        {"from one end of the doubles to the other",
         {-largest, largest},
         {0.0, 0.0},
         "atom 2 lies 3.6e+308 A from atom 1" + std::string(tooFar)},
    };
    for (const auto& c : cases) {
        for (const MethodKind method : {MethodKind::ProjectionExact, MethodKind::ProjectionGrid}) {
            const bool grid = method == MethodKind::ProjectionGrid;
            // For discs apart the grid has an expectation of its own. At 1e170 A a cell of a
            // 300-step frame is about 3e167 A wide and its area overflows, so the grid refuses
            // what the exact area can still measure. At 1e150 the cell's area, about 1e295, still
            // fits.
            const std::string error = grid && c.SeparateDiscs > 0 ? c.GridError : c.Error;
            // An empty grid error for discs apart means that the figure says nothing: the cells
            // are far wider than the discs.
            if (grid && c.SeparateDiscs > 0 && error.empty()) continue;
            SCOPED_TRACE(std::string(c.Name) + (grid ? ", grid" : ""));
            CrossSectionSettings settings = Sphere(method);
            settings.Directions = 64;
            const CollisionAtoms atoms = AtomsInThePlane(c.X, c.Y, 2.0);
            if (!error.empty()) {
                try {
                    const CrossSectionResult result = ComputeCrossSection(atoms, settings);
                    ADD_FAILURE() << "measured: " << result.Mean;
                } catch (const CrossSectionError& refused) {
                    // The whole message is compared. The distance is always given from atom 1,
                    // even when it is 3.6e+308, twice the largest double, so it cannot be formed
                    // in double.
                    EXPECT_EQ(std::string(refused.what()), error);
                }
                continue;
            }
            const CrossSectionResult result = ComputeCrossSection(atoms, settings);
            if (c.SeparateDiscs > 0) {
                // Each disc has the area pi * 2^2 = 12.57 A^2 and two of them make 25.13. The
                // directions in which they overlap are too few to show.
                EXPECT_NEAR(result.Mean, c.SeparateDiscs * M_PI * 4.0, 1e-9);
                continue;
            }
            std::vector<double> x = c.X, y = c.Y;
            // Runs from the last atom to the first, because x[0] and y[0] are subtracted from all
            // the others and become 0 once their own turn comes.
            for (std::size_t i = x.size(); i-- > 0;) {
                x[i] -= x[0];
                y[i] -= y[0];
            }
            const CrossSectionResult near =
                ComputeCrossSection(AtomsInThePlane(x, y, 2.0), settings);
            // Bits and not a tolerance: the differences between the atoms are exact in these
            // cases, so centring must give the same molecule from either place.
            EXPECT_EQ(Bits(result.Mean), Bits(near.Mean));
            EXPECT_EQ(Bits(result.StandardError), Bits(near.StandardError));
            // Seen from all directions, centres 1 A apart lie 0.79 A apart on average, and two
            // discs of radius 2 then cover about 15.7 A^2. The limit is 1.2 * 12.57 = 15.1.
            EXPECT_GT(result.Mean, 1.2 * M_PI * 4.0) << "two discs, not one";
        }
    }
}

// A standard error that is no number (an area beyond the doubles) never counts as the precision
// reached, whether the directions are fixed or added until it is.
TEST(SphereAveraging, AnErrorThatIsNoNumberNeverReachesThePrecision) {
    // 0 leaves the count to the precision and 64 fixes it. The first case must also come to an
    // end, although its precision can never be reached.
    for (const long long directions : {0LL, 64LL}) {
        SCOPED_TRACE(directions);
        CrossSectionSettings settings = Sphere();
        settings.Directions = directions;
        const CrossSectionResult result =
            ComputeCrossSection(AtomsInThePlane({0.0, 5.0}, {0.0, 0.0}, 1e200), settings);
        // The square of 1e200 is infinite, so the areas are too. The spread of the copies is then
        // infinity minus infinity, which is NaN, and a comparison of NaN with the precision is
        // false.
        EXPECT_TRUE(std::isnan(result.StandardError)) << result.StandardError;
        EXPECT_FALSE(result.PrecisionReached);
    }
}

// The areas are held only when asked for: without them the memory does not grow with the
// directions, and the figures are the same bits.
TEST(SphereAveraging, KeepsTheAreasOnlyWhenAskedForWithTheSameFigures) {
    const CollisionAtoms atoms = CollisionAtomsOf(RandomMolecule(20, 4));
    // All combinations are tried, because adding directions, splitting them among threads and
    // weighting the points could each give different sums once the areas are no longer held.
    for (const SpherePointSet set :
         {SpherePointSet::GaussProduct, SpherePointSet::Fibonacci, SpherePointSet::Random}) {
        for (const long long directions : {0LL, 300LL}) {
            for (const int threads : {1, 3}) {
                SCOPED_TRACE(std::string(SpherePointSetName(set)) + ", " +
                             std::to_string(directions) + " directions, " +
                             std::to_string(threads) + " threads");
                CrossSectionSettings settings = Sphere();
                settings.PointSet = set;
                settings.Directions = directions;
                settings.PrecisionPercent = 0.2;
                settings.Threads = threads;
                std::vector<std::size_t> setAreas;
                // Called with the result so far and notes how many areas it holds at that moment,
                // so that areas held only for a while are seen as well.
                const auto onSet = [&](const CrossSectionResult& soFar) {
                    setAreas.push_back(soFar.Areas.size());
                };
                const CrossSectionResult bare = ComputeCrossSection(atoms, settings, {}, {}, onSet);
                EXPECT_TRUE(bare.Areas.empty());
                // Compared with a list of zeros of the same length: no set may hold areas when
                // they were not asked for.
                EXPECT_EQ(setAreas, std::vector<std::size_t>(setAreas.size(), 0));

                settings.KeepAreas = true;
                // The callback refers to this list, so the entries of the first run must go before
                // the second.
                setAreas.clear();
                const CrossSectionResult kept = ComputeCrossSection(atoms, settings, {}, {}, onSet);
                EXPECT_EQ(static_cast<long long>(kept.Areas.size()), kept.Directions);
                ASSERT_FALSE(setAreas.empty());
                // By the last call the result must hold the areas of all directions, not only
                // those of the latest set.
                EXPECT_EQ(static_cast<long long>(setAreas.back()), kept.Directions);
                EXPECT_EQ(Bits(bare.Mean), Bits(kept.Mean));
                EXPECT_EQ(Bits(bare.StandardError), Bits(kept.StandardError));
                EXPECT_EQ(bare.Directions, kept.Directions);
                EXPECT_EQ(bare.PrecisionReached, kept.PrecisionReached);
            }
        }
    }
}

// Each copy's mean is its areas' weighted sum, added in order as long doubles, over the sum of
// the weights (all 1 for the lattice); the figure is the mean of the copies' means.
TEST(SphereAveraging, TheFiguresFollowFromTheAreasInOrder) {
    CrossSectionSettings settings = Sphere();
    settings.PointSet = SpherePointSet::Fibonacci;
    // 800 over 8 copies is exactly 100 each. The lattice takes any count, so nothing is rounded up
    // and the indices below hold.
    settings.Directions = 800;
    settings.KeepAreas = true;
    // Several threads, to show that the sums follow the order of the directions and not the order
    // in which the threads finish.
    settings.Threads = 3;
    const CrossSectionResult result =
        ComputeCrossSection(CollisionAtomsOf(RandomMolecule(15, 8)), settings);
    ASSERT_EQ(result.Areas.size(), 800u);
    std::vector<double> means;
    // The areas lie copy after copy, so copy 3 is entries 300 to 399.
    for (std::size_t copy = 0; copy < 8; ++copy) {
        long double weighted = 0.0L, weights = 0.0L;
        for (std::size_t i = 0; i < 100; ++i) {
            weighted += 1.0L * result.Areas[copy * 100 + i];
            weights += 1.0;
        }
        // Each copy's mean is rounded to double before the means are averaged. Keeping it in long
        // double could change the last bit of the result.
        means.push_back(static_cast<double>(weighted / weights));
    }
    long double sum = 0.0L;
    for (const double mean : means) sum += mean;
    const long double mean = sum / 8;
    long double squares = 0.0L;
    for (const double copyMean : means) squares += (copyMean - mean) * (copyMean - mean);
    EXPECT_EQ(Bits(result.Mean), Bits(static_cast<double>(mean)));
    // Dividing by 7 gives the variance of one copy's mean, with 8 copies and one degree of freedom
    // spent on their average. Dividing by 8 then gives the variance of the average itself.
    EXPECT_EQ(Bits(result.StandardError), Bits(static_cast<double>(std::sqrt(squares / 7 / 8))));
}

TEST(SphereSummaryLine, GivesTheRelativeErrorOrSaysThereIsNone) {
    // For 0.061 on 64.155 the relative error is 100 * 0.061 / 64.155 = 0.095 %. The decimal
    // character changes only the numbers, not the commas between the fields. A mean that is 0 or
    // not finite has no relative error and prints n/a.
    const struct {
        double Mean, Error;
        char Decimal;
        const char* Line;
    } cases[] = {
        {64.155, 0.061, '.', "Directions: 2048,  rGas = 1,  Sigma = 64.155,  SE = 0.061 (0.095 %)"},
        {64.155, 0.061, ',', "Directions: 2048,  rGas = 1,  Sigma = 64,155,  SE = 0,061 (0,095 %)"},
        {0.0, 0.0, '.', "Directions: 2048,  rGas = 1,  Sigma = 0.000,  SE = 0.000 (n/a)"},
        {NAN, NAN, '.', "Directions: 2048,  rGas = 1,  Sigma = NAN,  SE = NAN (n/a)"},
        {INFINITY, NAN, '.', "Directions: 2048,  rGas = 1,  Sigma = INF,  SE = NAN (n/a)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SphereSummaryLine(2048, 1.0, c.Mean, c.Error, c.Decimal), c.Line);
}

// Takes one radius per atom, unlike AtomsInThePlane. The radii are copied, not moved, because they
// are read again for the squares. A negative radius keeps its sign and has a positive square.
CollisionAtoms AtomsOnTheXAxis(std::vector<double> x, std::vector<double> radius) {
    CollisionAtoms atoms;
    atoms.X = std::move(x);
    atoms.Y.assign(atoms.X.size(), 0.0);
    atoms.Z.assign(atoms.X.size(), 0.0);
    atoms.CollisionRadius = radius;
    for (const double r : radius) atoms.CollisionRadiusSq.push_back(r * r);
    return atoms;
}

// A grid that cannot measure the molecule is said so, for the window and the command line to warn.
TEST(GridFit, TellsACellWiderThanTheSmallestRadiusAndDiscsLeftOutOfTheFrame) {
    // The smallest disc is a diameter, so a radius of 2 gives 4. For 1e10 A apart the frame is
    // widened to the atoms and their radii, and a cell of about 3.3e7 A dwarfs the 2.9 A radius.
    // At 1e308 the frame stays at 10 * 2^0.4 = 13.2 A, so the cells are fine but one disc lies
    // outside. Among the awkward radii, 1.5 is the smallest usable magnitude, which gives 3.
    const struct {
        const char* Name;
        std::vector<double> X, Radius;
        Averaging Average;
        double CellWidth, SmallestDisc;
        std::int64_t DiscsOutside;
        bool TooCoarse;
    } cases[] = {
        {"one disc", {0.0}, {2.0}, Averaging::Grid, 10.0 / 300, 4.0, 0, false},
        {"1e10 apart", {0.0, 1e10}, {2.9, 2.9}, Averaging::Grid, (1e10 + 5.8) / 300, 5.8, 0, true},
        {"1e10 apart, sphere",
         {0.0, 1e10},
         {2.9, 2.9},
         Averaging::Sphere,
         (1e10 + 5.8) / 300,
         5.8,
         0,
         true},
        // Too far out to widen the frame: the grid never sees it.
        {"at 1e308",
         {0.0, 1e308},
         {2.9, 2.9},
         Averaging::Grid,
         10 * std::pow(2.0, 0.4) / 300,
         5.8,
         1,
         false},
        // Discs cover as far as the radius' magnitude; a zero radius and an infinite one have no
        // size to compare.
        {"awkward radii",
         {0.0, 1.0, 2.0, 3.0},
         {0.0, -1.5, INFINITY, 2.0},
         Averaging::Grid,
         NAN,
         3.0,
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CrossSectionSettings settings;
        settings.Average = c.Average;
        settings.Method = MethodKind::ProjectionGrid;
        // Either count may apply, depending on the averaging. Both are small because only the fit
        // is looked at, not the mean.
        settings.OrientationCount = 1;
        settings.Directions = 8;
        const CrossSectionResult result =
            ComputeCrossSection(AtomsOnTheXAxis(c.X, c.Radius), settings);
        // A cell width of NAN in the table means that the case makes no claim about it.
        if (!std::isnan(c.CellWidth)) {
            EXPECT_NEAR(result.Fit.CellWidth, c.CellWidth, 1e-12 * c.CellWidth);
        }
        EXPECT_EQ(result.Fit.SmallestDisc, c.SmallestDisc);
        EXPECT_EQ(result.Fit.DiscsOutside, c.DiscsOutside);
        EXPECT_EQ(result.Fit.TooCoarse, c.TooCoarse);

        // The exact area has no grid to fit.
        settings.Method = MethodKind::ProjectionExact;
        EXPECT_FALSE(ComputeCrossSection(AtomsOnTheXAxis(c.X, c.Radius), settings).Fit.TooCoarse);
    }
}

TEST(GridFit, IsTooCoarseOnceACellIsWiderThanTheSmallestRadius) {
    // The grid is built directly, so that its cells are exactly 300 / 100 = 3 wide and the limit
    // can be tested to the last bit.
    const ProjectionGrid grid = MakeProjectionGrid(300.0, 100);  // cells 3 A wide
    const std::vector<double> zero = {0.0};
    // A radius equal to the cell width still fits, while the next smaller double does not, so the
    // comparison has to be strict.
    for (const auto& [radius, tooCoarse] :
         {std::pair{3.0, false}, std::pair{std::nextafter(3.0, 0.0), true}}) {
        const std::vector<double> radii = {radius};
        // The one list holding a single 0 serves as x, y and z, which puts one atom at the centre
        // of an unmoved frame.
        const GridFit fit = FitOfGrid(grid, FramePlacement{}, zero, zero, zero, radii);
        EXPECT_EQ(fit.CellWidth, 3.0);
        EXPECT_EQ(fit.TooCoarse, tooCoarse) << radius;
    }
}

}  // namespace
}  // namespace kestrane
