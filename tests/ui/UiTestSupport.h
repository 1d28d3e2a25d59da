#pragma once
// A main window whose dialogs are answered by the test and whose error box records its text.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>

#include "MainForm.h"
#include "run/RequestBuilder.h"
#include "xyzStyle.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join("\", \"").prepend('"').append('"').toStdString() << ']';
}

namespace kestrane::testing {

// The labels, buttons and check boxes under `parent` that are narrower than their text needs.
inline QStringList CutTexts(const QWidget* parent) {
    QStringList cut;
    for (const QWidget* widget : parent->findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (!text.isEmpty() && widget->width() < widget->sizeHint().width()) cut << text;
    }
    return cut;
}

inline QString UiData(const char* name) {
    return QDir(KESTRANE_UI_TEST_DATA).filePath(QString::fromLatin1(name));
}

// The fixtures of the core tests (tests/data): broken and hostile files among them.
inline QString CoreData(const char* name) {
    return QDir(KESTRANE_TEST_DATA).filePath(QString::fromLatin1(name));
}

inline QString SharedData(const char* name) {
    return QDir(KESTRANE_SHARED_DATA).filePath(QString::fromLatin1(name));
}

// What kestrane-cli says of an option's value, without the option's name: the body that the
// window's message of the same value must share.
inline std::string CommandLineRefusal(const char* option, const char* value) {
    GivenOptions given;
    given.Set(option, OptionValue::Text(value));
    try {
        BuildSigmaRequest(given);
    } catch (const OptionError& error) {
        const std::string text = error.what();
        const std::string name = "--" + std::string(option) + ": ";
        if (text.rfind(name, 0) == 0) return text.substr(name.size());
        ADD_FAILURE() << "not named as expected: " << text;
        return text;
    }
    ADD_FAILURE() << "--" << option << " " << value << " was not refused";
    return {};
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { MakeWindow('.'); }

    void MakeWindow(char decimalSeparator) {
        Form = std::make_unique<TForm1>(decimalSeparator);
        Form->OrientationLogPath = LogFolder.filePath("data.csv");
        Form->ShowError = [this](const QString& text) { Errors << text; };
        Form->ChooseFile = [this] { return NextFile; };
        Form->RunXyzDialog = [this] {
            ++XyzDialogShown;
            if (XyzChoice) XyzChoice(*Form->Form2);
        };
        Form->show();
        QApplication::processEvents();
    }

    void Open(const QString& path) {
        NextFile = path;
        Form->OpenClick();
    }

    void OpenXyz(const QString& path, QRadioButton* TForm2::*button) {
        XyzChoice = [button](TForm2& dialog) { (dialog.*button)->setChecked(true); };
        Open(path);
    }

    QStringList MemoLines() const {
        const QString text = Form->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }

    QStringList SummaryLines() const { return MemoLines().filter(QRegularExpression("^Steps: ")); }

    // The orientation log, line by line; its lines end with CR LF.
    QStringList LogLines() const {
        QFile file(Form->OrientationLogPath);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    QTemporaryDir LogFolder;
    std::unique_ptr<TForm1> Form;
    QString NextFile;
    std::function<void(TForm2&)> XyzChoice;
    int XyzDialogShown = 0;
    QStringList Errors;
};

}  // namespace kestrane::testing
