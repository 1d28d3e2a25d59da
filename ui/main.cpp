// Start-up of the desktop program: `kestrane [FILE] [--screenshot PATH]`.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cfenv>
#include <cstdio>

#include "MainForm.h"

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

}  // namespace

int main(int argc, char* argv[]) {
    // Arithmetic never traps: infinities and NaN flow into the results and their texts.
    std::fenv_t environment;
    std::feholdexcept(&environment);
    QApplication application(argc, argv);
    kestrane::KeepClassicNumericLocale();
    QApplication::setApplicationName("Kestrane");
    QApplication::setApplicationVersion(KESTRANE_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription("Collision cross-section, mobility and diffusion of an ion.");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption screenshot(
        "screenshot",
        "Open FILE (or the bundled example), compute its cross-section and mobility with the "
        "window's settings, save a PNG picture of the window to PATH and quit.",
        "PATH");
    parser.addOption(screenshot);
    // A file named here is opened as "Open..." opens it, except that no dialog asks for the layout
    // of an .xyz file: it is recognised from the file's first line.
    parser.addPositionalArgument(
        "FILE", "A geometry file to open: .log, .out, .txt or .xyz (its layout is recognised).");
    parser.process(application);

    kestrane::TForm1 form;
    const bool screenshotMode = parser.isSet(screenshot);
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
    QTimer::singleShot(0, &form, [&form, &failed, report, files, target] {
        const bool loaded = !files.isEmpty() && form.OpenCommandLineFiles(files);
        if (target.isEmpty()) return;
        if (files.size() > 1) report(kestrane::IgnoredFilesLine(files.mid(1)));
        if (loaded) {
            form.CalcClick();
            form.Button4Click();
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
