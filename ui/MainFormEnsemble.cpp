// The main window's ensembles: the structures of a file of several (PDB or mmCIF models,
// multi-frame XYZ, .mfj sets, a Gaussian optimisation path when asked for), stepping through
// them, and measuring them all into the ensemble's table.

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <cmath>
#include <limits>
#include <mutex>

#include "BackgroundRun.h"
#include "ConvergencePlot.h"
#include "EnsembleView.h"
#include "MainForm.h"
#include "WindowOptions.h"
#include "engine/CollisionGeometry.h"
#include "readers/FormatTable.h"
#include "readers/LoadGeometry.h"
#include "readers/MacromoleculeReader.h"
#include "run/CollisionRadii.h"
#include "run/Composition.h"
#include "run/EnsembleReport.h"
#include "run/MeasureStructure.h"
#include "run/RequestBuilder.h"
#include "text/TextConversions.h"

namespace kestrane {

void TForm1::BuildEnsembleGroup() {
    EnsembleGroup = new QGroupBox("Ensemble", Panel1);
    EnsembleGroup->setObjectName("EnsembleGroup");
    lbStructure = new QLabel(EnsembleGroup);
    lbStructure->setObjectName("lbStructure");
    lbStructure->setWordWrap(true);
    auto* showLabel = new QLabel("Structure", EnsembleGroup);
    seStructure = new QSpinBox(EnsembleGroup);
    seStructure->setObjectName("seStructure");
    seStructure->setToolTip("The structure shown");
    const OptionRow& temperature = OptionNamed("boltzmann-temperature");
    auto* temperatureLabel = new QLabel(FieldLabelText(temperature.Name), EnsembleGroup);
    edBoltzmann = new QLineEdit(DefaultTextOf(temperature, decimalSeparator_), EnsembleGroup);
    edBoltzmann->setObjectName("edBoltzmann");
    edBoltzmann->setToolTip(QString::fromStdString(std::string(temperature.Help)));
    const OptionRow& unit = OptionNamed("energy-unit");
    auto* unitLabel = new QLabel(FieldLabelText(unit.Name), EnsembleGroup);
    cbEnergyUnit = new QComboBox(EnsembleGroup);
    cbEnergyUnit->setObjectName("cbEnergyUnit");
    // The item's text is the option's choice itself, because ChosenEnergyUnit hands the current
    // text back to the option reader. A friendlier wording here would no longer be read.
    for (const std::string_view choice : unit.Choices)
        cbEnergyUnit->addItem(QString::fromStdString(std::string(choice)));
    cbEnergyUnit->setCurrentText(QString::fromStdString(std::string(unit.Default)));
    // The structures held keep the energies they were read with.
    cbEnergyUnit->setToolTip(QString::fromStdString(std::string(unit.Help)) +
                             "; applies to the next file opened");
    btnEnsemble = new QPushButton("Calculate ensemble", EnsembleGroup);
    btnEnsemble->setObjectName("btnEnsemble");
    btnEnsemble->setToolTip(
        "Measure every structure with the averaging chosen and fill the ensemble's table");
    auto* layout = new QGridLayout(EnsembleGroup);
    layout->addWidget(lbStructure, 0, 0, 1, 2);
    layout->addWidget(showLabel, 1, 0);
    layout->addWidget(seStructure, 1, 1);
    layout->addWidget(temperatureLabel, 2, 0);
    layout->addWidget(edBoltzmann, 2, 1);
    layout->addWidget(unitLabel, 3, 0);
    layout->addWidget(cbEnergyUnit, 3, 1);
    layout->addWidget(btnEnsemble, 4, 0, 1, 2, Qt::AlignLeft);
    layout->setColumnStretch(1, 1);
    // shownStructure_ is the structure on screen, so setting the box back to that number starts no
    // new scan.
    connect(seStructure, &QSpinBox::valueChanged, this, [this](int frame) {
        if (frame != shownStructure_) ShowStructure(frame);
    });
    connect(btnEnsemble, &QPushButton::clicked, this, &TForm1::EnsembleClick);
    // ShowStructureLabel brings the group into view once a file with more than one structure is
    // held.
    EnsembleGroup->hide();
}

// Fills the ensemble from a file without touching the molecule in State. An exception from opening
// or reading ends the list there: if the fourth structure throws, three are kept and marked as cut
// short. If the first throws, no line is logged here and KeepStructures gets an empty list, which
// still clears the plot and the table.
void TForm1::ReadStructures(const QString& path, const StructureOptions& options) {
    std::vector<Structure> read;
    bool cutShort = false;
    try {
        const auto stream = OpenStructures(QFile::encodeName(path).toStdString(), options);
        while (std::optional<Structure> next = stream->Next()) read.push_back(std::move(*next));
    } catch (const std::exception& error) {
        // The molecule is loaded; only the structures after the last good one are lost.
        cutShort = true;
        if (!read.empty())
            Memo1->appendPlainText(QStringLiteral("Only the first %1 structures could be read: %2")
                                       .arg(read.size())
                                       .arg(QString::fromStdString(WithFullStop(error.what()))));
    }
    KeepStructures(path, std::move(read), cutShort);
}

// Opens a file in two stages. First the structures are read and the first is committed to a copy
// of State; a cancelled dialog or an error up to there leaves the molecule held as it was. Then
// State, the title, the log and the recent files change together, and KeepStructures takes over
// the list.
void TForm1::LoadFirstStructure(const QString& path, OpenedFrom from,
                                std::optional<XyzVariant> layout) {
    StructureOptions options;
    options.Variant = layout;
    options.SizeLimit = FileSizeLimit;
    options.Energy = ChosenEnergyUnit();
    // Opened without the dialog (from the command line, dropped): the filters last chosen, which
    // leave the crystal's waters out until the dialog says otherwise.
    options.Filter = macromoleculeFilter_;
    const std::string name = QFile::encodeName(path).toStdString();
    const FormatEntry* const format = FormatEntryOfPath(name);
    // The conditions below run left to right, so the extra parse for the chains is made only for a
    // format with filters, opened from the dialog, with a callback set to ask.
    const bool macromolecule = format && format->Filters;
    // The dialog offers the file's chains, which only a parse of the file can tell.
    if (macromolecule && from == OpenedFrom::Dialog && AskMacromoleculeOptions &&
        !AskMacromoleculeOptions(options.Filter, MacromoleculeChainsOfFile(name, FileSizeLimit)))
        return;
    // Everything is read before the molecule held is replaced.
    std::vector<Structure> read;
    std::string cutShort;  // why the structures after the last one read could not be read
    const auto stream = OpenStructures(name, options);
    try {
        while (std::optional<Structure> next = stream->Next()) read.push_back(std::move(*next));
    } catch (const std::exception& error) {
        // With nothing read there is no molecule to show, so the error goes to the caller. After
        // at least one structure it becomes a note in the log, and the structures read are kept.
        if (read.empty()) throw;
        cutShort = error.what();
    }
    // The first structure is the one shown, so its failure fails the whole file. A later structure
    // that failed stays in the list, and ShowStructure reports it when it is chosen. The lines
    // below rely on FailFile not returning, as read.front() needs an element.
    if (read.empty() || !read.front().Failure.empty())
        FailFile(path, read.empty() ? "no atoms were found in this file" : read.front().Failure);
    // Committed to a copy, so that a file without atoms is refused while State still holds the old
    // molecule.
    MoleculeState loaded = State;
    CommitAtoms(loaded, read.front().Atoms);
    if (loaded.AtomCount == 0) FailFile(path, "no atoms were found in this file");
    State = std::move(loaded);
    setWindowTitle("Kestrane - " + path);
    Memo1->appendPlainText(path);
    Memo1->appendPlainText(QString::fromStdString(CompositionLine(CompositionOf(read.front()))));
    if (!State.UnknownAtoms.empty())
        Memo1->appendPlainText(QString::fromStdString(UnknownAtomsLine(State.UnknownAtoms)));
    AddRecentFile(path);
    // CentredPicture reads this flag.
    structuresFromMacromolecule_ = macromolecule;
    if (!cutShort.empty())
        Memo1->appendPlainText(QStringLiteral("Only the first %1 structures could be read: %2")
                                   .arg(read.size())
                                   .arg(QString::fromStdString(WithFullStop(cutShort))));
    // Last, because the list is moved away here and the lines above still read its size and its
    // first structure.
    KeepStructures(path, std::move(read), !cutShort.empty());
}

// Sets what the window holds of a file. structures_ is either empty or has at least two entries: a
// single structure goes to loneStructure_ instead, so EnsembleClick has nothing to do for it.
// shownStructure_ counts from 1, and 0 means that no ensemble is held.
void TForm1::KeepStructures(const QString& path, std::vector<Structure> read, bool cutShort) {
    // Another molecule: the plot and the table of the last one no longer describe it, and the
    // picture shows its whole frame.
    Plot->Clear();
    Ensemble->Clear();
    zoom_ = 1.0;
    structuresCutShort_ = cutShort;
    structures_.clear();
    structuresPath_.clear();
    shownStructure_ = 0;
    heldPath_ = path;
    loneStructure_.reset();
    // Moving the element out leaves the vector's size at 1, so the test below still fails for a
    // lone structure.
    if (read.size() == 1) loneStructure_ = std::move(read.front());
    if (read.size() > 1) {
        structures_ = std::move(read);
        structuresPath_ = path;
        shownStructure_ = 1;
        Memo1->appendPlainText(
            QStringLiteral("This file holds %1 structures; structure 1 is shown.")
                .arg(structures_.size()));
    }
    ShowStructureLabel();
}

void TForm1::ShowStructureLabel() {
    const bool several = structures_.size() > 1;
    EnsembleGroup->setVisible(several);
    if (!several) return;
    // Needs shownStructure_ between 1 and the size of structures_, which KeepStructures and
    // ShowStructure keep whenever several are held.
    const Structure& shown = structures_[static_cast<std::size_t>(shownStructure_ - 1)];
    QString text =
        QStringLiteral("Structure %1 of %2").arg(shownStructure_).arg(structures_.size());
    if (!shown.Title.empty()) text += ": " + QString::fromStdString(shown.Title);
    if (shown.EnergyHartree)
        text += QStringLiteral(", E = %1 hartree")
                    .arg(QString::fromStdString(
                        FormatFixed(*shown.EnergyHartree, 6, decimalSeparator_)));
    lbStructure->setText(text);
    // Without the blocker setRange could start a scan. If the box stood at 9 and the new file has
    // 3 structures, the range clamps it to 3, and that change would call ShowStructure(3) while
    // structure 1 is the one shown. The range comes before the value because setValue clamps to
    // the range in force.
    const QSignalBlocker quiet(seStructure);
    seStructure->setRange(1, static_cast<int>(structures_.size()));
    seStructure->setValue(shownStructure_);
}

// Shows one structure, counted from 1. Wherever it refuses or fails, ShowStructureLabel sets the
// box back to the structure still on screen.
void TForm1::ShowStructure(int frame) {
    if (scanRunning_ || frame < 1 || frame > StructureCount()) {
        ShowStructureLabel();
        return;
    }
    // A reference into structures_, which KeepStructures empties. A command deferred during the
    // scan runs inside RunScan below, so this must not be used after that call.
    const Structure& chosen = structures_[static_cast<std::size_t>(frame - 1)];
    if (!chosen.Failure.empty()) {
        Memo1->appendPlainText(QStringLiteral("Structure %1 cannot be shown: %2")
                                   .arg(frame)
                                   .arg(QString::fromStdString(WithFullStop(chosen.Failure))));
        ShowStructureLabel();
        return;
    }
    RunCommand([&] {
        // Prepared in a copy: a gas radius that does not convert throws in PrepareWindowAtoms, and
        // State and shownStructure_ then still agree on the old structure.
        MoleculeState next = State;
        CommitAtoms(next, chosen.Atoms);
        // The 1 is the number of orientations: this scan only draws the structure, and
        // RunScan(false) leaves the summary out.
        PrepareWindowAtoms(next, 1);
        State = std::move(next);
        shownStructure_ = frame;
        // Set before the scan, so that the label already names the new structure while it is being
        // drawn.
        ShowStructureLabel();
        RunScan(false);
    });
    // Needed after a failure, when the box still shows the number asked for.
    ShowStructureLabel();
}

// Measures the structures held, one after another, on a background thread while the window keeps
// responding, then builds the weights, the log lines and the table from the finished rows. Pressed
// during a scan, it stops that scan and runs once it has ended.
void TForm1::EnsembleClick() {
    if (DeferWhileScanning(Deferred::Ensemble)) return;
    if (structures_.empty()) return;
    RunCommand([this] {
        // Every field is checked before any work.
        GivenOptions given = MeasureOptions();
        given.Set("boltzmann-temperature", FieldValue(edBoltzmann->text()));
        const SigmaRequest request = BuildSigmaRequest(given);
        const bool sphere = request.Measure.Average == Averaging::Sphere;
        const RadiusSet radii = LoadRadiusSet(request.Radii);
        const std::string path = QFile::encodeName(structuresPath_).toStdString();

        std::vector<EnsembleRow> rows;
        std::vector<std::pair<int, std::vector<std::string>>> warnings;
        // Guards started, rows and warnings while the worker runs. The measuring itself happens
        // outside the lock, so the progress callback does not wait for a whole structure.
        std::mutex lock;
        int started = 0;
        const int total = StructureCount();
        // The worker reads the list without a lock. That holds because scanRunning_ is raised
        // meanwhile, and ShowStructure and OpenDroppedFile refuse to act while it is.
        const std::vector<Structure>& structures = structures_;
        // A request left over from an earlier stop would otherwise end this run at its first
        // progress call.
        State.StopRequested = false;
        {
            // Lowered again at the end of this block, which RunDeferredCommands needs: it starts
            // nothing while the flag is up.
            const RaisedFlag running(scanRunning_);
            RunInBackground(
                [&](std::stop_token stop) {
                    for (const Structure& structure : structures) {
                        if (stop.stop_requested()) break;
                        {
                            std::lock_guard guard(lock);
                            ++started;
                        }
                        EnsembleRow row;
                        row.Frame = structure.Frame;
                        row.Title = QString::fromStdString(structure.Title);
                        row.EnergyHartree = structure.EnergyHartree;
                        std::vector<std::string> noted;
                        try {
                            SigmaResult result = MeasureStructure(
                                request, radii, path, structure, request.Measure.Threads, {}, stop);
                            row.Sigma = result.MeanSigma;
                            // NaN marks a row that has no standard error.
                            row.StandardError = sphere ? result.StandardError
                                                       : std::numeric_limits<double>::quiet_NaN();
                            noted = std::move(result.Warnings);
                        } catch (const std::exception& error) {
                            // A failure stays in its own row and the loop goes on to the next
                            // structure. One raised while a stop is requested is dropped by the
                            // check below.
                            row.Failure = QString::fromStdString(WithFullStop(error.what()));
                        }
                        // A structure cut short has no figure of its own.
                        if (stop.stop_requested()) break;
                        std::lock_guard guard(lock);
                        if (!noted.empty()) warnings.emplace_back(row.Frame, std::move(noted));
                        rows.push_back(std::move(row));
                    }
                },
                [&] {
                    if (OnYield) OnYield();
                    int now;
                    {
                        std::lock_guard guard(lock);
                        now = started;
                    }
                    // This callback touches a widget and State.StopRequested, so it belongs to the
                    // window's thread; the worker sees a stop only through its token.
                    lbAngle->setText(
                        QStringLiteral("Measuring structure %1 of %2").arg(now).arg(total));
                    return !State.StopRequested;
                });
        }

        std::vector<EnsembleMember> members;
        std::vector<int> frames;
        // Maps each member back to its row, since failed rows are no members. If the second of
        // three rows failed, memberRows is {0, 2}, and the second weight goes to rows[2].
        std::vector<std::size_t> memberRows;
        EnsembleShortfall shortfall;
        // Stopped, or the file's later structures could not be read.
        shortfall.Unfinished = static_cast<int>(rows.size()) < total || structuresCutShort_;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].Failure.isEmpty()) {
                ++shortfall.LeftOut;
                const std::optional<double> energy = rows[i].EnergyHartree;
                // Keeps the lowest energy among the structures left out; those without an energy
                // are only counted. With -76.40 and -76.42 hartree left out, it ends at -76.42.
                if (energy &&
                    (!shortfall.LowestLeftOutEnergy || *energy < *shortfall.LowestLeftOutEnergy))
                    shortfall.LowestLeftOutEnergy = energy;
                continue;
            }
            members.push_back({rows[i].Sigma, rows[i].EnergyHartree});
            frames.push_back(rows[i].Frame);
            memberRows.push_back(i);
        }
        QStringList summary;
        if (const std::optional<EnsembleReport> report =
                ReportEnsemble(members, frames, request.BoltzmannTemperature, shortfall)) {
            const std::vector<double>& weights = report->Summary.Weights;
            // The weights are in the order of members, which is why the row is looked up through
            // memberRows.
            for (std::size_t m = 0; m < weights.size(); ++m)
                rows[memberRows[m]].Weight = weights[m];
            for (const std::string& line : EnsembleReportLines(*report, decimalSeparator_))
                summary << QString::fromStdString(line);
        } else if (members.size() == 1) {
            summary << QStringLiteral(
                           "Only structure %1 could be measured; one structure makes no "
                           "ensemble.")
                           .arg(frames.front());
        } else {
            summary << QStringLiteral("No structure could be measured.");
        }
        // The worker only collected its messages, because widgets may be used from the window's
        // thread alone; they are written here after the run.
        for (const auto& [frame, lines] : warnings)
            for (const std::string& line : lines)
                Memo1->appendPlainText(QStringLiteral("Structure %1: %2")
                                           .arg(frame)
                                           .arg(QString::fromStdString(WithFullStop(line))));
        for (const EnsembleRow& row : rows)
            if (!row.Failure.isEmpty())
                Memo1->appendPlainText(QStringLiteral("Structure %1 was not measured: %2")
                                           .arg(row.Frame)
                                           .arg(row.Failure));
        if (static_cast<int>(rows.size()) < total)
            Memo1->appendPlainText(
                QStringLiteral("Stopped after %1 of %2 structures.").arg(rows.size()).arg(total));
        for (const QString& line : summary) Memo1->appendPlainText(line);
        // The status line agrees with the ensemble group: what was measured, and what is shown.
        lbAngle->setText(QStringLiteral("%1 of %2 structures measured; structure %3 is shown.")
                             .arg(rows.size())
                             .arg(total)
                             .arg(shownStructure_));
        // The rows are moved into the table, so everything that reads them has to come before this
        // line.
        Ensemble->SetRows(std::move(rows), summary.join(u'\n'));
        PictureTabs->setCurrentWidget(Ensemble);
    });
    // Outside RunCommand, so that commands queued during the run are also started when the run
    // ended in an error.
    RunDeferredCommands();
}

}  // namespace kestrane
