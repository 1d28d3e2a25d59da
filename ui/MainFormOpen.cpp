// The main window's opening of files: "Open...", a file of the command line, and what the results
// log and the error box say of a file that gives no molecule.

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "MainForm.h"
#include "readers/FormatTable.h"
#include "readers/LoadGeometry.h"
#include "run/Composition.h"
#include "xyzStyle.h"

namespace kestrane {

void TForm1::FailFile(const QString& path, const std::string& message) {
    throw std::runtime_error(path.toStdString() + ": " + message);
}

QString IgnoredFilesLine(const QStringList& ignored) {
    if (ignored.isEmpty()) return {};
    QStringList quoted;
    for (const QString& path : ignored) quoted << "'" + path + "'";
    const QString last = quoted.takeLast();
    const QString list = quoted.isEmpty() ? last : quoted.join(", ") + " and " + last;
    return "Only one file can be opened; ignoring " + list + ".";
}

namespace {

// Whether an XYZ file of the standard layout holds a second frame. A file of one frame, or one
// that fails before its second, is left to the one-molecule reader and its messages; so is a pipe,
// which gives its data to one reading only.
bool HoldsSeveralFrames(const std::string& name, std::optional<XyzVariant> layout,
                        std::uint64_t sizeLimit) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error)) return false;
    StructureOptions options;
    options.Variant = layout;
    options.SizeLimit = sizeLimit;
    std::unique_ptr<StructureStream> stream;
    try {
        stream = OpenStructures(name, options);
        const std::optional<Structure> first = stream->Next();
        if (!first || !first->Failure.empty()) return false;
    } catch (const std::exception&) {
        return false;
    }
    // A second frame, good or not: the frames' reader says what is wrong with it, where, and keeps
    // the good frames before it.
    try {
        return stream->Next().has_value();
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace

void TForm1::LoadGeometry(const QString& path, OpenedFrom from) {
    const std::string name = QFile::encodeName(path).toStdString();
    const FormatEntry* const format = FormatEntryOfPath(name);
    // A format whose atoms can be filtered asks for its filters, and reads all its models at once.
    if (format && format->Filters) {
        LoadFirstStructure(path, from);
        return;
    }
    setWindowTitle("Kestrane - " + path);
    if (!format) FailFile(path, NoReaderMessage(name));
    std::optional<XyzVariant> layout;  // none: recognised from the file's text
    if (from == OpenedFrom::Dialog) {
        if (format->Layouts) {
            // The layout the file's content fits is offered first; the user's click decides.
            Form2->Preselect(TForm2::FittingLayouts(name, FileSizeLimit));
            RunXyzDialog();
        }
        layout = Form2->Variant();
    }
    if (format->Layouts && HoldsSeveralFrames(name, layout, FileSizeLimit)) {
        LoadFirstStructure(path, from, layout);
        return;
    }
    const LoadResult result = LoadGeometryFile(
        State, name, layout,
        [this](const std::string& line) { Memo1->appendPlainText(QString::fromStdString(line)); },
        FileSizeLimit);
    if (result.Outcome == LoadOutcome::Read && State.AtomCount == 0) {
        Memo1->appendPlainText("No atoms were found in this file.");
        if (from == OpenedFrom::CommandLine) FailFile(path, "no atoms were found in this file");
    }
    if (result.Outcome == LoadOutcome::Unreadable) {
        Memo1->appendPlainText("This file could not be read; the molecule held is kept.");
        if (from == OpenedFrom::CommandLine) FailFile(path, result.Failure);
    }
    if (result.Outcome == LoadOutcome::Read && State.AtomCount > 0)
        Memo1->appendPlainText(QString::fromStdString(CompositionLine(CompositionOf(State))));
    if (!State.UnknownAtoms.empty() && result.Outcome == LoadOutcome::Read)
        Memo1->appendPlainText(QString::fromStdString(UnknownAtomsLine(State.UnknownAtoms)));
    if (result.Outcome == LoadOutcome::Read && State.AtomCount > 0) {
        AddRecentFile(path);
        StructureOptions options;
        options.Variant = layout;
        options.AllGaussianTables = ReadAllGaussian1->isChecked();
        options.SizeLimit = FileSizeLimit;
        options.Energy = ChosenEnergyUnit();
        ReadStructures(path, options);
    }
}

bool TForm1::OpenSteps(const QString& path, OpenedFrom from) {
    // Whatever the load did, the button follows the molecule held.
    struct FollowMolecule {
        TForm1& Form;
        ~FollowMolecule() { Form.btIonMassFromMolecule->setEnabled(Form.State.AtomCount > 0); }
    } follow{*this};
    return RunCommand([&] {
        if (!path.isEmpty()) LoadGeometry(path, from);
        PrepareWindowAtoms(State, 1);
        // The panels take their room before the first painting, which takes the view's size.
        Panel1->show();
        Panel2->show();
        centralWidget()->layout()->activate();
        Panel3->layout()->activate();
        RunScan(false);
    });
}

void TForm1::OpenClick() {
    if (DeferWhileScanning(Deferred::Open)) return;
    OpenSteps(ChooseFile(), OpenedFrom::Dialog);
}

bool TForm1::OpenFileGuessingLayout(const QString& path) {
    return OpenSteps(path, OpenedFrom::CommandLine);
}

bool TForm1::OpenCommandLineFiles(const QStringList& files) {
    if (files.isEmpty()) return false;
    const bool opened = OpenFileGuessingLayout(files.first());
    if (files.size() > 1) {
        Memo1->appendPlainText(IgnoredFilesLine(files.mid(1)));
        // Seen even when the first file failed and the log has not been shown yet.
        Panel2->show();
    }
    return opened;
}

}  // namespace kestrane
