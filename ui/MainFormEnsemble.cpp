// The main window's ensembles: the structures of a file of several (PDB or mmCIF models,
// multi-frame XYZ, .mfj sets, a Gaussian optimisation path when asked for), stepping through
// them, and measuring them all into the ensemble's table.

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
#include <mutex>

#include "BackgroundRun.h"
#include "EnsembleView.h"
#include "IntSpinEdit.h"
#include "MainForm.h"
#include "engine/CollisionGeometry.h"
#include "engine/EnsembleStatistics.h"
#include "readers/LoadGeometry.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

[[noreturn]] void FailFile(const QString& path, const std::string& message) {
    throw std::runtime_error(path.toStdString() + ": " + message);
}

// A structure that the readers formed but that cannot be measured: no atoms.
void RequireAtoms(const MoleculeState& state) {
    if (state.AtomCount == 0) throw std::runtime_error("no atoms");
}

}  // namespace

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
    btnEnsemble = new QPushButton("Calculate ensemble", EnsembleGroup);
    btnEnsemble->setObjectName("btnEnsemble");
    btnEnsemble->setToolTip(
        "Measure every structure with the averaging chosen and fill the ensemble's table");
    auto* layout = new QGridLayout(EnsembleGroup);
    layout->addWidget(lbStructure, 0, 0, 1, 2);
    layout->addWidget(showLabel, 1, 0);
    layout->addWidget(seStructure, 1, 1);
    layout->addWidget(btnEnsemble, 2, 0, 1, 2, Qt::AlignLeft);
    layout->setColumnStretch(1, 1);
    connect(seStructure, &QSpinBox::valueChanged, this, [this](int frame) {
        if (frame != shownStructure_) ShowStructure(frame);
    });
    connect(btnEnsemble, &QPushButton::clicked, this, &TForm1::EnsembleClick);
    EnsembleGroup->hide();
}

void TForm1::ReadStructures(const QString& path, const StructureOptions& options) {
    std::vector<Structure> read;
    try {
        const auto stream = OpenStructures(QFile::encodeName(path).toStdString(), options);
        while (std::optional<Structure> next = stream->Next()) read.push_back(std::move(*next));
    } catch (const std::exception& error) {
        // The molecule is loaded; only the structures after the last good one are lost.
        if (!read.empty())
            Memo1->appendPlainText(QStringLiteral("Only the first %1 structures could be read: %2")
                                       .arg(read.size())
                                       .arg(QString::fromStdString(WithFullStop(error.what()))));
    }
    KeepStructures(std::move(read));
}

void TForm1::LoadFirstStructure(const QString& path, OpenedFrom from,
                                std::optional<XyzVariant> layout) {
    StructureOptions options;
    options.Variant = layout;
    options.SizeLimit = FileSizeLimit;
    const std::string name = QFile::encodeName(path).toStdString();
    const std::optional<GeometryFormat> format = FormatForPath(name, XyzVariant::SymbolXYZ);
    const bool macromolecule = format == GeometryFormat::Pdb || format == GeometryFormat::Mmcif;
    if (macromolecule && from == OpenedFrom::Dialog && AskMacromoleculeOptions &&
        !AskMacromoleculeOptions(options.Filter))
        return;
    // Everything is read before the molecule held is replaced.
    std::vector<Structure> read;
    const auto stream = OpenStructures(name, options);
    while (std::optional<Structure> next = stream->Next()) read.push_back(std::move(*next));
    if (read.empty() || !read.front().Failure.empty())
        FailFile(path, read.empty() ? "no atoms were found in this file" : read.front().Failure);
    MoleculeState loaded = State;
    CommitAtoms(loaded, read.front().Atoms);
    if (loaded.AtomCount == 0) FailFile(path, "no atoms were found in this file");
    State = std::move(loaded);
    setWindowTitle("Kestrane - " + path);
    Memo1->appendPlainText(path);
    if (!State.UnknownAtoms.empty())
        Memo1->appendPlainText(QString::fromStdString(UnknownAtomsLine(State.UnknownAtoms)));
    AddRecentFile(path);
    structuresFromMacromolecule_ = macromolecule;
    KeepStructures(std::move(read));
}

void TForm1::KeepStructures(std::vector<Structure> read) {
    structures_.clear();
    shownStructure_ = 0;
    if (read.size() > 1) {
        structures_ = std::move(read);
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
    const Structure& shown = structures_[static_cast<std::size_t>(shownStructure_ - 1)];
    QString text =
        QStringLiteral("Structure %1 of %2").arg(shownStructure_).arg(structures_.size());
    if (!shown.Title.empty()) text += ": " + QString::fromStdString(shown.Title);
    if (shown.EnergyHartree)
        text += QStringLiteral(", E = %1 hartree")
                    .arg(QString::fromStdString(
                        FormatFixed(*shown.EnergyHartree, 6, decimalSeparator_)));
    lbStructure->setText(text);
    const QSignalBlocker quiet(seStructure);
    seStructure->setRange(1, static_cast<int>(structures_.size()));
    seStructure->setValue(shownStructure_);
}

void TForm1::ShowStructure(int frame) {
    if (scanRunning_ || frame < 1 || frame > StructureCount()) {
        ShowStructureLabel();
        return;
    }
    const Structure& chosen = structures_[static_cast<std::size_t>(frame - 1)];
    if (!chosen.Failure.empty()) {
        Memo1->appendPlainText(QStringLiteral("Structure %1 cannot be shown: %2")
                                   .arg(frame)
                                   .arg(QString::fromStdString(WithFullStop(chosen.Failure))));
        ShowStructureLabel();
        return;
    }
    RunCommand([&] {
        MoleculeState next = State;
        CommitAtoms(next, chosen.Atoms);
        PrepareAtoms(next, 1, edAtomRadius->text().toStdString(), decimalSeparator_);
        State = std::move(next);
        shownStructure_ = frame;
        ShowStructureLabel();
        RunScan(false);
    });
    ShowStructureLabel();
}

void TForm1::EnsembleClick() {
    if (DeferWhileScanning(Deferred::Ensemble)) return;
    if (structures_.empty()) return;
    RunCommand([this] {
        const RadiusSet radii = ChosenRadiusSet();
        const std::string gasText = edAtomRadius->text().toStdString();
        const int count = seNumAngles->Value();
        {
            MoleculeState probe;  // a gas radius that is no number fails before any work
            PrepareAtoms(probe, count, gasText, decimalSeparator_);
        }
        CrossSectionSettings settings;
        if (SphereChosen()) {
            settings = SphereSettings();
        } else {
            settings.OrientationCount = count;
            settings.GridSteps = NumberStep->Value();
            settings.AlphaDegrees = TrackBar2->sliderPosition();
            settings.BetaDegrees = TrackBar1->sliderPosition();
        }

        std::vector<EnsembleRow> rows;
        std::mutex lock;
        int started = 0;
        const int total = StructureCount();
        const std::vector<Structure>& structures = structures_;
        State.StopRequested = false;
        {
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
                        try {
                            if (!structure.Failure.empty())
                                throw std::runtime_error(structure.Failure);
                            MoleculeState state;
                            CommitAtoms(state, structure.Atoms);
                            RequireAtoms(state);
                            PrepareAtoms(state, count, gasText, decimalSeparator_);
                            if (!radii.AddsGasRadius) AssignCollisionRadii(state, radii);
                            const CrossSectionResult result =
                                ComputeCrossSection(CollisionAtomsOf(state), settings, stop);
                            if (result.Stopped) break;
                            row.Sigma = result.Mean;
                            row.StandardError = result.StandardError;
                        } catch (const std::exception& error) {
                            row.Failure = QString::fromStdString(WithFullStop(error.what()));
                        }
                        std::lock_guard guard(lock);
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
                    lbAngle->setText(QStringLiteral("Structure %1 of %2").arg(now).arg(total));
                    return !State.StopRequested;
                });
        }

        std::vector<EnsembleMember> members;
        std::vector<int> frames;
        std::vector<std::size_t> memberRows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].Failure.isEmpty()) continue;
            members.push_back({rows[i].Sigma, rows[i].EnergyHartree});
            frames.push_back(rows[i].Frame);
            memberRows.push_back(i);
        }
        QString summary;
        if (members.empty()) {
            summary = QStringLiteral("No structure could be measured.");
        } else {
            const EnsembleSummary result = SummarizeEnsemble(members, DefaultBoltzmannTemperature);
            for (std::size_t m = 0; m < result.Weights.size(); ++m)
                rows[memberRows[m]].Weight = result.Weights[m];
            summary = EnsembleSummaryText(result, frames, total, decimalSeparator_);
        }
        for (const EnsembleRow& row : rows)
            if (!row.Failure.isEmpty())
                Memo1->appendPlainText(QStringLiteral("Structure %1 was not measured: %2")
                                           .arg(row.Frame)
                                           .arg(row.Failure));
        if (static_cast<int>(rows.size()) < total)
            Memo1->appendPlainText(
                QStringLiteral("Stopped after %1 of %2 structures.").arg(rows.size()).arg(total));
        Memo1->appendPlainText("Ensemble: " + summary);
        Ensemble->SetRows(std::move(rows), summary);
        PictureTabs->setCurrentWidget(Ensemble);
    });
    RunDeferredCommands();
}

}  // namespace kestrane
