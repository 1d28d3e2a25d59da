// Opening files, the labels, the results log and the orientation log, the error box, the mobility
// lines, the picture and the clipboard, through the real main window.

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <clocale>
#include <cmath>

#include "IntSpinEdit.h"
#include "PictureView.h"
#include "UiTestSupport.h"
#include "text/TextConversions.h"

namespace kestrane::testing {
namespace {

// Ten times the atom count to the power 0.4, with two decimals: 3 atoms give 15.52 and 8 give
// 22.97. The separator is a point here, so a test of a comma window swaps it. For no atoms this
// would give 0.00 where the window writes NAN, so those tests spell the label out.
QString ScaleLabelFor(int atomCount) {
    return QString::fromStdString(
        "Width of image = " + FormatFixed(10 * std::pow(atomCount, 0.4), 2, '.') + " Angstroms");
}

// One file and what opening it must give. Name becomes part of the test's name, so it must be
// unique in the suite and hold only letters and digits.
struct OpenCase {
    const char* Name;
    QString Path;
    QRadioButton* TForm2::*Layout;  // the XYZ dialog's answer; null for other kinds
    int AtomCount;
};

class OpenEachKind : public WindowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenEachKind, ReadsTheFileAndShowsOneOrientation) {
    const OpenCase& c = GetParam();
    // The shared data files may be absent on a machine; such a case is skipped before anything is
    // opened, and so does not fail.
    if (!QFileInfo::exists(c.Path)) GTEST_SKIP() << "not present: " << c.Path.toStdString();
    if (c.Layout)
        OpenXyz(c.Path, c.Layout);
    else
        Open(c.Path);

    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    EXPECT_EQ(Form->windowTitle(), "Kestrane - " + c.Path);
    // Counts how often the layout dialog came up: once for an XYZ file, not at all for a kind that
    // needs no layout.
    EXPECT_EQ(XyzDialogShown, c.Layout ? 1 : 0);
    // The path, then what the load gave: "8 atoms (C 2, H 6)".
    ASSERT_EQ(MemoLines().size(), 2);
    EXPECT_EQ(MemoLines()[0], c.Path);
    EXPECT_TRUE(MemoLines()[1].startsWith(QString::number(c.AtomCount) + " atoms ("))
        << MemoLines()[1].toStdString();
    EXPECT_EQ(Form->State.AtomCount, c.AtomCount);
    EXPECT_TRUE(Form->Panel1->isVisible());
    EXPECT_TRUE(Form->Panel2->isVisible());
    EXPECT_EQ(Form->lbQuadrate->text(), ScaleLabelFor(c.AtomCount));

    // One orientation at the sliders' angles: the status label and the log's one row agree.
    const QRegularExpression progress(
        R"(^Step: 1, Alpha=0\.00, Beta=0\.00, Sigma\(Alpha,Beta\)=(\d+\.\d\d)$)");
    // The one capture group holds sigma as the label shows it; it is compared with the log's row
    // below.
    const auto match = progress.match(Form->lbAngle->text());
    ASSERT_TRUE(match.hasMatch()) << Form->lbAngle->text().toStdString();
    const QStringList log = LogLines();
    // The heading and one row. The check ends the test on any other size, because log[1] is
    // indexed next.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], "N,   alfa,   beta,   S,   Sigma");
    const QStringList row = log[1].split(u',');
    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(row[1], "   0.00000");
    // The label rounds to two decimals, so it may be off by up to 0.005; the 0.001 more leaves
    // room for the row's own rounding. A sigma of 12.3457 shown as 12.35 differs by 0.0043 and
    // passes.
    EXPECT_NEAR(row[3].toDouble(), match.captured(1).toDouble(), 0.006);
    // Two zeros would agree as well, so the value must also be of a plausible size.
    EXPECT_GT(row[3].toDouble(), 5.0);

    // The picture is painted at the view's size, and is not plain white.
    const QImage& picture = Form->Image1->Picture();
    EXPECT_EQ(picture.size(), Form->Image1->size());
    EXPECT_NE(picture.pixel(picture.width() / 2, picture.height() / 2), qRgb(255, 255, 255));
}

// The same ethane.xyz is read under two layouts, and both must find its 8 atoms. Cases with a null
// layout go through plain Open, so an XYZ file added here needs its radio button.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenEachKind,
    ::testing::Values(OpenCase{"GaussianLogLastTable", UiData("water.log"), nullptr, 3},
                      OpenCase{"GaussianOut", UiData("methanol.out"), nullptr, 6},
                      OpenCase{"Spartan", UiData("formaldehyde.txt"), nullptr, 4},
                      OpenCase{"SymbolXyz", UiData("ethane.xyz"), &TForm2::RadioButton5, 8},
                      OpenCase{"NumberXyz", UiData("ethane.xyz"), &TForm2::RadioButton7, 8},
                      OpenCase{"Abalone", UiData("water-standard.xyz"), &TForm2::RadioButton1, 3},
                      OpenCase{"RealGaussianLog", SharedData("gaussian/g09-MeOH.log"), nullptr, 6},
                      OpenCase{"RealAbalone", SharedData("bench/naph.xyz"), &TForm2::RadioButton1,
                               18}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, StartsWithOnlyThePictureSideAndTheStatusText) {
    EXPECT_EQ(Form->windowTitle(), "Kestrane");
    EXPECT_FALSE(Form->Panel1->isVisible());
    EXPECT_FALSE(Form->Panel2->isVisible());
    EXPECT_EQ(Form->lbAngle->text(), "No file opened.");
    // The label holds one space, not an empty text.
    EXPECT_EQ(Form->lbQuadrate->text(), " ");
    // No scan has run yet, so there is no image at all, not a blank one.
    EXPECT_TRUE(Form->Image1->Picture().isNull());
    // The initial client area, unless the layouts' minimums need more.
    EXPECT_GE(Form->centralWidget()->width(), 746);
    EXPECT_GE(Form->centralWidget()->height(), 557);
}

TEST_F(WindowTest, ControlsHaveTheirRangesStepsHintsAndTexts) {
    struct SliderSettings {
        QSlider* Slider;
        int Maximum, Position, PageStep;
        const char* Hint;
        QLabel* High;
        const char* HighText;
    };
    // Ticks are expected at every page step, so one PageStep serves both checks: 45 cuts the 360
    // degrees into 8 pages, and 10 cuts the radius scale's 100 into 10.
    for (const SliderSettings& c :
         {SliderSettings{Form->TrackBar3, 100, 30, 10, "Atomic radius scaling factor",
                         Form->StaticText2, "1"},
          SliderSettings{Form->TrackBar2, 360, 0, 45, "Rotate the view", Form->StaticText4, "360"},
          SliderSettings{Form->TrackBar1, 360, 0, 45, "Rotate the view", Form->StaticText5,
                         "360"}}) {
        SCOPED_TRACE(c.Slider->objectName().toStdString());
        EXPECT_EQ(c.Slider->minimum(), 0);
        EXPECT_EQ(c.Slider->maximum(), c.Maximum);
        EXPECT_EQ(c.Slider->value(), c.Position);
        EXPECT_EQ(c.Slider->singleStep(), 1);
        EXPECT_EQ(c.Slider->pageStep(), c.PageStep);
        EXPECT_EQ(c.Slider->tickInterval(), c.PageStep);
        EXPECT_EQ(c.Slider->toolTip(), c.Hint);
        EXPECT_EQ(c.High->text(), c.HighText);
    }
    EXPECT_EQ(Form->seNumAngles->toolTip(), "Number of angles");
    EXPECT_EQ(Form->NumberStep->toolTip(), "Number of steps");
    EXPECT_EQ(Form->seNumAngles->text(), "100");
    EXPECT_EQ(Form->NumberStep->text(), "300");
    // The space at the end belongs to the expected text.
    EXPECT_EQ(Form->Button4->text(), "Calculate mobility ");
    QStringList menus;
    // Flattens the menu bar into one list, each title followed by its items, so that order counts
    // too. It goes one level down: entries of a nested submenu are not listed. A separator would
    // add an empty text and fail the comparison.
    for (QAction* menu : Form->menuBar()->actions()) {
        menus << menu->text();
        for (QAction* item : menu->menu()->actions()) {
            menus << item->text();
            EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
        }
    }
    // The original items keep their places; the desktop program's own are added before Exit.
    EXPECT_EQ(menus, (QStringList{"&File", "Open...", "Open Recent", "Save results log...",
                                  "Save picture...", "Picture resolution",
                                  "Read every geometry of a Gaussian output", "Exit", "Edit",
                                  "Copy picture", "&Help", "About..."}));
}

// The empty path stands for a cancelled dialog. No molecule has been loaded, so the scan runs on
// zero atoms: the width comes out as NAN, yet the log still gets its heading and one row.
TEST_F(WindowTest, CancelledOpenStillPreparesShowsAndScansTheMoleculeHeld) {
    Open(QString());
    EXPECT_EQ(Form->windowTitle(), "Kestrane");
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_TRUE(Form->Panel1->isVisible());
    EXPECT_EQ(Form->lbQuadrate->text(), "Width of image = NAN Angstroms");
    EXPECT_EQ(LogLines().size(), 2);
    EXPECT_TRUE(Errors.isEmpty());
}

// Unlike a file that cannot be read, one that is read but holds no atoms counts as a load: its
// path is logged and the state has 0 atoms.
TEST_F(WindowTest, AFileWithoutAtomsSaysSoInTheResultsLog) {
    const QString path = UiData("no-orientation-table.log");
    Open(path);
    EXPECT_EQ(MemoLines(), (QStringList{path, "No atoms were found in this file."}));
    EXPECT_EQ(Form->State.AtomCount, 0);
    EXPECT_EQ(Form->lbQuadrate->text(), "Width of image = NAN Angstroms");
}

// Their figure stays as it was (radius 0: the gas radius alone), but the results log names them
// once per load.
TEST_F(WindowTest, AtomsOfNoKnownElementAreNamedInTheResultsLog) {
    const QString uranyl = CoreData("xyz/uranyl-lone-pairs.xyz");
    OpenXyz(uranyl, &TForm2::RadioButton1);
    // Positions in the message count from 1, while the state's arrays count from 0: atom 1 ('U')
    // is CollisionRadius[0] below.
    EXPECT_EQ(MemoLines(), (QStringList{uranyl, "5 atoms (LP 2, O 2, U 1)",
                                        "Atoms 1 ('U'), 4 ('LP') and 5 ('LP') are not "
                                        "elements this program knows; they have radius 0."}));
    EXPECT_EQ(Form->State.AtomCount, 5);
    EXPECT_EQ(Form->State.CollisionRadius[0], 1.2);  // the gas radius alone

    const QString dummy = CoreData("spartan/dummy-atom.txt");
    Open(dummy);
    // The results log grows from load to load. The first load left three lines, so this one starts
    // at index 3; it adds three more, so the next starts at 6.
    EXPECT_EQ(MemoLines().mid(3),
              (QStringList{dummy, "4 atoms (H 2, O 1, X 1)",
                           "Atom 4 ('X') is not an element this program knows; it has radius 0."}));
    // With known elements only, a load adds two lines and no warning.
    Open(UiData("water.log"));
    EXPECT_EQ(MemoLines().mid(6), (QStringList{UiData("water.log"), "3 atoms (H 2, O 1)"}));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
}

TEST_F(WindowTest, AFileThatCannotBeReadKeepsTheMoleculeHeld) {
    const QString first = UiData("water.log");
    Open(first);
    // A copy, taken before the second Open, so that a change to the state would show.
    const std::vector<double> x = Form->State.X;
    const QString missing = UiData("missing-file.log");
    Open(missing);
    EXPECT_EQ(MemoLines().mid(2),
              (QStringList{missing, "This file could not be read; the molecule held is kept."}));
    EXPECT_EQ(Form->State.X, x);
    // X has one entry per atom; this catches a count that was reset while the coordinates stayed.
    EXPECT_EQ(Form->State.AtomCount, static_cast<int>(x.size()));
}

// The title takes the chosen path even though nothing is read from it, and the results log gets no
// line, not even the path.
TEST_F(WindowTest, AFileOfNoKnownKindIsNotRead) {
    Open(UiData("../UiTestMain.cpp"));
    EXPECT_EQ(Form->windowTitle(), "Kestrane - " + UiData("../UiTestMain.cpp"));
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_EQ(XyzDialogShown, 0);
}

TEST_F(WindowTest, AMissingLogFolderMeansNoLogAndNoMessage) {
    // Set before Open, because the scan that Open runs is what writes the log.
    Form->OrientationLogPath = LogFolder.filePath("missing/folder/data.csv");
    Open(UiData("water.log"));
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Form->OrientationLogPath));
    EXPECT_TRUE(Form->lbAngle->text().startsWith("Step: 1, "));
}

TEST_F(WindowTest, CalculateSigmaScansTheRequestedGridAndAddsTheSummary) {
    Open(UiData("water.log"));
    Form->seNumAngles->SetText("4");
    Form->Button2->click();
    EXPECT_EQ(Form->State.CompletedOrientations, 4);
    // The heading and four rows. The row written by Open's own scan is gone, so each scan starts
    // the log afresh instead of adding to it.
    EXPECT_EQ(LogLines().size(), 5);
    const QStringList summaries = SummaryLines();
    ASSERT_EQ(summaries.size(), 1);
    // The summary gives the angles of the last step in radians: pi/2 is 1.571 here and 1.57 in the
    // status label, which has two decimals.
    EXPECT_EQ(summaries[0], QString::fromStdString("Steps: 4,  rGas = 1.2,  Alpha = 1.571,  Beta = "
                                                   "1.571,  Sigma = " +
                                                   FormatFixed(Form->State.MeanSigma, 3, '.')));
    EXPECT_TRUE(Form->lbAngle->text().startsWith("Step: 4, Alpha=1.57, Beta=1.57, "));
}

struct MobilityCase {
    const char* Name;
    double MeanSigma;
    const char* Pressure;
    QStringList Lines;
};

class MobilityLines : public WindowTest, public ::testing::WithParamInterface<MobilityCase> {};

TEST_P(MobilityLines, AppendsTheSeparatorKoAndDLines) {
    Open(UiData("water.log"));
    const int before = MemoLines().size();
    // Open runs a scan of its own, so the wanted mean is put in after it; Button4 then works from
    // this number.
    Form->State.MeanSigma = GetParam().MeanSigma;
    Form->edPressure->setText(GetParam().Pressure);
    Form->Button4->click();
    EXPECT_EQ(MemoLines().mid(before), GetParam().Lines);
}

// Ko falls as sigma grows and does not depend on the pressure: 6.60 x 100 / 250 = 2.64, though the
// pressure is halved as well. The D line repeats the pressure as it was typed.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, MobilityLines,
    ::testing::Values(
        MobilityCase{"Sigma100At1Torr",
                     100,
                     "1",
                     {"=========================",
                      "Ko = 6.60  -  reduced mobility (at 300K and 1atm), cm^2/Vs",
                      "D = 129.79  -  diffusion coefficient at 300K  and 1Torr, cm^2/s"}},
        MobilityCase{"Sigma250AtHalfATorr",
                     250,
                     "0.5",
                     {"=========================",
                      "Ko = 2.64  -  reduced mobility (at 300K and 1atm), cm^2/Vs",
                      "D = 104.00  -  diffusion coefficient at 300K  and 0.5Torr, cm^2/s"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A bad number ends the command with the error box; what ran before stays.
TEST_F(WindowTest, BadFieldsShowTheirTextInTheErrorBox) {
    Open(UiData("water.log"));
    const int lines = MemoLines().size();

    Form->edAtomRadius->setText("abc");
    Form->seNumAngles->SetText("9");
    Form->Button2->click();
    EXPECT_EQ(Errors, QStringList{"'abc' is not a valid floating point value."});
    EXPECT_EQ(Form->State.OrientationCount, 9);  // set before the radius is read
    EXPECT_EQ(MemoLines().size(), lines);        // no scan, no summary

    // Errors gathers texts until it is cleared. The radius field still holds "abc", yet the one
    // error expected now is the gas mass's: an empty field is refused, not taken as 0.
    Errors.clear();
    Form->edGasMass->setText("");
    Form->Button4->click();
    EXPECT_EQ(Errors, QStringList{"'' is not a valid floating point value."});
    // Not even the separator line is added when a field is bad.
    EXPECT_EQ(MemoLines().size(), lines);
}

// In a window whose separator is a point, "1,2" is no number. The radius is needed only after the
// file is loaded, so the atoms and their two lines are there, while the panel and the status label
// stay as at the start.
TEST_F(WindowTest, OpenWithABadGasRadiusReadsTheFileButShowsNothingMore) {
    Form->edAtomRadius->setText("1,2");
    Open(UiData("water.log"));
    EXPECT_EQ(Errors, QStringList{"'1,2' is not a valid floating point value."});
    EXPECT_EQ(Form->State.AtomCount, 3);
    EXPECT_EQ(MemoLines(), (QStringList{UiData("water.log"), "3 atoms (H 2, O 1)"}));
    EXPECT_FALSE(Form->Panel1->isVisible());
    EXPECT_EQ(Form->lbAngle->text(), "No file opened.");
}

// Under a comma locale the fields start in that form, so the first Open works.
TEST_F(WindowTest, CommaLocaleShowsAndReadsCommaNumbers) {
    MakeWindow(',');
    EXPECT_EQ(Form->edAtomRadius->text(), "1,2");
    EXPECT_EQ(Form->edIonMass->text(), "19");
    Open(UiData("water.log"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    EXPECT_TRUE(Form->Panel1->isVisible());
    // One step keeps both angles at zero, so the start of the summary is known in full.
    Form->seNumAngles->SetText("1");
    Form->Button2->click();
    ASSERT_EQ(SummaryLines().size(), 1);
    EXPECT_TRUE(
        SummaryLines()[0].startsWith("Steps: 1,  rGas = 1,2,  Alpha = 0,000,  Beta = 0,000"))
        << SummaryLines()[0].toStdString();
}

// Qt hands the user's locale to the C library at start-up; the window's numbers must not take
// that locale's separator from there.
TEST_F(WindowTest, NumbersStayWholeWhenTheCLibraryHasACommaLocale) {
    // Worked out before the locale is changed, so the expected text cannot pick up a comma itself.
    const QString scale = ScaleLabelFor(3);  // under the "C" locale
    const char* comma = nullptr;
    // Which locales are installed differs between machines. setlocale returns null and changes
    // nothing for a name it does not know, so the first one that works is in force after the loop.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    KeepClassicNumericLocale();  // as at start-up
    MakeWindow(',');
    EXPECT_EQ(Form->edAtomRadius->text(), "1,2");
    Open(UiData("water.log"));
    EXPECT_EQ(Form->lbQuadrate->text(), QString(scale).replace('.', ','));
    // A second window with the other separator in the same process: the separator belongs to the
    // window, not to the program.
    MakeWindow('.');
    EXPECT_EQ(Form->edAtomRadius->text(), "1.2");
    Open(UiData("water.log"));
    EXPECT_EQ(Form->lbQuadrate->text(), scale);
    // The locale is shared by the whole process, so it is put back for the tests that follow. The
    // checks above do not end the test early, so this line is reached.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
}

TEST_F(WindowTest, CopyPutsThePictureOnTheClipboardOrEmptiesIt) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Something must be on the clipboard first, or emptying it could not be seen.
    clipboard->setText("held before");
    Form->CopyPicture1->trigger();
    EXPECT_TRUE(clipboard->text().isEmpty());
    EXPECT_TRUE(clipboard->image().isNull());

    Open(UiData("water.log"));
    Form->Copy1->trigger();  // the picture's pop-up menu
    const QImage copied = clipboard->image();
    EXPECT_EQ(copied.size(), Form->Image1->Picture().size());
    // The clipboard may hand the image back in another pixel format, and images of different
    // formats do not compare equal; both are brought to one format first.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              Form->Image1->Picture().convertToFormat(QImage::Format_RGB32));
}

TEST_F(WindowTest, ThePictureFollowsTheSizeOfTheView) {
    Open(UiData("water.log"));
    const QSize first = Form->Image1->Picture().size();
    Form->resize(Form->width() + 300, Form->height() + 200);
    // The layout and the repaint follow from events, so these must run before the sizes are read.
    QApplication::processEvents();
    // If the view had kept its size, the next check would prove nothing.
    ASSERT_NE(Form->Image1->size(), first);
    EXPECT_EQ(Form->Image1->Picture().size(), Form->Image1->size());

    // Unchecked, scans leave the picture as it was.
    Form->ShowPicture->setChecked(false);
    // The key changes whenever an image is altered or replaced, so an equal key also rules out a
    // repaint with the same pixels.
    const qint64 before = Form->Image1->Picture().cacheKey();
    Form->TrackBar2->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Form->Image1->Picture().cacheKey(), before);
    // Shows that the slider did start a scan: its summary is the only one, since Open and the
    // resize add none.
    EXPECT_EQ(SummaryLines().size(), 1);
}

TEST_F(WindowTest, TheSmallestWindowCutsNoTextOfTheLeftPanel) {
    // One molecule, then an ensemble, whose group adds its fields.
    for (const char* file : {"water.log", "three-conformers.mfj"}) {
        SCOPED_TRACE(file);
        Open(UiData(file));
        // Qt holds a window to its layout's minimum, so asking for 1 x 1 gives the smallest size a
        // user can reach.
        Form->resize(1, 1);
        QApplication::processEvents();
        // Comparing with an empty list makes a failure print the texts that are cut.
        EXPECT_EQ(CutTexts(Form->Panel1), QStringList());
        for (QGroupBox* group : {Form->GroupBox1, Form->GroupBox2, Form->GroupBox3})
            EXPECT_GE(group->width(), 217);
    }
    // The ensemble file comes last in the loop; without this group on show, the second pass would
    // have measured the same fields as the first.
    EXPECT_TRUE(Form->EnsembleGroup->isVisible());
}

TEST_F(WindowTest, ExitClosesTheWindow) {
    Form->Exit1->trigger();
    // Form is still read after the close, so closing must hide the window and not delete it.
    EXPECT_FALSE(Form->isVisible());
}

}  // namespace
}  // namespace kestrane::testing
