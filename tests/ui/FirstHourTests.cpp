// A new user's first hour in the window: the bundled example through File > Open, the window on
// a laptop's screen, the picture under the mouse, views that follow the file held, and the gas.

#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <QWheelEvent>
#include <cmath>

#include "ConvergencePlot.h"
#include "EnsembleView.h"
#include "PictureView.h"
#include "UiTestSupport.h"
#include "model/Gas.h"
#include "readers/FormatTable.h"

namespace kestrane::testing {
namespace {

// Takes the window through a newcomer's tasks: opening files, turning and zooming the molecule,
// saving pictures, reading the plot and the ensemble table, and choosing the gas. Tests on the
// WindowTest fixture act on its Form, and where a dialog or a running measurement is involved they
// set a hook before the action that calls it. Small helpers send mouse and wheel events straight
// to a widget or accept the layout dialog. The version and help answers are checked on the program
// itself, run as a child process with its output captured.
QString Example(const char* name) {
    return QDir(KESTRANE_EXAMPLES).filePath(QString::fromLatin1(name));
}

// The real modal dialog, accepted as it comes: OK is clicked without touching a choice.
void AcceptXyzDialogAsItComes(TForm1& form, XyzVariant* shown = nullptr) {
    // The hook stays in the form and holds a reference to it and the bare pointer shown, so both
    // must outlive the Open calls that follow. The click is queued before exec(), which blocks
    // until the dialog closes.
    form.RunXyzDialog = [&form, shown] {
        QTimer::singleShot(0, &form, [&form, shown] {
            // Read before the click, so the caller learns which layout was preselected for the
            // file.
            if (shown) *shown = form.Form2->Variant();
            form.Form2->OK->click();
        });
        form.Form2->exec();
    };
}

TEST_F(WindowTest, ANewUserOpensTheBundledExampleThroughFileOpenAndMeasuresIt) {
    // Starts at a layout other than the expected Abalone, so the check below fails if the dialog
    // never appears.
    XyzVariant shown = XyzVariant::SymbolXYZ;
    AcceptXyzDialogAsItComes(*Form, &shown);
    NextFile = Example("naphthalene.xyz");
    // Checked first, so that a missing example is reported as such and not as a failed reading.
    ASSERT_TRUE(QFileInfo::exists(NextFile));
    Form->Open1->trigger();  // File > Open...
    EXPECT_EQ(shown, XyzVariant::Abalone);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    // Naphthalene is C10H8: 10 + 8 = 18 atoms.
    EXPECT_EQ(Form->State.AtomCount, 18);
    Form->Button2->click();  // Calculate sigma
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    ASSERT_EQ(SummaryLines().size(), 1) << MemoLines().join("\n").toStdString();
    EXPECT_TRUE(std::isfinite(Form->State.MeanSigma));
    EXPECT_GT(Form->State.MeanSigma, 0.0);
}

TEST_F(WindowTest, TheXyzDialogOffersTheHeaderlessLayoutForAFileOfSymbolRecords) {
    Form->Form2->RadioButton1->setChecked(true);  // the last choice: the standard layout
    XyzVariant shown = XyzVariant::Abalone;
    AcceptXyzDialogAsItComes(*Form, &shown);
    Open(UiData("chloromethane.xyz"));
    EXPECT_EQ(shown, XyzVariant::SymbolXYZ);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    // Chloromethane is CH3Cl: 1 + 3 + 1 = 5 atoms.
    EXPECT_EQ(Form->State.AtomCount, 5);
}

TEST_F(WindowTest, TheXyzDialogKeepsTheLastChoiceForAFileThatFitsNoLayout) {
    // Pointers to members let the list name the buttons once and pick them from the form's own
    // dialog.
    for (QRadioButton* TForm2::*last :
         {&TForm2::RadioButton7, &TForm2::RadioButton1, &TForm2::RadioButton5}) {
        (Form->Form2->*last)->setChecked(true);
        const XyzVariant before = Form->Form2->Variant();
        // Starts at some layout other than before, so equality at the end proves that the dialog
        // ran: Abalone starts from SymbolXYZ, the other two from Abalone.
        XyzVariant shown =
            before == XyzVariant::Abalone ? XyzVariant::SymbolXYZ : XyzVariant::Abalone;
        AcceptXyzDialogAsItComes(*Form, &shown);
        Open(CoreData("bad/numeric-bad-coordinate.xyz"));
        EXPECT_EQ(shown, before);
    }
    // Both headerless layouts read a file of records alike: the last of them stays.
    Form->Form2->RadioButton7->setChecked(true);
    XyzVariant shown = XyzVariant::Abalone;
    AcceptXyzDialogAsItComes(*Form, &shown);
    Open(UiData("chloromethane.xyz"));
    // The file holds symbols, yet NumberXYZ stays because that layout can read it too. In the
    // earlier test the standard layout could not, and SymbolXYZ took its place.
    EXPECT_EQ(shown, XyzVariant::NumberXYZ);
}

TEST(XyzDialog, EachChoiceDescribesItsLayout) {
    TForm2 dialog;
    // The length check asks for a real description; the words checked below are what tells the
    // three layouts apart.
    for (QRadioButton* button : {dialog.RadioButton5, dialog.RadioButton7, dialog.RadioButton1})
        EXPECT_GT(button->toolTip().size(), 40) << button->text().toStdString();
    EXPECT_TRUE(dialog.RadioButton5->toolTip().contains("symbol"));
    EXPECT_TRUE(dialog.RadioButton7->toolTip().contains("atomic number"));
    EXPECT_TRUE(dialog.RadioButton1->toolTip().contains("number of atoms"));
}

// A laptop's screen, 1366 x 768, less a title bar and a task bar.
constexpr int LaptopWidth = 1366, LaptopHeight = 768 - 80;

TEST_F(WindowTest, TheWindowFitsALaptopScreenWithAndWithoutTheEnsembleGroup) {
    // The first file holds one structure and hides the ensemble group; the second shows it, which
    // gives the left panel more to hold.
    for (const char* file : {"water.log", "three-conformers.mfj"}) {
        SCOPED_TRACE(file);
        Open(UiData(file));
        QApplication::processEvents();
        EXPECT_EQ(Form->EnsembleGroup->isVisible(), QString(file).endsWith(".mfj"));
        // The larger of the hint and the set minimum, in each direction, is what the window must
        // be able to go below: 768 - 80 = 688 in height.
        const QSize minimum = Form->minimumSizeHint().expandedTo(Form->minimumSize());
        EXPECT_LE(minimum.height(), LaptopHeight);
        EXPECT_LE(minimum.width(), LaptopWidth);
        Form->resize(1000, LaptopHeight);
        QApplication::processEvents();
        // resize() does not fail when the size asked for is below the minimum, it just stops
        // there, so the height reached has to be read back.
        EXPECT_LE(Form->height(), LaptopHeight);
        EXPECT_EQ(CutTexts(Form->Panel1), QStringList());
        for (QGroupBox* group : {Form->GroupBox1, Form->GroupBox2, Form->GroupBox3})
            EXPECT_GE(group->width(), 217);
    }
    // The ensemble's button is scrolled into view and does its work.
    QScrollArea* scroll = Form->LeftScroll;
    scroll->ensureWidgetVisible(Form->btnEnsemble);
    QApplication::processEvents();
    // The button is mapped to the viewport's coordinates, where the visible area starts at (0, 0),
    // so contains() tells whether the whole button is in view.
    const QRect button(Form->btnEnsemble->mapTo(scroll->viewport(), QPoint(0, 0)),
                       Form->btnEnsemble->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(button))
        << button.y() << " in " << scroll->viewport()->height();
    // The rectangle is mere geometry; an empty visible region would show that the button is hidden
    // or clipped away.
    EXPECT_FALSE(Form->btnEnsemble->visibleRegion().isEmpty());
    Form->btnEnsemble->click();
    EXPECT_EQ(Form->PictureTabs->currentWidget(), static_cast<QWidget*>(Form->Ensemble));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
}

// Sends the press, ten moves and the release straight to the widget, without the real pointer. A
// drag of 100 pixels arrives as moves to 10, 20 and so on up to 100. The release carries no
// buttons, because an event's buttons are those still held after it.
void Drag(QWidget* view, QPoint from, QPoint to) {
    const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    const int steps = 10;
    // Multiplying before dividing makes the last step, k = 10, land exactly on the end point.
    for (int k = 1; k <= steps; ++k)
        send(QEvent::MouseMove, from + (to - from) * k / steps, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A wheel notch is 120 units, so 3 notches arrive as one event of 360 and a negative count turns
// the other way. The event is placed at the middle of the widget.
void Wheel(QWidget* view, int notches) {
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

TEST_F(WindowTest, ADragTurnsTheMoleculeByTheSlidersAndTheWheelZoomsOnlyTheView) {
    Open(UiData("water.log"));
    const int side = Form->PictureSide();
    const QPoint centre(Form->Image1->width() / 2, Form->Image1->height() / 2);
    const int summaries = SummaryLines().size();
    // Half the picture's side to the right is to give 90 degrees of alpha, a quarter downwards 45
    // of beta, so a whole side stands for 180. Pixels and slider positions are whole numbers,
    // hence the tolerance of 1.
    Drag(Form->Image1, centre, centre + QPoint(side / 2, side / 4));
    const int alpha = Form->TrackBar2->sliderPosition(), beta = Form->TrackBar1->sliderPosition();
    EXPECT_NEAR(alpha, 90, 1);
    EXPECT_NEAR(beta, 45, 1);
    // The drag itself must have measured; no button is clicked here.
    EXPECT_GT(SummaryLines().size(), summaries);
    const QString dragged = SummaryLines().last();
    const double draggedSigma = Form->State.MeanSigma;

    // The same sliders moved by hand in another window give the same figures, bit for bit.
    TForm1 other('.');
    other.OrientationLogPath = LogFolder.filePath("other.csv");
    other.ChooseFile = [] { return UiData("water.log"); };
    other.ShowError = [this](const QString& text) { Errors << text; };
    other.show();
    other.OpenClick();
    // The sliders get the positions read back after the drag, not 90 and 45, since equal figures
    // need equal angles. Moving one slider at a time may add summaries on the way, so the last one
    // is compared.
    other.TrackBar1->setSliderPosition(beta);
    other.TrackBar2->setSliderPosition(alpha);
    other.TrackBar2->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(other.State.MeanSigma, draggedSigma);
    const QStringList otherLines =
        other.Memo1->toPlainText().split(u'\n').filter(QRegularExpression("^Steps: "));
    // last() must not be called on an empty list, so an absent summary ends the test here.
    ASSERT_FALSE(otherLines.isEmpty());
    EXPECT_EQ(otherLines.last(), dragged);

    // The wheel zooms the view and measures nothing; a double click shows the whole frame.
    const QImage whole = Form->Image1->Picture();
    const int before = SummaryLines().size();
    Wheel(Form->Image1, 3);
    EXPECT_GT(Form->PictureZoom(), 1.4);
    EXPECT_NE(Form->Image1->Picture(), whole);
    EXPECT_EQ(Form->State.MeanSigma, draggedSigma);
    EXPECT_EQ(SummaryLines().size(), before);
    Wheel(Form->Image1, -3);
    // The comparison is exact: three notches in and three out must come back to 1.0 itself, and
    // the picture below to the same pixels.
    EXPECT_EQ(Form->PictureZoom(), 1.0);
    EXPECT_EQ(Form->Image1->Picture(), whole);
    Wheel(Form->Image1, -2);
    EXPECT_LT(Form->PictureZoom(), 1.0);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(centre), QPointF(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form->Image1, &twice);
    EXPECT_EQ(Form->PictureZoom(), 1.0);
    EXPECT_EQ(Form->Image1->Picture(), whole);
}

TEST_F(WindowTest, ASavedPictureKeepsTheTypedExtensionOrGetsPngAndCanBeFiner) {
    Open(UiData("water.log"));
    QTemporaryDir folder;
    QString next;
    // The hook refers to next, so each trigger saves to the path assigned just before it.
    Form->ChooseSaveFile = [&next](const QString&, const QString&) { return next; };
    const QSize shown = Form->Image1->Picture().size();

    next = folder.filePath("no-extension");
    Form->SavePicture1->trigger();
    // The bare name must not be written as well: "no-extension" turns into "no-extension.png".
    EXPECT_FALSE(QFileInfo::exists(next));
    EXPECT_EQ(QImageReader(next + ".png").format(), "png");
    // No scale has been chosen yet, so the file has as many pixels as the picture on the screen.
    EXPECT_EQ(QImage(next + ".png").size(), shown);

    next = folder.filePath("picture.jpg");
    Form->SavePicture1->trigger();
    EXPECT_EQ(QImageReader(next).format(), "jpeg");

    next = folder.filePath("picture.bmp");
    Form->SavePicture1->trigger();
    EXPECT_EQ(QImageReader(next).format(), "bmp");

    for (QAction* scale : {Form->PictureScale2, Form->PictureScale4}) {
        scale->trigger();
        const int factor = Form->SavedPictureScale();
        // The factor in the name gives each scale a file of its own, so an earlier picture cannot
        // pass for the new one.
        next = folder.filePath(QStringLiteral("picture-%1x.png").arg(factor));
        Form->SavePicture1->trigger();
        // The scale multiplies both sides: a view of 300 by 300 saved at 4 gives 1200 by 1200.
        EXPECT_EQ(QImage(next).size(), Form->Image1->size() * factor);
    }
    EXPECT_EQ(Form->SavedPictureScale(), 4);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
}

TEST_F(WindowTest, TheConvergencePlotIsClearedWhenAnotherFileOpensAndShowsNoAxesWhileEmpty) {
    // Adds up isVisible() as 0 or 1, so the result counts the axes shown: 0 for an empty plot, 2
    // once both are there.
    const auto axesShown = [this] {
        int shown = 0;
        for (QAbstractAxis* axis : Form->Plot->chart()->axes()) shown += axis->isVisible();
        return shown;
    };
    EXPECT_EQ(axesShown(), 0);
    Open(UiData("water.log"));
    Form->Button2->click();
    Form->Plot->Flush();
    EXPECT_GT(Form->Plot->AreaCount(), 0u);
    EXPECT_EQ(axesShown(), 2);
    // The orientations' axis has whole-number ticks only.
    auto* orientations =
        qobject_cast<QValueAxis*>(Form->Plot->chart()->axes(Qt::Horizontal).first());
    // The cast gives null for another kind of axis, and the lines below dereference it.
    ASSERT_NE(orientations, nullptr);
    EXPECT_EQ(orientations->tickType(), QValueAxis::TicksDynamic);
    EXPECT_GE(orientations->tickInterval(), 1.0);
    // A whole number equals its own rounding: 2 passes, while 2.5 would round to 3 and fail. The
    // check for at least 1 rules out an interval of 0.
    EXPECT_EQ(orientations->tickInterval(), std::round(orientations->tickInterval()));

    Open(UiData("chloromethane.xyz"));
    // Nothing is measured after this Open, so the opening alone must have emptied the plot.
    EXPECT_EQ(Form->Plot->AreaCount(), 0u);
    EXPECT_EQ(Form->Plot->EstimateCount(), 0u);
    EXPECT_EQ(axesShown(), 0);

    // A sphere run that has only just begun shows no 0 to 1 frame either.
    Form->cbAveraging->setCurrentIndex(1);
    bool looked = false;
    // The hook runs while Button2's click is still measuring. It looks once, at the first yield,
    // and checks the axes if no estimate has arrived by then.
    Form->OnYield = [&] {
        if (looked) return;
        looked = true;
        if (Form->Plot->EstimateCount() == 0) {
            Form->Plot->Flush();
            EXPECT_EQ(axesShown(), 0);
        }
    };
    Form->Button2->click();
    // Without this, a run that never yielded would pass with the check inside the hook never
    // reached.
    EXPECT_TRUE(looked);
    Form->Plot->Flush();
    EXPECT_EQ(axesShown(), 2);
}

TEST_F(WindowTest, AfterAnEnsembleTheStatusLineAndTheEnsembleGroupAgree) {
    Open(UiData("three-conformers.mfj"));
    Form->btnEnsemble->click();
    EXPECT_EQ(Form->Ensemble->Rows().size(), 3u);
    EXPECT_TRUE(Form->lbStructure->text().startsWith("Structure 1 of 3"));
    // The run covers structures 2 and 3 as well, yet structure 1 stays on show, and the status
    // line has to name that one.
    EXPECT_EQ(Form->lbAngle->text(), "3 of 3 structures measured; structure 1 is shown.");
    EXPECT_FALSE(Form->lbAngle->text().contains("Structure 3 of 3"));
}

TEST_F(WindowTest, TheEnsembleTableGivesRelativeEnergiesNoEnergyTitlesAndFitsItsFigures) {
    QTemporaryDir folder;
    const QString path = folder.filePath("conformers.xyz");
    {
        // The inner block destroys the QFile at its end, which writes out and closes the file
        // before Open reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first two comments are bare energies and must leave the title empty. The third has
        // words around its number, so it is kept whole as a title and still yields an energy.
        const char* comments[] = {"-76.40", "-76.41", "water, the third; energy: -76.39"};
        for (const char* comment : comments)
            file.write(QStringLiteral("3\n%1\nO 0 0 0.119262\nH 0 0.763239 -0.477047\n"
                                      "H 0 -0.763239 -0.477047\n")
                           .arg(comment)
                           .toUtf8());
    }
    XyzChoice = [](TForm2& dialog) { dialog.RadioButton1->setChecked(true); };
    Open(path);
    ASSERT_EQ(Form->StructureCount(), 3);
    Form->btnEnsemble->click();
    QTableWidget* table = Form->Ensemble->Table;
    ASSERT_EQ(table->rowCount(), 3);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    const int title = headers.indexOf("Title");
    const int relative = headers.indexOf("Relative energy (kcal/mol)");
    ASSERT_GE(title, 0);
    // This also fails when both headers are missing: indexOf() then gives -1 for each, and -1 is
    // not -1 + 1.
    ASSERT_EQ(relative, headers.indexOf("Energy (hartree)") + 1);
    EXPECT_EQ(table->item(0, title)->text(), "");
    EXPECT_EQ(table->item(1, title)->text(), "");
    EXPECT_EQ(table->item(2, title)->text(), "water, the third; energy: -76.39");
    // Energies are relative to the lowest, -76.41 in the second row. -76.40 lies 0.01 hartree
    // above it, and at about 627.51 kcal/mol per hartree that is 6.28; -76.39 lies 0.02 above,
    // which is 12.55.
    EXPECT_EQ(table->item(0, relative)->text(), "6.28");
    EXPECT_EQ(table->item(1, relative)->text(), "0.00");
    EXPECT_EQ(table->item(2, relative)->text(), "12.55");
    // Every column of figures is as wide as its header and its cells need.
    for (int c = 0; c < table->columnCount(); ++c) {
        // The title and the last column are left out, as the widths checked here are those of the
        // columns between and before them.
        if (c == title || c + 1 == table->columnCount()) continue;
        SCOPED_TRACE(headers[c].toStdString());
        // The hint is the width the header's own text needs; the cells are measured separately
        // below, in the table's font.
        EXPECT_GE(table->columnWidth(c), table->horizontalHeader()->sectionSizeHint(c));
        for (int r = 0; r < table->rowCount(); ++r)
            EXPECT_GT(table->columnWidth(c),
                      table->fontMetrics().horizontalAdvance(table->item(r, c)->text()));
    }
}

// The program run as from a terminal without any display: no X, no Wayland, no platform chosen.
struct ProgramRun {
    // Stays -1 if the program does not finish in time and becomes -2 if it crashes, so neither can
    // be taken for the exit code 0 of a success.
    int Status = -1;
    QString Out, Err;
};

ProgramRun RunWithoutDisplay(const QStringList& arguments) {
    // A copy of this process's environment: removing names from it affects the child alone, and
    // the other variables still reach it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KESTRANE_PROGRAM), arguments);
    ProgramRun run;
    // Waits up to 30 seconds. On a timeout the child is killed and waited for, so that the
    // QProcess is not destroyed while it still runs.
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.Status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    run.Out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

// Turns each run of white space, line breaks included, into one space, so "a", a line break and an
// indented "b" compare equal to "a b".
QString Simplified(const QString& text) {
    return text.simplified();
}

TEST(ProgramWithoutDisplay, AnswersVersionAndHelp) {
    for (const char* option : {"--version", "-v"}) {
        const ProgramRun run = RunWithoutDisplay({option});
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        // The version is joined to the name at compile time, so the macro must expand to a string
        // literal. trimmed() drops the line end of the output.
        EXPECT_EQ(run.Out.trimmed(), "Kestrane " KESTRANE_PROGRAM_VERSION);
    }
    for (const char* option : {"--help", "-h"}) {
        const ProgramRun run = RunWithoutDisplay({option});
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        // Qt names the platform plugin when it cannot start a display, so the help must be
        // answered without one.
        EXPECT_FALSE(run.Err.contains("platform plugin")) << run.Err.toStdString();
        for (const char* expected :
             {"--screenshot", "--sphere", "--precision", "--show", "--version", "FILE"})
            EXPECT_TRUE(run.Out.contains(expected)) << expected;
        // Every format of the format table, as its list text gives them (the help wraps lines).
        EXPECT_TRUE(
            Simplified(run.Out).contains(Simplified(QString::fromStdString(FormatListText()))))
            << run.Out.toStdString();
    }
}

// Positions in the method box, used with setCurrentIndex below, so they must follow the order of
// its items.
constexpr int Projection = 0, Trajectory = 2;

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// Asks the model for one row's flags. This is separate from the box's own isEnabled(): the box can
// be open for choice while a row in it is not.
bool ItemEnabled(const QComboBox* box, int row) {
    return box->model()->flags(box->model()->index(row, 0)) & Qt::ItemIsEnabled;
}

TEST_F(WindowTest, NitrogenIsOfferedWithTheTrajectoryMethodAndReachesTheRequest) {
    QComboBox* gas = Form->cbGas;
    EXPECT_EQ(Items(gas), (QStringList{"Helium", "Nitrogen"}));
    EXPECT_EQ(gas->currentData().toString(), "he");
    EXPECT_FALSE(gas->toolTip().isEmpty());
    // Looked up by the item's data, not by its position or its displayed name.
    const int nitrogen = gas->findData("n2");
    // The projection approximation (and the hard spheres) are helium's: nitrogen is not offered.
    EXPECT_FALSE(gas->isEnabled());
    EXPECT_FALSE(ItemEnabled(gas, nitrogen));
    EXPECT_EQ(Form->edGasMass->text(), "4");

    Form->cbMethod->setCurrentIndex(Trajectory);
    EXPECT_TRUE(gas->isEnabled());
    EXPECT_TRUE(ItemEnabled(gas, nitrogen));
    EXPECT_EQ(Items(Form->cbPotential), (QStringList{"mobcal2000", "mobcal2012", "mobcalmpi"}));
    gas->setCurrentIndex(nitrogen);
    const Gas n2 = *FindGas("n2");
    // The neutral mass the user left alone follows the gas; the potentials are nitrogen's.
    EXPECT_EQ(Form->edGasMass->text(), "28.0134");
    // The text must also convert back to exactly the number in the gas table, so a shortened
    // display would fail here.
    EXPECT_EQ(Form->edGasMass->text().toDouble(), n2.StandardMass);
    EXPECT_EQ(Items(Form->cbPotential), (QStringList{"kim2008", "mobcalmpi"}));
    EXPECT_EQ(Form->cbPotential->currentText().toStdString(), n2.PairParameters);

    // The window's request is the command line's for --method tm --gas n2.
    GivenOptions commandLine;
    commandLine.Set("method", OptionValue::Text("tm"));
    commandLine.Set("gas", OptionValue::Text("n2"));
    const SigmaRequest expected = BuildSigmaRequest(commandLine);
    const SigmaRequest window = BuildSigmaRequest(Form->MeasureOptions());
    EXPECT_EQ(window.Measure.BufferGas, expected.Measure.BufferGas);
    // The command line side names no potential, so this compares its default for nitrogen with the
    // entry the window selected when the gas changed.
    EXPECT_EQ(window.Potential, expected.Potential);
    EXPECT_EQ(window.Measure.BufferGas.Name, "n2");

    // Another method shows helium and its mass; the trajectory method gets nitrogen back.
    Form->cbMethod->setCurrentIndex(Projection);
    EXPECT_EQ(gas->currentData().toString(), "he");
    EXPECT_EQ(Form->edGasMass->text(), "4");
    EXPECT_FALSE(BuildSigmaRequest(Form->MeasureOptions()).Measure.BufferGas.Name != "he");
    Form->cbMethod->setCurrentIndex(Trajectory);
    EXPECT_EQ(gas->currentData().toString(), "n2");
    EXPECT_EQ(Form->edGasMass->text(), "28.0134");

    // A mass the user typed is theirs whatever the gas.
    Form->edGasMass->setText("28");
    gas->setCurrentIndex(gas->findData("he"));
    // 28 differs from both 4 and 28.0134, so a field overwritten with either gas's mass would
    // show.
    EXPECT_EQ(Form->edGasMass->text(), "28");
    EXPECT_EQ(Items(Form->cbPotential), (QStringList{"mobcal2000", "mobcal2012", "mobcalmpi"}));
}

TEST_F(WindowTest, TheTrajectoryMethodMeasuresInNitrogen) {
    QTemporaryDir folder;
    const QString path = folder.filePath("water.xyz");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The last column gives the atoms partial charges that cancel: -0.8 + 0.4 + 0.4 = 0.
        file.write(
            "3\ncharged water\nO 0 0 0.119262 -0.8\nH 0 0.763239 -0.477047 0.4\n"
            "H 0 -0.763239 -0.477047 0.4\n");
    }
    XyzChoice = [](TForm2& dialog) { dialog.RadioButton1->setChecked(true); };
    Open(path);
    Form->cbMethod->setCurrentIndex(Trajectory);
    Form->cbGas->setCurrentIndex(Form->cbGas->findData("n2"));
    // A coarse 5 percent is enough, since the result is checked just for being finite and above
    // zero.
    Form->edPrecision->setText("5");
    Form->Threads = 2;
    Form->Button2->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    ASSERT_TRUE(Form->ScatteringResult().has_value());
    EXPECT_TRUE(std::isfinite(Form->ScatteringResult()->MeanSigma));
    EXPECT_GT(Form->ScatteringResult()->MeanSigma, 0.0);
}

// A crystal's waters are no part of a gas-phase ion: the macromolecule dialog offers them left
// out, and a file opened without the dialog leaves them out too.
TEST_F(WindowTest, CrystalWatersAreLeftOutUnlessKept) {
    const QString file = CoreData("mmcif/hetero-group-pdb.cif");  // 13 atoms, 2 of them HOH
    bool offeredWithout = false;
    Form->AskMacromoleculeOptions = [&](MacromoleculeFilter& filter,
                                        const std::vector<std::string>&) {
        // Noted before anything is changed, so it records what the filter offers at first.
        // Returning true accepts the filter as it stands.
        offeredWithout = filter.NoWater;
        return true;
    };
    Open(file);
    EXPECT_TRUE(offeredWithout);
    // 13 atoms less the 2 of the waters leaves 11.
    EXPECT_EQ(Form->State.AtomCount, 11);

    Form->AskMacromoleculeOptions = [](MacromoleculeFilter& filter,
                                       const std::vector<std::string>&) {
        // The filter comes by reference, so the change made here reaches the reading of the file.
        filter.NoWater = false;
        return true;
    };
    Open(file);
    EXPECT_EQ(Form->State.AtomCount, 13);

    // A window of its own has neither the hook nor the choice made above, so the 11 atoms come
    // from the default filter.
    TForm1 fresh;
    ASSERT_TRUE(fresh.OpenFileGuessingLayout(file));
    EXPECT_EQ(fresh.State.AtomCount, 11);
}

}  // namespace
}  // namespace kestrane::testing
