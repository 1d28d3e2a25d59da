// Start-up of the desktop program: `kestrane [FILE] [--screenshot PATH [--sphere] [--precision P]
// [--show picture|plot|ensemble]]`.

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <cfenv>
#include <cstdio>

#include "MainForm.h"
#include "readers/FormatTable.h"

namespace {

// The bundled example molecule: beside the executable when installed, in the sources otherwise.
QString ExampleMolecule() {
    const QString name = QStringLiteral("examples/naphthalene.xyz");
    for (const QString& folder :
         {QCoreApplication::applicationDirPath() + "/..", QCoreApplication::applicationDirPath(),
          QStringLiteral(KESTRANE_SOURCE_DIR)}) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path)) return QDir::cleanPath(path);
    }
    return {};
}

// The program's options, described once for the help text and for the start-up that reads them.
struct ProgramOptions {
    QCommandLineOption Screenshot{
        "screenshot",
        "Open FILE (or the bundled example), compute its cross-section and mobility with the "
        "window's settings, save a PNG picture of the window to PATH and quit.",
        "PATH"};
    QCommandLineOption Sphere{"sphere",
                              "With --screenshot: average over the sphere instead of the grid."};
    QCommandLineOption Precision{
        "precision", "With --sphere: the precision sought, in percent (default 0.1).", "P"};
    QCommandLineOption Show{"show",
                            "With --screenshot: the tab shown: picture (the default), plot, or "
                            "ensemble (which measures every structure of the file first).",
                            "TAB", "picture"};

    void Describe(QCommandLineParser& parser) const {
        parser.setApplicationDescription(
            "Collision cross-section, mobility and diffusion of an ion.");
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(Screenshot);
        parser.addOption(Sphere);
        parser.addOption(Precision);
        parser.addOption(Show);
        // A file named here is opened as "Open..." opens it, except that no dialog asks for the
        // layout of an .xyz file: it is recognised from the file's first line.
        parser.addPositionalArgument(
            "FILE",
            QString::fromStdString("A geometry file to open: " + kestrane::FormatListText() +
                                   "; the layout of an XYZ file is recognised."));
    }
};

void NameTheApplication() {
    QCoreApplication::setApplicationName("Kestrane");
    QCoreApplication::setOrganizationName("Kestrane");
    QCoreApplication::setApplicationVersion(KESTRANE_VERSION);
}

// Whether the command line asks only for the help text or the version, which need no display.
bool AsksHelpOrVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") break;
        if (argument == "-h" || argument == "--help" || argument == "-?" ||
            argument == "--help-all" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Arithmetic never traps: infinities and NaN flow into the results and their texts.
    std::fenv_t environment;
    std::feholdexcept(&environment);
    const ProgramOptions options;
    if (AsksHelpOrVersion(argc, argv)) {
        // Answered before any window system is needed: a terminal without a display gets them.
        QCoreApplication core(argc, argv);
        NameTheApplication();
        QCommandLineParser parser;
        options.Describe(parser);
        parser.process(core);  // prints the text and ends the program
        return 0;
    }
    QApplication application(argc, argv);
    kestrane::KeepClassicNumericLocale();
    NameTheApplication();

    QCommandLineParser parser;
    options.Describe(parser);
    parser.process(application);
    const QCommandLineOption& screenshot = options.Screenshot;
    const QCommandLineOption& sphere = options.Sphere;
    const QCommandLineOption& precision = options.Precision;
    const QCommandLineOption& show = options.Show;

    kestrane::TForm1 form;
    const bool screenshotMode = parser.isSet(screenshot);
    const QString tab = parser.value(show);
    if (tab != "picture" && tab != "plot" && tab != "ensemble") {
        std::fprintf(stderr, "kestrane: --show: '%s' is not picture, plot or ensemble\n",
                     tab.toLocal8Bit().constData());
        return 1;
    }
    if (screenshotMode) {
        // A picture of what was asked for, not of the user's last session.
        if (parser.isSet(sphere)) form.cbAveraging->setCurrentIndex(1);
        if (parser.isSet(precision)) form.edPrecision->setText(parser.value(precision));
    } else {
        form.RemembersSettings = true;
        form.RestoreSettings();
    }
    // Under the offscreen platform nobody could close a modal box: every error goes to standard
    // error instead, and the program ends with status 1.
    bool failed = false;
    const auto report = [](const QString& text) {
        std::fprintf(stderr, "kestrane: %s\n", text.toLocal8Bit().constData());
    };
    if (screenshotMode) {
        form.ShowError = [&failed, report](const QString& text) {
            report(text);
            failed = true;
        };
    }
    form.show();

    QStringList files = parser.positionalArguments();
    for (QString& file : files) file = QFileInfo(file).absoluteFilePath();
    if (files.isEmpty() && screenshotMode) {
        const QString example = ExampleMolecule();
        if (example.isEmpty()) {
            report("the bundled example examples/naphthalene.xyz was not found");
            return 1;
        }
        files << example;
    }
    const QString target = parser.value(screenshot);
    // Once the window is on the screen, so that the picture takes the view's real size.
    QTimer::singleShot(0, &form, [&form, &failed, report, files, target, tab] {
        const bool loaded = !files.isEmpty() && form.OpenCommandLineFiles(files);
        if (target.isEmpty()) return;
        if (files.size() > 1) report(kestrane::IgnoredFilesLine(files.mid(1)));
        if (loaded) {
            form.CalcClick();
            form.Button4Click();
            if (tab == "ensemble") form.EnsembleClick();
            form.PictureTabs->setCurrentIndex(tab == "plot" ? 1 : tab == "ensemble" ? 2 : 0);
        }
        if (!loaded || failed) {
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::processEvents();
        if (!form.grab().save(target, "PNG")) {
            report("cannot save the picture to '" + target + "'");
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::exit(0);
    });
    return application.exec();
}
