// One QApplication for every test, on the offscreen platform so that no display is needed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "MainForm.h"

// The offscreen platform warns about every window it cannot hint; that is no news to a test.
static QtMessageHandler next = nullptr;
static void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains("propagateSizeHints") || text.contains("XDG_RUNTIME_DIR")) return;
    if (next) next(type, context, text);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    next = qInstallMessageHandler(QuietHandler);
    QApplication application(argc, argv);
    kestrane::KeepClassicNumericLocale();  // as the program does
    QApplication::setApplicationName("Kestrane");
    QApplication::setOrganizationName("Kestrane");
    // The tests never read or write the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsFolder;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
