// The averaging group: the sphere averaging against the request layer's step that the command
// line runs, its results line, Stop, the radius sets and their errors, and the live plot.

#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>

#include "ConvergencePlot.h"
#include "IntSpinEdit.h"
#include "UiTestSupport.h"
#include "engine/ScanTexts.h"
#include "readers/RadiusFile.h"
#include "run/CollisionRadii.h"
#include "run/MeasureStructure.h"
#include "run/RequestBuilder.h"
#include "transport/Mobility.h"

namespace kestrane::testing {
namespace {

// What kestrane-cli sigma --average sphere --radii R --precision P gives for a file: the request
// layer's own step on the structure it reads (of a Gaussian output, its last orientation).
SigmaResult CommandLineSphere(const QString& path, const char* radii, const char* precision) {
    // The options go in as text and pass through BuildSigmaRequest, so parsing and defaults are
    // part of the reference and not only the measurement.
    GivenOptions given;
    given.Set("average", OptionValue::Text("sphere"));
    given.Set("radii", OptionValue::Text(radii));
    given.Set("precision", OptionValue::Text(precision));
    SigmaRequest request = BuildSigmaRequest(given);
    // The caller compares the single areas as well as the mean, so the request has to hold on to
    // them.
    request.KeepAreas = true;
    const std::string name = QFile::encodeName(path).toStdString();
    const std::vector<Structure> structures =
        ReadAllStructures(*OpenStructures(name, StructureOptionsFor(request, name)));
    // A wrong count is reported without ending the function; with an empty list, at(0) below then
    // throws, so the test fails instead of reading past the end.
    EXPECT_EQ(structures.size(), 1u);
    return MeasureStructure(request, LoadRadiusSet(request.Radii), name, structures.at(0), 1);
}

// One row drives both sides: RadiusIndex and Radii have to name the same radius set, and Precision
// is typed into the window as well as given to the request.
struct SphereCase {
    const char* Name;
    const char* File;
    int RadiusIndex;  // in the window's list
    const char* Radii;
    const char* Precision;  // as the command line writes it
    char Decimal;           // the window's decimal separator
};

class SphereMatchesTheCommandLine : public WindowTest,
                                    public ::testing::WithParamInterface<SphereCase> {};

// The window grows its sets one call at a time for the plot; the figures must be the command
// line's single adaptive call's, bit for bit, whichever set the precision stops at.
TEST_P(SphereMatchesTheCommandLine, BitForBit) {
    const SphereCase& c = GetParam();
    MakeWindow(c.Decimal);
    Open(UiData(c.File));
    ASSERT_TRUE(Errors.isEmpty());
    Form->cbAveraging->setCurrentIndex(1);
    Form->cbRadiusSet->setCurrentIndex(c.RadiusIndex);
    // The table writes the precision with a point, but the window reads its own separator: the
    // DecimalComma row types "0,5" while the request still gets "0.5".
    Form->edPrecision->setText(QString(c.Precision).replace(u'.', QChar::fromLatin1(c.Decimal)));
    Form->Threads = 2;
    Form->Button2->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();

    const SigmaResult expected = CommandLineSphere(UiData(c.File), c.Radii, c.Precision);
    // Ends the test when there is no result, because the next line dereferences the optional.
    ASSERT_TRUE(Form->SphereResult().has_value());
    const SigmaResult& got = *Form->SphereResult();
    // EXPECT_EQ on doubles allows no tolerance. Adding the same areas in another order can change
    // the last bit and fail here, so a change to the summing has to keep the order of both paths
    // alike.
    EXPECT_EQ(got.MeanSigma, expected.MeanSigma);
    EXPECT_EQ(got.StandardError, expected.StandardError);
    EXPECT_EQ(got.MeasuredOrientations, expected.MeasuredOrientations);
    EXPECT_EQ(got.PrecisionReached, expected.PrecisionReached);
    EXPECT_EQ(got.Areas, expected.Areas);
    EXPECT_EQ(Form->State.GasRadius, expected.GasRadius);
    // The summary must be the last line of the memo, written with the window's separator although
    // the request was given a point.
    EXPECT_EQ(MemoLines().last(), QString::fromStdString(SphereSummaryLine(
                                      expected.MeasuredOrientations, expected.GasRadius,
                                      expected.MeanSigma, expected.StandardError, c.Decimal)));
    // One estimate per set, the last at the directions of the result.
    EXPECT_GE(Form->Plot->EstimateCount(), 1u);
    // The plot holds one area for each entry of the result's Areas, so areas from a set beyond the
    // stopping point, or a set added twice, would show in this count.
    EXPECT_EQ(Form->Plot->AreaCount(), expected.Areas.size());
    EXPECT_EQ(Form->PictureTabs->currentWidget(), Form->Plot);
}

// The Name of a row becomes part of the test's name, so it has to be unique and made of letters
// and digits. The precisions differ so that the adaptive stop is met at different places, from 1
// percent down to 0.02 percent.
INSTANTIATE_TEST_SUITE_P(
    Cases, SphereMatchesTheCommandLine,
    ::testing::Values(SphereCase{"OneSet", "water.log", 0, "default", "1", '.'},
                      SphereCase{"SeveralSets", "methanol.out", 0, "default", "0.02", '.'},
                      SphereCase{"MobcalHelium", "methanol.out", 1, "mobcal-he", "0.05", '.'},
                      SphereCase{"DecimalComma", "water.log", 0, "default", "0.5", ','}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, MobilityUsesTheSphereMean) {
    Open(UiData("methanol.out"));
    Form->cbAveraging->setCurrentIndex(1);
    Form->edPrecision->setText("0.5");
    Form->Button2->click();
    ASSERT_TRUE(Form->SphereResult().has_value());
    // The memo already holds lines from opening and scanning; counting them first lets mid(before)
    // pick out just what Button4 appends.
    const int before = MemoLines().size();
    Form->Button4->click();
    // The test types none of these four values, so they must equal what the window's mobility
    // fields hold at this point. Changing a default in the window means changing it here.
    const MobilityInputs inputs = ParseMobilityInputs("19", "4", "300", "1", '.');
    QStringList expected;
    for (const std::string& line :
         MobilityLines(ComputeMobility(Form->SphereResult()->MeanSigma, inputs), inputs, '.'))
        expected << QString::fromStdString(line);
    EXPECT_EQ(MemoLines().mid(before), expected);
}

TEST_F(WindowTest, StopBeforeTheFirstSetKeepsTheFigureHeld) {
    Open(UiData("methanol.out"));
    Form->Button2->click();  // a grid figure first
    // A finished grid scan leaves a figure to compare with; without it, the check that the stopped
    // scan kept the old value would have nothing real to hold.
    const double held = Form->State.MeanSigma;
    Form->cbAveraging->setCurrentIndex(1);
    Form->edPrecision->setText("0.001");  // far more directions than one look's time
    // Presses Stop from inside the scan at its first look for events, before a full set of
    // directions can be done.
    Form->OnYield = [this] { Form->Stop1->click(); };
    Form->Button2->click();
    EXPECT_FALSE(Form->ScanRunning());
    // The two results part here: the stopped sphere scan leaves no SphereResult, while State still
    // carries the grid mean from before.
    EXPECT_FALSE(Form->SphereResult().has_value());
    EXPECT_EQ(Form->State.MeanSigma, held);
    EXPECT_EQ(MemoLines().last(),
              "Stopped before the first set of directions was complete; there is no figure.");
}

TEST_F(WindowTest, ClosingDuringASphereScanStopsItAndClosesAtOnce) {
    Open(UiData("methanol.out"));
    Form->cbAveraging->setCurrentIndex(1);
    Form->edPrecision->setText("0.001");
    int looks = 0;
    Form->OnYield = [&] {
        // Compares with == so that close is called once, even if the scan looks for events again
        // while it winds down.
        if (++looks == 2) Form->close();
    };
    Form->Button2->click();
    // The click runs the scan and returns after it, so these checks see the window once the scan
    // has unwound.
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(Form->ScanRunning());
}

// Arrange spoils one input of a window that already holds a molecule; Error is the whole text of
// the box, not a part of it.
struct BadInputCase {
    const char* Name;
    std::function<void(TForm1&)> Arrange;
    QString Error;
};

class AveragingBadInput : public WindowTest, public ::testing::WithParamInterface<BadInputCase> {};

// Each gives the error box; the molecule and the figure held stay.
TEST_P(AveragingBadInput, SaysWhatHappenedAndKeepsTheMolecule) {
    XyzChoice = [](TForm2& dialog) { dialog.RadioButton5->setChecked(true); };
    Open(UiData("chloromethane.xyz"));
    ASSERT_TRUE(Errors.isEmpty());
    // A copy, so that a failed scan which touched the coordinates would differ from it.
    const std::vector<double> x = Form->State.X;
    const int lines = MemoLines().size();
    GetParam().Arrange(*Form);
    Form->Button2->click();
    // Exactly one box, and the index below needs it: ASSERT stops the test before Errors[0] is
    // read from an empty list.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], GetParam().Error);
    EXPECT_EQ(Form->State.AtomCount, 5);
    EXPECT_EQ(Form->State.X, x);
    // The failure goes to the error box alone; a line added to the memo would raise this count.
    EXPECT_EQ(MemoLines().size(), lines);
}

// The first row leaves the averaging at its starting choice, so a missing radius is checked for
// the grid scan; the other rows choose sphere averaging before they spoil a field.
INSTANTIATE_TEST_SUITE_P(
    Cases, AveragingBadInput,
    ::testing::Values(BadInputCase{"ElementTheSetLacks",
                                   [](TForm1& form) { form.cbRadiusSet->setCurrentIndex(1); },
                                   "atom 2 (Cl): the radius set mobcal-he has no radius for Cl."},
                      BadInputCase{"PrecisionOutOfRange",
                                   [](TForm1& form) {
                                       // 200 is a proper number and fails on the range alone,
                                       // while "fine" and "1.2.3" below fail in parsing and get
                                       // the other wording.
                                       form.cbAveraging->setCurrentIndex(1);
                                       form.edPrecision->setText("200");
                                   },
                                   "Precision (%): 200 is outside the range 0.001 to 100 "
                                   "(percent)"},
                      BadInputCase{"PrecisionNoNumber",
                                   [](TForm1& form) {
                                       form.cbAveraging->setCurrentIndex(1);
                                       form.edPrecision->setText("fine");
                                   },
                                   "Precision (%): 'fine' is not a valid floating point value."},
                      BadInputCase{"SphereGasRadiusNoNumber",
                                   [](TForm1& form) {
                                       form.cbAveraging->setCurrentIndex(1);
                                       form.edAtomRadius->setText("1.2.3");
                                   },
                                   "Gas atom radius: '1.2.3' is not a valid floating point "
                                   "value."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, ARadiusFileIsReadWhenChosenAndUsedByTheScan) {
    Open(UiData("methanol.out"));
    // A file that cannot serve: the error box, and the default set stays chosen.
    Form->ChooseRadiusFile = [] { return CoreData("radii/missing.txt"); };
    // Index 2 is the "File..." entry. RadiusSetChange is called directly after it, in place of a
    // user's pick, and asks ChooseRadiusFile for the path.
    Form->cbRadiusSet->setCurrentIndex(2);
    Form->RadiusSetChange();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains("missing.txt")) << Errors[0].toStdString();
    EXPECT_EQ(Form->cbRadiusSet->currentIndex(), 0);

    Form->ChooseRadiusFile = [] { return CoreData("radii/helium.txt"); };
    Form->cbRadiusSet->setCurrentIndex(2);
    Form->RadiusSetChange();
    // Still the one error from the missing file, so the good file added none.
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(Form->cbRadiusSet->currentIndex(), 2);
    EXPECT_EQ(Form->lbRadiusFile->text(), "helium.txt");
    Form->Button2->click();
    const RadiusSet file =
        ReadRadiusFile(QFile::encodeName(CoreData("radii/helium.txt")).toStdString());
    // The file's value is taken as the collision radius with nothing added to it, which is why the
    // gas radius in State has to be 0.
    EXPECT_EQ(Form->State.CollisionRadius[0], *RadiusFor(file, Form->State.AtomicNumber[0]));
    EXPECT_EQ(Form->State.GasRadius, 0.0);
}

TEST_F(WindowTest, TheGridScanFeedsThePlotOneOrientationAtATime) {
    Open(UiData("water.log"));
    Form->NumberStep->SetText("100");
    Form->seNumAngles->SetText("16");
    std::size_t seenDuring = 0;
    // Keeps the largest count met during the scan; it stays 0 if the plot is filled only after the
    // last look.
    Form->OnYield = [&] { seenDuring = std::max(seenDuring, Form->Plot->AreaCount()); };
    Form->Button2->click();
    // A grid scan gives an estimate after each orientation, so 16 angles make 16 areas and 16
    // estimates, whereas a sphere scan gives one per set.
    EXPECT_EQ(Form->Plot->AreaCount(), 16u);
    EXPECT_EQ(Form->Plot->EstimateCount(), 16u);
    // Two short of 16, since the last orientations may reach the plot after the final look.
    EXPECT_GE(seenDuring, 14u);  // the plot had its data while the scan ran
    ASSERT_EQ(Form->Plot->MeanSeries->count(), 16);
    // The curve is a running mean, so its last point, index 15 of 16, has to be the very figure
    // the scan reports.
    EXPECT_EQ(Form->Plot->MeanSeries->at(15).y(), Form->State.MeanSigma);
    EXPECT_EQ(Form->Plot->AreaSeries->count(), 16);
    // A slider's one-orientation scan leaves the plot as it was.
    Form->TrackBar2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Form->Plot->AreaCount(), 16u);
}

TEST_F(WindowTest, ThePlotSavesAsPngAndSvg) {
    Open(UiData("water.log"));
    Form->cbAveraging->setCurrentIndex(1);
    Form->Button2->click();
    QTemporaryDir folder;
    for (const char* name : {"plot.png", "plot.svg"}) {
        const QString path = folder.filePath(name);
        Form->Plot->ChooseSaveFile = [path](const QString&) { return path; };
        const QList<QAction*> items = Form->Plot->ContextMenu->actions();
        // The entries are found by position, PNG at 1 and SVG at 2, so a new entry placed before
        // them in the menu breaks this test.
        items[QString(name).endsWith("png") ? 1 : 2]->trigger();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        // Decoding the bytes proves more than that a file exists: fromData gives a null image when
        // they are not a whole PNG.
        if (QString(name).endsWith("png"))
            EXPECT_FALSE(QImage::fromData(bytes, "PNG").isNull());
        else
            EXPECT_TRUE(bytes.contains("<svg")) << name;
    }
    // A place that cannot be written is said.
    Form->Plot->ChooseSaveFile = [](const QString&) {
        return QStringLiteral("/nonexistent/p.png");
    };
    Form->Plot->ContextMenu->actions()[1]->trigger();
    // Errors has gathered since the start of the test, so a count of one also shows that the two
    // saves above raised none.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], "Cannot save the plot to '/nonexistent/p.png'.");
}

}  // namespace
}  // namespace kestrane::testing
