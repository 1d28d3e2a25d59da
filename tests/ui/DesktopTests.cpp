// The desktop conveniences: dropped files, Open Recent, the settings kept between runs, the keys,
// the saved results log and picture, and the hint before the first file.

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include "FileFilters.h"
#include "IntSpinEdit.h"
#include "PictureView.h"
#include "UiTestSupport.h"

namespace kestrane::testing {
namespace {

// Path is a function because the Folder row needs a directory that exists only while the test
// runs; the other rows ignore the argument.
struct DropCase {
    const char* Name;
    std::function<QString(const QTemporaryDir&)> Path;
    QString ErrorStart;  // empty: opened
};

class Drops : public WindowTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, OpenAsOpenWouldOrSayWhyNot) {
    // A molecule is held before the drop, so that a refused drop has something to leave untouched.
    Open(UiData("water.log"));
    const std::vector<double> x = Form->State.X;
    QTemporaryDir folder;
    const QString path = GetParam().Path(folder);
    Form->OpenDroppedFile(path);  // what the window's drop handler calls with the file's path
    if (GetParam().ErrorStart.isEmpty()) {
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
        EXPECT_EQ(Form->windowTitle(), "Kestrane - " + path);
        // Methanol has 6 atoms and water 3, so the count shows that the dropped file replaced the
        // molecule.
        EXPECT_EQ(Form->State.AtomCount, 6);
        EXPECT_EQ(Form->RecentFiles().first(), path);
    } else {
        ASSERT_EQ(Errors.size(), 1);
        // Only the start is compared, because the message goes on and, for the folder, contains a
        // temporary path that differs from run to run.
        EXPECT_TRUE(Errors[0].startsWith(GetParam().ErrorStart)) << Errors[0].toStdString();
        EXPECT_EQ(Form->State.X, x);  // the molecule held stays
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drops,
    ::testing::Values(
        DropCase{"GaussianOutput", [](const QTemporaryDir&) { return UiData("methanol.out"); }, ""},
        DropCase{"Folder", [](const QTemporaryDir& d) { return d.path(); },
                 "'"},  // "'<folder>' is a folder; drop a file ..."
        DropCase{"UnknownKind", [](const QTemporaryDir&) { return CoreData("bad/molecule.sdf"); },
                 CoreData("bad/molecule.sdf") + ": unknown extension '.sdf'"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, OpenRecentListsTheLastFilesNewestFirst) {
    Open(UiData("water.log"));
    Open(UiData("methanol.out"));
    Open(UiData("water.log"));
    // Opening water.log again moves it to the front instead of adding a second entry, so three
    // opens leave two files.
    EXPECT_EQ(Form->RecentFiles(), (QStringList{UiData("water.log"), UiData("methanol.out")}));
    const QList<QAction*> items = Form->RecentMenu->actions();
    ASSERT_EQ(items.size(), 2);
    // Entry 1 is methanol.out, the older of the two. Triggering it opens the file and moves it to
    // the front, so the positions in items no longer match the recent list afterwards.
    items[1]->trigger();
    EXPECT_EQ(Form->State.AtomCount, 6);
    EXPECT_EQ(Form->RecentFiles().first(), UiData("methanol.out"));
    EXPECT_EQ(Form->OpenDialog1->directory().absolutePath(), QString(KESTRANE_UI_TEST_DATA));
}

TEST_F(WindowTest, SettingsAreKeptBetweenRunsWhenAsked) {
    // The store outlives a window and a test, so it is emptied here and again at the end;
    // otherwise values kept by one test could be restored in another.
    QSettings().clear();
    // Must be set before close, which is when the window writes its settings.
    Form->RemembersSettings = true;
    Open(UiData("water.log"));
    Form->edAtomRadius->setText("1.5");
    Form->seNumAngles->SetText("49");
    Form->edPrecision->setText("0.25");
    Form->cbAveraging->setCurrentIndex(1);
    Form->seCharge->setValue(-3);
    Form->edBoltzmann->setText("350");
    Form->cbEnergyUnit->setCurrentText("kJ/mol");
    Form->resize(900, 700);
    Form->close();

    MakeWindow('.');
    EXPECT_EQ(Form->edAtomRadius->text(), "1.2");  // a window that does not remember
    // Restoring is a call of its own and works in this second window although RemembersSettings
    // was not set there.
    Form->RestoreSettings();
    EXPECT_EQ(Form->edAtomRadius->text(), "1.5");
    EXPECT_EQ(Form->seNumAngles->Value(), 49);
    EXPECT_EQ(Form->edPrecision->text(), "0.25");
    EXPECT_EQ(Form->cbAveraging->currentIndex(), 1);
    EXPECT_EQ(Form->seCharge->value(), -3);
    EXPECT_EQ(Form->edBoltzmann->text(), "350");
    EXPECT_EQ(Form->cbEnergyUnit->currentText(), "kJ/mol");
    EXPECT_EQ(Form->RecentFiles(), QStringList{UiData("water.log")});
    EXPECT_EQ(Form->OpenDialog1->directory().absolutePath(), QString(KESTRANE_UI_TEST_DATA));
    QSettings().clear();
}

// Older runs kept the fields under the widgets' names and the lists' choices by their places in
// the lists: such a file loads as it was meant, and is kept by the options' names from then on.
TEST_F(WindowTest, SettingsOfOlderRunsLoadAsMeantAndAreKeptByOptionName) {
    QSettings().clear();
    {
        // The inner scope destroys this object before a window is made, and QSettings writes
        // pending changes in its destructor.
        QSettings older;
        older.setValue("fields/edAtomRadius", "1.5");
        older.setValue("fields/edIonMass", "200");
        older.setValue("fields/edPressure", "0.5");
        older.setValue("fields/edPrecision", "0.25");
        older.setValue("fields/edBoltzmann", "350");
        older.setValue("fields/seCharge", -2);
        older.setValue("fields/energyUnit", "kcal/mol");
        older.setValue("fields/seNumAngles", "49");
        older.setValue("fields/NumberStep", "150");
        // The three lists were kept as positions: averaging 1 is the sphere entry, radii 2 is
        // "File..." with its path in a key apart, and method 1 is exact hard-sphere scattering.
        older.setValue("fields/averaging", 1);
        older.setValue("fields/radii", 2);
        older.setValue("fields/radiusFile", "/some/where/radii.txt");
        older.setValue("fields/method", 1);
    }
    // Captures this and not the window, so the same checks serve both windows: Form is looked up
    // when the lambda runs.
    const auto expectRestored = [this] {
        EXPECT_EQ(Form->edAtomRadius->text(), "1.5");
        EXPECT_EQ(Form->edIonMass->text(), "200");
        EXPECT_EQ(Form->edPressure->text(), "0.5");
        EXPECT_EQ(Form->edPrecision->text(), "0.25");
        EXPECT_EQ(Form->edBoltzmann->text(), "350");
        EXPECT_EQ(Form->seCharge->value(), -2);
        EXPECT_EQ(Form->cbEnergyUnit->currentText(), "kcal/mol");
        EXPECT_EQ(Form->seNumAngles->Value(), 49);
        EXPECT_EQ(Form->NumberStep->Value(), 150);
        EXPECT_EQ(Form->cbAveraging->currentText(), "Sphere (exact area)");
        EXPECT_EQ(Form->cbRadiusSet->currentText(), "File...");
        EXPECT_EQ(Form->lbRadiusFile->text(), "radii.txt");
        EXPECT_EQ(Form->cbMethod->currentText(), "Exact hard-sphere scattering");
    };
    MakeWindow('.');
    // Needed so that closing this window writes the settings back, which is the conversion the
    // rest of the test looks at.
    Form->RemembersSettings = true;
    Form->RestoreSettings();
    expectRestored();
    Form->close();

    QSettings kept;
    // Choices are now words instead of positions, and radii carries the path itself, so the
    // separate radiusFile key is no longer needed.
    const std::pair<const char*, QString> byOption[] = {{"gas-radius", "1.5"},
                                                        {"ion-mass", "200"},
                                                        {"pressure", "0.5"},
                                                        {"precision", "0.25"},
                                                        {"boltzmann-temperature", "350"},
                                                        {"charge", "-2"},
                                                        {"energy-unit", "kcal/mol"},
                                                        {"angles", "49"},
                                                        {"steps", "150"},
                                                        {"average", "sphere"},
                                                        {"radii", "/some/where/radii.txt"},
                                                        {"method", "ehss"}};
    // Compared as strings, so it does not matter whether a value such as the charge was stored as
    // a number or as text.
    for (const auto& [option, value] : byOption)
        EXPECT_EQ(kept.value(QStringLiteral("fields/") + option).toString(), value) << option;
    // radii and method are left out on purpose: both forms use these two keys, so they must still
    // exist, with the new values checked above.
    for (const char* older :
         {"edAtomRadius", "edIonMass", "edPressure", "edPrecision", "edBoltzmann", "seCharge",
          "energyUnit", "seNumAngles", "NumberStep", "averaging", "radiusFile"})
        EXPECT_FALSE(kept.contains(QStringLiteral("fields/") + older)) << older;

    // What was kept by name loads as the older file did.
    MakeWindow('.');
    Form->RestoreSettings();
    expectRestored();
    QSettings().clear();
}

// The radius set of older runs: its place in the list, and the file apart.
TEST_F(WindowTest, TheRadiusSetOfOlderRunsIsReadByItsPlace) {
    // KeptAs is the single value written on closing. The row with place 1 also has a file path, to
    // show that the path is ignored unless place 2 is chosen.
    const struct {
        int Place;
        const char* File;
        const char* Shown;
        const char* KeptAs;
    } cases[] = {{0, "", "Atoms + gas radius", "default"},
                 {1, "/some/where/radii.txt", "MOBCAL helium", "mobcal-he"},
                 {2, "/some/where/radii.txt", "File...", "/some/where/radii.txt"},
                 // A file that was never named falls back to the default.
                 {2, "", "Atoms + gas radius", "default"}};
    for (const auto& c : cases) {
        // Names the place in a failure message; the two rows with place 2 differ by their file.
        SCOPED_TRACE(c.Place);
        // Closing the window of the previous row left radii as a name, so each round starts from
        // an empty store.
        QSettings().clear();
        QSettings().setValue("fields/radii", c.Place);
        QSettings().setValue("fields/radiusFile", c.File);
        MakeWindow('.');
        Form->RemembersSettings = true;
        Form->RestoreSettings();
        EXPECT_EQ(Form->cbRadiusSet->currentText(), c.Shown);
        Form->close();
        EXPECT_EQ(QSettings().value("fields/radii").toString(), c.KeptAs);
    }
    QSettings().clear();
}

TEST_F(WindowTest, KeysRunCalculateAndStop) {
    Open(UiData("water.log"));
    Form->NumberStep->SetText("100");
    Form->seNumAngles->SetText("9");
    int looks = 0;
    Form->OnYield = [&] {
        // The third look comes when two orientations are done, hence "2 of 9" below. The == sends
        // Escape once.
        if (++looks == 3) QTest::keyClick(Form.get(), Qt::Key_Escape);
    };
    // The key press returns after the scan has ended, so the memo can be read straight away. The
    // stopped scan still writes its one summary line.
    QTest::keyClick(Form.get(), Qt::Key_F5);
    EXPECT_EQ(SummaryLines().size(), 1);
    EXPECT_EQ(MemoLines().last(), "Stopped after 2 of 9 orientations.");
}

TEST_F(WindowTest, TheResultsLogAndThePictureAreSaved) {
    Form->SavePictureClick();
    ASSERT_EQ(Errors.size(), 1);  // nothing to save before the first file
    EXPECT_EQ(Errors[0], "There is no picture to save yet: open a file first.");
    // Cleared so that the count of one near the end belongs to the failed save alone and shows
    // that the good saves raised nothing.
    Errors.clear();

    Open(UiData("water.log"));
    Form->Button2->click();
    QTemporaryDir folder;
    QString next;
    // Holds next by reference, so assigning a new path redirects the following save without
    // another lambda.
    Form->ChooseSaveFile = [&next](const QString&, const QString&) { return next; };

    next = folder.filePath("log.txt");
    Form->SaveLog1->trigger();
    QFile log(next);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The file is the memo's text plus a final newline.
    EXPECT_EQ(QString::fromUtf8(log.readAll()), Form->Memo1->toPlainText() + "\n");

    next = folder.filePath("picture.png");
    Form->SavePicture1->trigger();
    // QImage equality also looks at the pixel format, which a PNG read back need not share with
    // the picture in memory, so both sides are brought to RGB32.
    EXPECT_EQ(QImage(next).convertToFormat(QImage::Format_RGB32),
              Form->Image1->Picture().convertToFormat(QImage::Format_RGB32));

    next = folder.filePath("picture.svg");
    Form->SavePicture1->trigger();
    QFile svg(next);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray drawing = svg.readAll();
    EXPECT_TRUE(drawing.contains("<svg"));
    // One disc per atom of water (a disc whose rounded box is a pixel off square is an ellipse).
    EXPECT_EQ(drawing.count("<circle") + drawing.count("<ellipse"), 3);

    // The folder does not exist, so the file cannot be created; the check covers the start of the
    // message and leaves room for a reason after it.
    next = "/nonexistent/folder/log.txt";
    Form->SaveLog1->trigger();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(
        Errors[0].startsWith("Cannot save the results log to '/nonexistent/folder/log.txt'"))
        << Errors[0].toStdString();
}

TEST_F(WindowTest, ThePictureAreaSaysHowToBeginAndTheDialogListsTheNewFormats) {
    EXPECT_EQ(Form->Image1->HintText, "Open a file (File > Open...) or drop one here.");
    const QStringList filters = Form->OpenDialog1->nameFilters();
    // More than four, so that at least one filter follows the four original rows compared below.
    ASSERT_GT(filters.size(), 4);
    EXPECT_EQ(filters.mid(0, 4), QtNameFilters(GeometryFileFilter));  // the original rows first
    // Joined into one string because the test asks whether a pattern is offered, not in which
    // filter.
    EXPECT_TRUE(filters.join(' ').contains("*.pdb")) << filters.join("; ").toStdString();
    EXPECT_TRUE(filters.join(' ').contains("*.mfj"));
}

}  // namespace
}  // namespace kestrane::testing
