// The method choice: exact hard-sphere scattering and the trajectory method against the request
// layer's step that the command line runs, the controls each method takes, the convergence plot,
// Stop, and the errors that keep the molecule held.

#include <QAreaSeries>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QVariant>
#include <cmath>

#include "ConvergencePlot.h"
#include "EnsembleView.h"
#include "IntSpinEdit.h"
#include "UiTestSupport.h"
#include "run/CollisionRadii.h"
#include "run/MeasureStructure.h"
#include "run/OptionTable.h"
#include "run/RunErrors.h"
#include "text/TextConversions.h"

namespace kestrane::testing {
namespace {

enum { Projection = 0, HardSphere = 1, Trajectory = 2 };

using Options = std::vector<std::pair<const char*, const char*>>;

// What kestrane-cli sigma gives for the first structure of a file with these options.
SigmaResult CommandLineResult(const QString& path, const Options& options) {
    GivenOptions given;
    for (const auto& [name, value] : options) given.Set(name, OptionValue::Text(value));
    const SigmaRequest request = BuildSigmaRequest(given);
    const std::string name = QFile::encodeName(path).toStdString();
    const std::vector<Structure> structures =
        ReadAllStructures(*OpenStructures(name, StructureOptionsFor(request, name)));
    EXPECT_FALSE(structures.empty());
    return MeasureStructure(request, LoadRadiusSet(request.Radii), name, structures.at(0), 1);
}

// Why the command line refuses to measure the first structure of a file, as the error box says it.
QString CommandLineRefusal(const QString& path, const Options& options) {
    try {
        CommandLineResult(path, options);
    } catch (const std::exception& error) {
        return QString::fromStdString(WithFullStop(error.what()));
    }
    ADD_FAILURE() << "measured without complaint";
    return {};
}

// A standard XYZ file whose records end with the atoms' partial charges, as MassCCS writes them.
QString WriteChargedXyz(const QTemporaryDir& folder, const char* name, const char* records) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray text(records);
    file.write(QByteArray::number(text.count('\n')) + "\ncharged\n" + text);
    return path;
}

constexpr const char* ChargedWater =
    "O 0.000 0.000 0.117 -0.834\n"
    "H 0.000 0.757 -0.469 0.417\n"
    "H 0.000 -0.757 -0.469 0.417\n";
// Fluorine has a pair term in mobcal2012 only.
constexpr const char* ChargedFluoromethane =
    "C 0.000 0.000 -0.630 0.120\n"
    "F 0.000 0.000 0.753 -0.300\n"
    "H 1.028 0.000 -0.990 0.060\n"
    "H -0.514 0.890 -0.990 0.060\n"
    "H -0.514 -0.890 -0.990 0.060\n";

// The molecules the tests open.
enum class Fixture {
    MobcalN2o,             // a MOBCAL input with its charges (calc), from the shared data
    ChargedWater,          // an XYZ file with a charge column
    ChargedFluoromethane,  // the same, with an element mobcal2000 has no pair term for
    ChargedChloride,       // the same, with an element the MOBCAL helium radii lack
    Methanol,              // a Gaussian output: no charges
};

class MethodTest : public WindowTest {
  protected:
    // Opens the molecule and gives its path; empty when the fixture is not there.
    QString OpenFixture(Fixture fixture) {
        QString path;
        switch (fixture) {
            case Fixture::MobcalN2o:
                if (!QFileInfo::exists(SharedData("mobcal/n2o.mjf"))) return {};
                path = Folder.filePath("n2o.mfj");
                EXPECT_TRUE(QFile::copy(SharedData("mobcal/n2o.mjf"), path));
                break;
            case Fixture::ChargedWater:
                path = WriteChargedXyz(Folder, "water.xyz", ChargedWater);
                break;
            case Fixture::ChargedFluoromethane:
                path = WriteChargedXyz(Folder, "fluoromethane.xyz", ChargedFluoromethane);
                break;
            case Fixture::ChargedChloride:
                path = WriteChargedXyz(Folder, "chloride.xyz", "Cl 0 0 0 -1\n");
                break;
            case Fixture::Methanol:
                path = UiData("methanol.out");
                break;
        }
        XyzChoice = [](TForm2& dialog) { dialog.RadioButton1->setChecked(true); };
        Open(path);
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
        return path;
    }

    // The rotations at which the plot's mean line ends a set, and the mean there.
    std::vector<QPointF> SetEnds() const {
        std::vector<QPointF> ends;
        const QList<QPointF> points = Form->Plot->MeanSeries->points();
        for (qsizetype i = 1; i < points.size(); i += 2) ends.push_back(points[i]);
        return ends;
    }

    QTemporaryDir Folder;
};

struct MatchCase {
    const char* Name;
    Fixture Molecule;
    int Method;
    const char* Potential;  // the trajectory method's, as the list names it
    const char* Precision;
    Options CommandLine;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.Name;
}

class MethodMatchesTheCommandLine : public MethodTest,
                                    public ::testing::WithParamInterface<MatchCase> {};

// The window feeds its plot set by set; its result must be the command line's, bit for bit.
TEST_P(MethodMatchesTheCommandLine, BitForBit) {
    const MatchCase& c = GetParam();
    const QString path = OpenFixture(c.Molecule);
    if (path.isEmpty()) GTEST_SKIP() << "mobcal/n2o.mjf is not in the shared data";
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    Form->cbMethod->setCurrentIndex(c.Method);
    if (c.Method == Trajectory) Form->cbPotential->setCurrentText(c.Potential);
    Form->edPrecision->setText(c.Precision);
    Form->Threads = 2;
    const int before = MemoLines().size();
    Form->Button2->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();

    const SigmaResult expected = CommandLineResult(path, c.CommandLine);
    ASSERT_TRUE(Form->ScatteringResult().has_value());
    const SigmaResult& got = *Form->ScatteringResult();
    EXPECT_EQ(got.MeanSigma, expected.MeanSigma);
    EXPECT_EQ(got.StandardError, expected.StandardError);
    EXPECT_EQ(got.MeasuredOrientations, expected.MeasuredOrientations);
    EXPECT_EQ(got.Trajectories, expected.Trajectories);
    EXPECT_EQ(got, expected);  // and every other field of the step's result
    EXPECT_TRUE(got.PrecisionReached);
    EXPECT_EQ(Form->State.MeanSigma, expected.MeanSigma);  // what "Calculate mobility " takes

    // The results line, and a line for failed paths when there are any.
    QStringList lines{QString::fromStdString(ResultSummary(expected))};
    if (expected.FailedTrajectories > 0)
        lines << QString::fromStdString(WithFullStop(FailedPathsWarning(expected)));
    EXPECT_EQ(MemoLines().mid(before), lines);

    // The plot ends at the result, with its band.
    EXPECT_EQ(Form->PictureTabs->currentWidget(), Form->Plot);
    ASSERT_FALSE(SetEnds().empty());
    EXPECT_EQ(SetEnds().back(), QPointF(double(expected.MeasuredOrientations), expected.MeanSigma));
    EXPECT_TRUE(Form->Plot->BandSeries->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MethodMatchesTheCommandLine,
    ::testing::Values(MatchCase{"TrajectoryMobcalInput",
                                Fixture::MobcalN2o,
                                Trajectory,
                                "mobcal2000",
                                "3",
                                {{"method", "tm"}, {"precision", "3"}}},
                      MatchCase{
                          "TrajectoryXyzCharges",
                          Fixture::ChargedWater,
                          Trajectory,
                          "mobcal2012",
                          "3",
                          {{"method", "tm"}, {"potential", "mobcal2012"}, {"precision", "3"}}},
                      // The list's MOBCAL helium radii are the hard spheres' own default.
                      MatchCase{"HardSpheres",
                                Fixture::Methanol,
                                HardSphere,
                                "",
                                "0.5",
                                {{"method", "ehss"}, {"precision", "0.5"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Each set of rotations is a point of the plot as it finishes: the figures the command line gives
// for that many rotations.
TEST_F(MethodTest, HardSpheresDrawEverySetOfRotations) {
    OpenFixture(Fixture::Methanol);
    Form->cbMethod->setCurrentIndex(HardSphere);
    Form->edPrecision->setText("0.3");
    Form->Threads = 2;
    Form->Button2->click();
    ASSERT_TRUE(Form->ScatteringResult().has_value());
    const std::vector<QPointF> ends = SetEnds();
    ASSERT_GE(ends.size(), 3u);
    EXPECT_EQ(Form->Plot->EstimateCount(), ends.size());
    for (std::size_t i = 1; i < ends.size(); ++i) EXPECT_EQ(ends[i].x(), 2 * ends[i - 1].x());
    for (const std::size_t set : {std::size_t{0}, ends.size() - 2}) {
        const std::string rotations = std::to_string(static_cast<long long>(ends[set].x()));
        SCOPED_TRACE(rotations);
        const SigmaResult atThatSet = CommandLineResult(
            UiData("methanol.out"), {{"method", "ehss"}, {"directions", rotations.c_str()}});
        EXPECT_EQ(ends[set].y(), atThatSet.MeanSigma);
    }
    EXPECT_EQ(
        Form->lbAngle->text(),
        QStringLiteral("Rotations: %1 of %1").arg(Form->ScatteringResult()->MeasuredOrientations));
}

TEST_F(MethodTest, TheControlsFollowTheMethod) {
    struct Expected {
        int Method;
        bool GridControls, RadiusSet, Potential;
        const char* Precision;  // the field's default for the method
        int Radii;              // the list's default for the method
    };
    OpenFixture(Fixture::Methanol);
    // Through every method and back, each change from the one before.
    const Expected steps[] = {
        {HardSphere, false, true, false, "0.1", 1}, {Trajectory, false, false, true, "1", 0},
        {Projection, true, true, false, "0.1", 0},  {Trajectory, false, false, true, "1", 0},
        {HardSphere, false, true, false, "0.1", 1}, {Projection, true, true, false, "0.1", 0}};
    for (const Expected& step : steps) {
        SCOPED_TRACE(step.Method);
        Form->cbMethod->setCurrentIndex(step.Method);
        for (QWidget* grid : std::initializer_list<QWidget*>{Form->cbAveraging, Form->seNumAngles,
                                                             Form->NumberStep})
            EXPECT_EQ(grid->isEnabled(), step.GridControls) << grid->objectName().toStdString();
        EXPECT_EQ(Form->cbRadiusSet->isEnabled(), step.RadiusSet);
        EXPECT_EQ(Form->cbPotential->isVisible(), step.Potential);
        EXPECT_EQ(Form->edPrecision->text(), step.Precision);
        EXPECT_EQ(Form->cbRadiusSet->currentIndex(), step.Radii);
        // The sliders turn the picture whatever the method.
        EXPECT_TRUE(Form->TrackBar2->isEnabled());
        EXPECT_TRUE(Form->TrackBar1->isEnabled());
    }

    // A value the user chose is kept when the method changes.
    Form->edPrecision->setText("0.7");
    Form->cbRadiusSet->setCurrentIndex(1);
    Form->cbMethod->setCurrentIndex(Trajectory);
    EXPECT_EQ(Form->edPrecision->text(), "0.7");
    Form->cbMethod->setCurrentIndex(Projection);
    EXPECT_EQ(Form->cbRadiusSet->currentIndex(), 1);
}

TEST_F(MethodTest, TheChoicesAreTheTables) {
    const OptionRow& method = OptionNamed("method");
    ASSERT_EQ(Form->cbMethod->count(), static_cast<int>(method.Choices.size()));
    EXPECT_EQ(Form->cbMethod->currentIndex(), Projection);
    // Each named as its row names the choice, holding the choice's name.
    QStringList labels, names;
    for (int i = 0; i < Form->cbMethod->count(); ++i) {
        labels << Form->cbMethod->itemText(i);
        names << Form->cbMethod->itemData(i).toString();
    }
    EXPECT_EQ(labels, (QStringList{"Projection approximation", "Exact hard-sphere scattering",
                                   "Trajectory method"}));
    EXPECT_EQ(names, (QStringList{"pa", "ehss", "tm"}));
    // The potentials offered are those in helium, the gas the window measures in.
    QStringList potentials;
    for (int i = 0; i < Form->cbPotential->count(); ++i)
        potentials << Form->cbPotential->itemText(i);
    EXPECT_EQ(potentials, (QStringList{"mobcal2000", "mobcal2012", "mobcalmpi"}));
    EXPECT_EQ(Form->cbPotential->currentText(), "mobcal2000");
}

struct RefusalCase {
    const char* Name;
    Fixture Molecule;
    std::function<void(TForm1&)> Arrange;
    Options CommandLine;  // that refuse the same
    const char* Message;  // none: the command line's
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class MethodRefusal : public MethodTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each gives the error box; the molecule, the log and the figure held stay.
TEST_P(MethodRefusal, SaysWhyAndKeepsTheMolecule) {
    const RefusalCase& c = GetParam();
    const QString path = OpenFixture(c.Molecule);
    ASSERT_TRUE(Errors.isEmpty());
    Form->Button2->click();  // a grid figure first
    const MoleculeState held = Form->State;
    const int lines = MemoLines().size();
    c.Arrange(*Form);
    Form->Button2->click();

    const QString expected =
        c.Message ? QString(c.Message) : CommandLineRefusal(path, c.CommandLine);
    EXPECT_EQ(Errors, QStringList{expected});
    EXPECT_EQ(Form->State.X, held.X);
    EXPECT_EQ(Form->State.AtomicNumber, held.AtomicNumber);
    EXPECT_EQ(Form->State.CollisionRadius, held.CollisionRadius);
    EXPECT_EQ(Form->State.MeanSigma, held.MeanSigma);
    EXPECT_EQ(MemoLines().size(), lines);
    EXPECT_FALSE(Form->ScatteringResult().has_value());
    EXPECT_FALSE(Form->ScanRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MethodRefusal,
    ::testing::Values(RefusalCase{"TrajectoryWithoutCharges",
                                  Fixture::Methanol,
                                  [](TForm1& form) { form.cbMethod->setCurrentIndex(Trajectory); },
                                  {{"method", "tm"}},
                                  nullptr},
                      RefusalCase{"ElementThePotentialLacks",
                                  Fixture::ChargedFluoromethane,
                                  [](TForm1& form) { form.cbMethod->setCurrentIndex(Trajectory); },
                                  {{"method", "tm"}, {"potential", "mobcal2000"}},
                                  nullptr},
                      RefusalCase{"ElementTheHardSpheresLack",
                                  Fixture::ChargedChloride,
                                  [](TForm1& form) { form.cbMethod->setCurrentIndex(HardSphere); },
                                  {{"method", "ehss"}},
                                  nullptr},
                      RefusalCase{"TemperatureNoNumber",
                                  Fixture::ChargedWater,
                                  [](TForm1& form) {
                                      form.cbMethod->setCurrentIndex(Trajectory);
                                      form.edTemperature->setText("warm");
                                  },
                                  {},
                                  "Temperature (K): 'warm' is not a valid floating point value."},
                      RefusalCase{"PrecisionOutOfRange",
                                  Fixture::ChargedWater,
                                  [](TForm1& form) {
                                      form.cbMethod->setCurrentIndex(HardSphere);
                                      form.edPrecision->setText("0");
                                  },
                                  {},
                                  "Precision (%): 0 is outside the range 0.001 to 100 (percent)"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MethodTest, TheOtherPotentialMeasuresWhatTheFirstLacks) {
    OpenFixture(Fixture::ChargedFluoromethane);
    Form->cbMethod->setCurrentIndex(Trajectory);
    Form->cbPotential->setCurrentText("mobcal2012");
    Form->edPrecision->setText("5");
    Form->Button2->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    ASSERT_TRUE(Form->ScatteringResult().has_value());
    EXPECT_EQ(Form->ScatteringResult()->Potential, "mobcal2012");
    EXPECT_TRUE(MemoLines().last().startsWith("TM in he (mobcal2012), T = 300 K,  Sigma = "))
        << MemoLines().last().toStdString();
}

// MobCal-MPI's nine-column layout carries each atom's MMFF94 parameters: the window measures with
// them as the command line does, and without them says what is missing.
TEST_F(MethodTest, MobcalMpisPotentialTakesTheFilesOwnParameters) {
    const QString path = CoreData("mfj/methylammonium-mobcalmpi.mfj");
    Open(path);
    Form->cbMethod->setCurrentIndex(Trajectory);
    Form->cbPotential->setCurrentText("mobcalmpi");
    Form->edPrecision->setText("10");
    Form->Button2->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    ASSERT_TRUE(Form->ScatteringResult().has_value());
    GivenOptions given;
    given.Set("method", OptionValue::Text("tm"));
    given.Set("potential", OptionValue::Text("mobcalmpi"));
    given.Set("precision", OptionValue::Text("10"));
    const SigmaRequest request = BuildSigmaRequest(given);
    const std::string name = QFile::encodeName(path).toStdString();
    const std::vector<Structure> structures =
        ReadAllStructures(*OpenStructures(name, StructureOptionsFor(request, name)));
    const SigmaResult expected =
        MeasureStructure(request, LoadRadiusSet(request.Radii), name, structures.at(0), 1);
    EXPECT_EQ(Form->ScatteringResult()->MeanSigma, expected.MeanSigma);
    EXPECT_EQ(Form->ScatteringResult()->Potential, "mobcalmpi");

    OpenFixture(Fixture::ChargedFluoromethane);
    Form->cbMethod->setCurrentIndex(Trajectory);
    Form->cbPotential->setCurrentText("mobcalmpi");
    Form->Button2->click();
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_TRUE(Errors.last().contains("needs each atom's MMFF94 parameters"))
        << Errors.last().toStdString();
}

TEST_F(MethodTest, StopBeforeTheFirstSetKeepsTheFigureHeld) {
    OpenFixture(Fixture::Methanol);
    Form->Button2->click();  // a grid figure first
    const double held = Form->State.MeanSigma;
    Form->cbMethod->setCurrentIndex(HardSphere);
    Form->edPrecision->setText("0.001");
    Form->OnYield = [this] { Form->Stop1->click(); };
    Form->Button2->click();
    EXPECT_FALSE(Form->ScanRunning());
    EXPECT_FALSE(Form->ScatteringResult().has_value());
    EXPECT_EQ(Form->State.MeanSigma, held);
    EXPECT_EQ(MemoLines().last(),
              "Stopped before the first set of rotations was complete; there is no figure.");
}

// A file of several structures is measured by the method chosen, each with its own charges.
TEST_F(MethodTest, TheEnsembleTakesTheMethod) {
    Open(UiData("three-conformers.mfj"));
    ASSERT_EQ(Form->StructureCount(), 3);
    Form->cbMethod->setCurrentIndex(Trajectory);
    Form->edPrecision->setText("5");
    Form->btnEnsemble->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    const std::string name = QFile::encodeName(UiData("three-conformers.mfj")).toStdString();
    GivenOptions given;
    given.Set("method", OptionValue::Text("tm"));
    given.Set("precision", OptionValue::Text("5"));
    const SigmaRequest request = BuildSigmaRequest(given);
    const std::vector<Structure> structures =
        ReadAllStructures(*OpenStructures(name, StructureOptionsFor(request, name)));
    ASSERT_EQ(structures.size(), 3u);
    for (const Structure& structure : structures) {
        SCOPED_TRACE(structure.Frame);
        const SigmaResult expected =
            MeasureStructure(request, LoadRadiusSet(request.Radii), name, structure, 1);
        EXPECT_EQ(Form->Ensemble->Rows().at(structure.Frame - 1).Sigma, expected.MeanSigma);
        EXPECT_EQ(Form->Ensemble->Rows().at(structure.Frame - 1).StandardError,
                  expected.StandardError);
    }
}

// The method and its potential are kept with the fields, whose own values the method's defaults
// do not replace on the way back.
TEST_F(MethodTest, TheMethodIsKeptBetweenRuns) {
    QSettings().clear();
    Form->RemembersSettings = true;
    Form->cbMethod->setCurrentIndex(Trajectory);
    Form->cbPotential->setCurrentText("mobcal2012");
    Form->edPrecision->setText("2.5");
    Form->close();

    MakeWindow('.');
    Form->RestoreSettings();
    EXPECT_EQ(Form->cbMethod->currentIndex(), Trajectory);
    EXPECT_EQ(Form->cbPotential->currentText(), "mobcal2012");
    EXPECT_EQ(Form->edPrecision->text(), "2.5");
    EXPECT_FALSE(Form->cbAveraging->isEnabled());
    EXPECT_FALSE(Form->cbPotential->isHidden());
    // The trajectory method's default precision was not the field's: it stays.
    Form->cbMethod->setCurrentIndex(Projection);
    EXPECT_EQ(Form->edPrecision->text(), "2.5");
    EXPECT_TRUE(Form->cbAveraging->isEnabled());
    EXPECT_TRUE(Form->cbPotential->isHidden());
    QSettings().clear();
}

// The method is kept by its name. The settings of older runs kept its place in the list, which is
// read as the method that place held; a name or place no method has leaves the default.
TEST_F(MethodTest, TheMethodIsKeptByNameAndAnOldPlaceReadsAsTheMethodItHeld) {
    struct Case {
        QVariant Saved;
        int Shown;
        const char* SavedAgain;
    };
    const Case cases[] = {{2, Trajectory, "tm"},        {1, HardSphere, "ehss"},
                          {0, Projection, "pa"},        {"tm", Trajectory, "tm"},
                          {"ehss", HardSphere, "ehss"}, {3, Projection, "pa"},
                          {-1, Projection, "pa"},       {"hybrid", Projection, "pa"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Saved.toString().toStdString());
        QSettings().clear();
        QSettings().setValue("fields/method", c.Saved);
        MakeWindow('.');
        Form->RemembersSettings = true;
        Form->RestoreSettings();
        EXPECT_EQ(Form->cbMethod->currentIndex(), c.Shown);
        // The controls follow the method restored.
        EXPECT_EQ(Form->cbPotential->isHidden(), c.Shown != Trajectory);
        EXPECT_EQ(Form->cbAveraging->isEnabled(), c.Shown == Projection);
        Form->close();
        EXPECT_EQ(QSettings().value("fields/method").toString(), c.SavedAgain);
    }
    QSettings().clear();
}

}  // namespace
}  // namespace kestrane::testing
