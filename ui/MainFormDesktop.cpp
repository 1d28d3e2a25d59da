// The main window's desktop conveniences: dropped files, Open Recent, the settings kept between
// runs, the usual shortcuts, and saving the results log and the picture.

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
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
#include <utility>
#include <vector>

#include "IntSpinEdit.h"
#include "MainForm.h"
#include "PictureView.h"
#include "readers/FormatTable.h"
#include "readers/GeometryReaders.h"
#include "run/OptionTable.h"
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

std::vector<std::pair<std::string_view, QLineEdit*>> TForm1::TextFields() const {
    return {
        {"gas-radius", edAtomRadius},          {"ion-mass", edIonMass},  {"gas-mass", edGasMass},
        {"temperature", edTemperature},        {"pressure", edPressure}, {"precision", edPrecision},
        {"boltzmann-temperature", edBoltzmann}};
}

namespace {

// A field's value is kept under its option's name; older runs kept it under the widget's name.
QVariant KeptValue(const QSettings& settings, std::string_view option, const QString& older) {
    const QVariant value = settings.value("fields/" + QString::fromStdString(std::string(option)));
    return value.isValid() ? value : settings.value("fields/" + older);
}

}  // namespace

void TForm1::RestoreSettings() {
    QSettings settings;
    if (const QByteArray geometry = settings.value("window/geometry").toByteArray();
        !geometry.isEmpty())
        restoreGeometry(geometry);
    const QString folder = settings.value("files/lastFolder").toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) OpenDialog1->setDirectory(folder);
    recentFiles_ = settings.value("files/recent").toStringList();
    RefreshRecentMenu();
    for (const auto& [option, field] : TextFields()) {
        const QVariant value = KeptValue(settings, option, field->objectName());
        if (value.isValid()) field->setText(value.toString());
    }
    // A value that is no number leaves the charge as it is; the spin box clamps one out of range.
    bool whole = false;
    const int charge = KeptValue(settings, "charge", seCharge->objectName()).toInt(&whole);
    if (whole) seCharge->setValue(charge);
    // A unit no longer offered leaves the default chosen.
    if (const int unit = cbEnergyUnit->findText(
            KeptValue(settings, "energy-unit", QStringLiteral("energyUnit")).toString());
        unit >= 0)
        cbEnergyUnit->setCurrentIndex(unit);
    for (const auto& [option, spin] :
         {std::pair<std::string_view, IntSpinEdit*>{"angles", seNumAngles},
          {"steps", NumberStep}}) {
        const QVariant value = KeptValue(settings, option, spin->objectName());
        if (value.isValid()) spin->SetText(value.toString());
    }
    // Older runs kept the averaging and the radius set by their places in the lists, and the radius
    // file apart; the places never change.
    QString average = settings.value("fields/average").toString();
    if (average.isEmpty() && settings.value("fields/averaging").toInt() == 1) average = "sphere";
    if (const int chosen = cbAveraging->findData(average); chosen >= 0)
        cbAveraging->setCurrentIndex(chosen);
    QString radii = settings.value("fields/radii").toString();
    if (settings.contains("fields/radiusFile")) {
        const int place = settings.value("fields/radii").toInt();
        radii = place == 1   ? QStringLiteral("mobcal-he")
                : place == 2 ? settings.value("fields/radiusFile").toString()
                             : QString();
    }
    // A radius file is read again at each calculation; an empty name falls back to the default.
    ShowRadii(radii);
    // The fields restored above are the user's: the method's defaults replace none of them.
    {
        const QSignalBlocker quiet(cbMethod);
        RestoreMethod(settings.value("fields/method"));
        shownMethod_ = ChosenMethod();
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

void TForm1::RestoreMethod(const QVariant& saved) {
    // The list's places before the method was kept by name; they never change.
    static const char* const OldPlaces[] = {"pa", "ehss", "tm"};
    QString name = saved.toString();
    bool place = false;
    const int old = name.toInt(&place);
    if (place && old >= 0 && old < static_cast<int>(std::size(OldPlaces))) name = OldPlaces[old];
    const int found = cbMethod->findData(name);
    // A name no row has any more leaves the default.
    cbMethod->setCurrentIndex(found >= 0 ? found
                                         : cbMethod->findData(QString::fromStdString(
                                               std::string(OptionNamed("method").Default))));
}

void TForm1::SaveSettings() {
    QSettings settings;
    settings.setValue("window/geometry", saveGeometry());
    settings.setValue("files/lastFolder", OpenDialog1->directory().absolutePath());
    settings.setValue("files/recent", recentFiles_);
    // Each field under its option's name; the older runs' names go.
    const auto keep = [&settings](std::string_view option, const QVariant& value) {
        settings.setValue("fields/" + QString::fromStdString(std::string(option)), value);
    };
    for (const auto& [option, field] : TextFields()) {
        keep(option, field->text());
        settings.remove("fields/" + field->objectName());
    }
    keep("charge", seCharge->value());
    keep("energy-unit", cbEnergyUnit->currentText());
    keep("angles", seNumAngles->text());
    keep("steps", NumberStep->text());
    keep("average", cbAveraging->currentData());
    keep("radii", ChosenRadii());
    keep("method", ChosenMethod());
    keep("gas", trajectoryGas_.isEmpty() ? ChosenGas() : trajectoryGas_);
    keep("potential", cbPotential->currentText());
    for (const QString& older :
         {seCharge->objectName(), QStringLiteral("energyUnit"), seNumAngles->objectName(),
          NumberStep->objectName(), QStringLiteral("averaging"), QStringLiteral("radiusFile")})
        settings.remove("fields/" + older);
    settings.setValue("files/allGaussianTables", ReadAllGaussian1->isChecked());
}

}  // namespace kestrane
