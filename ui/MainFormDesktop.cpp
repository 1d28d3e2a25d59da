// The main window's desktop conveniences: dropped files, Open Recent, the usual shortcuts, and
// saving the results log.

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QShortcut>

#include "MainForm.h"
#include "readers/FormatTable.h"
#include "readers/GeometryReaders.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

constexpr int MostRecentFiles = 8;

// Gives the first local file of a drag, or an empty string when there is no data, no URL or only
// remote ones. Of several files dropped together just the first is opened.
QString LocalFileOf(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace

void TForm1::BuildDesktopMenus() {
    // Needs the menu bar already built, with the menu that holds Exit1 as its first.
    QMenu* file = menuBar()->actions().first()->menu();
    RecentMenu = new QMenu("Open Recent", file);
    RecentMenu->setObjectName("RecentMenu");
    SaveLog1 = new QAction("Save results log...", file);
    SavePicture1 = new QAction("Save picture...", file);
    ReadAllGaussian1 = new QAction("Read every geometry of a Gaussian output", file);
    ReadAllGaussian1->setCheckable(true);
    ReadAllGaussian1->setToolTip(
        "Open a Gaussian optimisation's every orientation table as an ensemble");
    // Each insertion lands directly above Exit1, so the order of these calls is the order of the
    // entries in the menu.
    file->insertMenu(Exit1, RecentMenu);
    file->insertAction(Exit1, SaveLog1);
    file->insertAction(Exit1, SavePicture1);
    // The resolution of a saved bitmap; an SVG drawing has none.
    QMenu* resolution = new QMenu("Picture resolution", file);
    // A QActionGroup is exclusive by default: checking one scale unchecks the others, and the
    // checked action carries its factor as data.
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
    // During a scan CalcClick queues itself and asks the scan to stop, so F5 then starts the
    // calculation afresh.
    key(QKeySequence(Qt::Key_F5), [this] { CalcClick(); });
    key(QKeySequence(Qt::Key_Escape), [this] { Stop1Click(); });
}

void TForm1::AddRecentFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending moves a file opened again to the top instead of listing it twice.
    // The absolute path makes a relative and a full spelling of one file compare equal. With eight
    // files held, a ninth pushes out the oldest.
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
        // The path is captured by copy, since opening a file reorders recentFiles_ while the
        // menu's items still exist.
        connect(item, &QAction::triggered, this, [this, path] { OpenDroppedFile(path); });
    }
    RecentMenu->setEnabled(!recentFiles_.isEmpty());
}

// Qt sends the drop only after the drag has been accepted, so this uses the same test as
// dropEvent.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFileOf(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString path = LocalFileOf(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    OpenDroppedFile(path);
}

// Serves both dropped files and the Open Recent items. A file refused because of a running
// calculation is not queued, unlike the commands that go through DeferWhileScanning; the user has
// to open it again.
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
    // OpenedFrom::Dialog is the origin for which LoadFirstStructure asks for a macromolecule's
    // filters.
    return OpenSteps(path, OpenedFrom::Dialog);
}

void TForm1::SaveLogClick() {
    const QString path = ChooseSaveFile("Save results log", "Text file (*.txt);;Any file (*)");
    if (path.isEmpty()) return;
    QFile file(path);
    // The size is compared in UTF-8 bytes, which is what write counts; a character count would
    // differ as soon as the log holds a non-ASCII character.
    const QByteArray text = (Memo1->toPlainText() + '\n').toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        ShowError("Cannot save the results log to '" + path + "': " + file.errorString() + ".");
}

}  // namespace kestrane
