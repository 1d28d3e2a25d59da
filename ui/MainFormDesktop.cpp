// The main window's desktop conveniences: dropped files, Open Recent, the settings kept between
// runs, the usual shortcuts, and saving the results log and the picture.

#include <QAction>
#include <QActionGroup>
#include <QImageWriter>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QTabWidget>
#include <algorithm>

#include "IntSpinEdit.h"
#include "MainForm.h"
#include "PictureView.h"
#include "readers/FormatTable.h"
#include "readers/GeometryReaders.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

constexpr int MostRecentFiles = 8;

QString LocalFileOf(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace

void TForm1::BuildDesktopMenus() {
    QMenu* file = menuBar()->actions().first()->menu();
    RecentMenu = new QMenu("Open Recent", file);
    RecentMenu->setObjectName("RecentMenu");
    SaveLog1 = new QAction("Save results log...", file);
    SavePicture1 = new QAction("Save picture...", file);
    ReadAllGaussian1 = new QAction("Read every geometry of a Gaussian output", file);
    ReadAllGaussian1->setCheckable(true);
    ReadAllGaussian1->setToolTip(
        "Open a Gaussian optimisation's every orientation table as an ensemble");
    file->insertMenu(Exit1, RecentMenu);
    file->insertAction(Exit1, SaveLog1);
    file->insertAction(Exit1, SavePicture1);
    // The resolution of a saved bitmap; an SVG drawing has none.
    QMenu* resolution = new QMenu("Picture resolution", file);
    auto* scales = new QActionGroup(resolution);
    const auto scale = [&](const char* text, int factor) {
        QAction* action = resolution->addAction(text);
        action->setCheckable(true);
        action->setData(factor);
        scales->addAction(action);
        return action;
    };
    PictureScale1 = scale("As shown (1x)", 1);
    PictureScale2 = scale("Twice as fine (2x)", 2);
    PictureScale4 = scale("Four times as fine (4x)", 4);
    PictureScale1->setChecked(true);
    file->insertMenu(Exit1, resolution);
    file->insertAction(Exit1, ReadAllGaussian1);
    connect(SaveLog1, &QAction::triggered, this, &TForm1::SaveLogClick);
    connect(SavePicture1, &QAction::triggered, this, &TForm1::SavePictureClick);
    RefreshRecentMenu();

    // Window-wide keys rather than menu shortcuts: the original menus keep their texts. A text
    // field with the focus still takes its own Ctrl+C.
    const auto key = [this](QKeySequence sequence, auto handler) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, handler);
        return shortcut;
    };
    key(QKeySequence::Open, [this] { OpenClick(); });
    key(QKeySequence::Copy, [this] { CopyClick(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
    key(QKeySequence(Qt::Key_F5), [this] { CalcClick(); });
    key(QKeySequence(Qt::Key_Escape), [this] { Stop1Click(); });
}

void TForm1::AddRecentFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recentFiles_.removeAll(absolute);
    recentFiles_.prepend(absolute);
    while (recentFiles_.size() > MostRecentFiles) recentFiles_.removeLast();
    OpenDialog1->setDirectory(QFileInfo(absolute).absolutePath());
    RefreshRecentMenu();
}

void TForm1::RefreshRecentMenu() {
    RecentMenu->clear();
    for (const QString& path : recentFiles_) {
        QAction* item = RecentMenu->addAction(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { OpenDroppedFile(path); });
    }
    RecentMenu->setEnabled(!recentFiles_.isEmpty());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFileOf(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString path = LocalFileOf(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    OpenDroppedFile(path);
}

bool TForm1::OpenDroppedFile(const QString& path) {
    if (scanRunning_) {
        ShowError("A calculation is running; open '" + path + "' again when it has ended.");
        return false;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        ShowError("'" + path + "' is a folder; drop a file of one molecule or an ensemble.");
        return false;
    }
    const std::string name = QFile::encodeName(path).toStdString();
    if (!FormatEntryOfPath(name)) {
        ShowError(path + ": " + QString::fromStdString(WithFullStop(NoReaderMessage(name))));
        return false;
    }
    return OpenSteps(path, OpenedFrom::Dialog);
}

void TForm1::SaveLogClick() {
    const QString path = ChooseSaveFile("Save results log", "Text file (*.txt);;Any file (*)");
    if (path.isEmpty()) return;
    QFile file(path);
    const QByteArray text = (Memo1->toPlainText() + '\n').toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        ShowError("Cannot save the results log to '" + path + "': " + file.errorString() + ".");
}

int TForm1::SavedPictureScale() const {
    for (QAction* action : {PictureScale2, PictureScale4})
        if (action->isChecked()) return action->data().toInt();
    return 1;
}

void TForm1::SavePictureClick() {
    if (Image1->Picture().isNull()) {
        ShowError("There is no picture to save yet: open a file first.");
        return;
    }
    QString path = ChooseSaveFile("Save picture",
                                  "PNG image (*.png);;SVG drawing (*.svg);;JPEG image (*.jpg "
                                  "*.jpeg);;BMP image (*.bmp)");
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool saved = false;
    if (suffix == "svg") {
        saved = SavePictureSvg(path);
    } else {
        // The extension typed chooses the format; a name without one, or with one that is no
        // image format, is saved as PNG with ".png" added.
        QByteArray format = suffix.toLatin1();
        if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
            path += ".png";
            format = "png";
        }
        const int scale = SavedPictureScale();
        const QImage picture =
            scale == 1 ? Image1->Picture() : DrawPicture(Image1->size() * scale, 1.0);
        saved = picture.save(path, format.constData());
    }
    if (!saved) ShowError("Cannot save the picture to '" + path + "'.");
}

void TForm1::RestoreSettings() {
    QSettings settings;
    if (const QByteArray geometry = settings.value("window/geometry").toByteArray();
        !geometry.isEmpty())
        restoreGeometry(geometry);
    const QString folder = settings.value("files/lastFolder").toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) OpenDialog1->setDirectory(folder);
    recentFiles_ = settings.value("files/recent").toStringList();
    RefreshRecentMenu();
    for (QLineEdit* field : {edAtomRadius, edIonMass, edGasMass, edTemperature, edPressure,
                             edPrecision, edBoltzmann}) {
        const QVariant value = settings.value("fields/" + field->objectName());
        if (value.isValid()) field->setText(value.toString());
    }
    // A value that is no number leaves the charge as it is; the spin box clamps one out of range.
    bool whole = false;
    const int charge = settings.value("fields/" + seCharge->objectName()).toInt(&whole);
    if (whole) seCharge->setValue(charge);
    // A unit no longer offered leaves the default chosen.
    if (const int unit = cbEnergyUnit->findText(settings.value("fields/energyUnit").toString());
        unit >= 0)
        cbEnergyUnit->setCurrentIndex(unit);
    for (IntSpinEdit* spin : {seNumAngles, NumberStep}) {
        const QVariant value = settings.value("fields/" + spin->objectName());
        if (value.isValid()) spin->SetText(value.toString());
    }
    cbAveraging->setCurrentIndex(
        std::clamp(settings.value("fields/averaging", 0).toInt(), 0, cbAveraging->count() - 1));
    radiusFile_ = settings.value("fields/radiusFile").toString();
    const int radii = settings.value("fields/radii", 0).toInt();
    // A radius file is read again at each calculation; an empty name falls back to the default.
    cbRadiusSet->setCurrentIndex(radii == 2 && radiusFile_.isEmpty() ? 0 : std::clamp(radii, 0, 2));
    if (cbRadiusSet->currentIndex() == 2) {
        lbRadiusFile->setText(QFileInfo(radiusFile_).fileName());
        lbRadiusFile->show();
    }
    // The fields restored above are the user's: the method's defaults replace none of them.
    {
        const QSignalBlocker quiet(cbMethod);
        cbMethod->setCurrentIndex(
            std::clamp(settings.value("fields/method", 0).toInt(), 0, cbMethod->count() - 1));
        shownMethod_ = cbMethod->currentIndex();
    }
    ShowMethodControls();
    // The gas the trajectory method was last given; its potentials are then offered.
    if (const int gas = cbGas->findData(settings.value("fields/gas").toString()); gas >= 0) {
        if (cbGas->isEnabled()) {
            const QSignalBlocker quiet(cbGas);  // the mass restored above is the user's
            cbGas->setCurrentIndex(gas);
            shownGas_ = ChosenGas();
            FillPotentials();
        } else if (gas != cbGas->currentIndex()) {
            trajectoryGas_ = cbGas->itemData(gas).toString();
        }
    }
    if (const int potential = cbPotential->findText(settings.value("fields/potential").toString());
        potential >= 0)
        cbPotential->setCurrentIndex(potential);
    ReadAllGaussian1->setChecked(settings.value("files/allGaussianTables", false).toBool());
}

void TForm1::SaveSettings() {
    QSettings settings;
    settings.setValue("window/geometry", saveGeometry());
    settings.setValue("files/lastFolder", OpenDialog1->directory().absolutePath());
    settings.setValue("files/recent", recentFiles_);
    for (QLineEdit* field :
         {edAtomRadius, edIonMass, edGasMass, edTemperature, edPressure, edPrecision, edBoltzmann})
        settings.setValue("fields/" + field->objectName(), field->text());
    settings.setValue("fields/" + seCharge->objectName(), seCharge->value());
    settings.setValue("fields/energyUnit", cbEnergyUnit->currentText());
    for (IntSpinEdit* spin : {seNumAngles, NumberStep})
        settings.setValue("fields/" + spin->objectName(), spin->text());
    settings.setValue("fields/averaging", cbAveraging->currentIndex());
    settings.setValue("fields/radii", cbRadiusSet->currentIndex());
    settings.setValue("fields/radiusFile", radiusFile_);
    settings.setValue("fields/method", cbMethod->currentIndex());
    settings.setValue("fields/gas", trajectoryGas_.isEmpty() ? ChosenGas() : trajectoryGas_);
    settings.setValue("fields/potential", cbPotential->currentText());
    settings.setValue("files/allGaussianTables", ReadAllGaussian1->isChecked());
}

}  // namespace kestrane
