// The main window's commands: "Calculate sigma", the sliders, "Stop" and "Calculate mobility ", one
// scan at a time, each run inside one error box.

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <exception>
#include <limits>
#include <span>

#include "BackgroundRun.h"
#include "ConvergencePlot.h"
#include "IntSpinEdit.h"
#include "MainForm.h"
#include "WindowOptions.h"
#include "WindowScanHost.h"
#include "engine/CollisionGeometry.h"
#include "engine/OrientationScan.h"
#include "engine/OrientationSets.h"
#include "engine/ProjectionGrid.h"
#include "engine/ScanTexts.h"
#include "model/ElementMasses.h"
#include "run/OptionTable.h"
#include "text/TextConversions.h"
#include "transport/Mobility.h"

namespace kestrane {

void TForm1::PrepareWindowAtoms(MoleculeState& state, int count) const {
    // The count first: a radius that does not convert leaves it stored, as PrepareAtoms does.
    state.OrientationCount = count;
    const double gasRadius =
        CheckedReal(OptionNamed("gas-radius"), FieldValue(edAtomRadius->text()), decimalSeparator_);
    PrepareAtoms(state, count, gasRadius);
}

bool TForm1::RunCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(WithFullStop(error.what())));
        return false;
    }
}

bool TForm1::DeferWhileScanning(Deferred command) {
    if (!scanRunning_) return false;
    State.StopRequested = true;
    if (std::find(deferred_.begin(), deferred_.end(), command) == deferred_.end())
        deferred_.push_back(command);
    return true;
}

void TForm1::RunDeferredCommands() {
    while (!deferred_.empty() && !closing_ && !scanRunning_) {
        const Deferred command = deferred_.front();
        deferred_.pop_front();
        if (command == Deferred::Open)
            OpenClick();
        else if (command == Deferred::Calc)
            CalcClick();
        else
            EnsembleClick();
    }
}

void TForm1::AddGridFitLines() {
    // The figure stands, as the original gives it, but a grid coarser than the atoms or a
    // coordinate too far out for the frame makes it mislead: say so once per result.
    const ProjectionGrid grid{State.FrameWidth, State.GridStep, State.CellArea};
    const FramePlacement placement{State.FrameCentreX, State.FrameCentreY, State.FrameCentreZ,
                                   State.FrameWidth};
    const auto count = static_cast<std::size_t>(std::max(State.AtomCount, 0));
    const auto first = [count](const std::vector<double>& values) {
        return std::span<const double>(values.data(), std::min(count, values.size()));
    };
    const GridFit fit = FitOfGrid(grid, placement, first(State.X), first(State.Y), first(State.Z),
                                  first(State.CollisionRadius));
    // The command line's words, as a sentence of the results log.
    for (std::string warning : GridFitWarnings(fit, "the averaging over the sphere")) {
        if (!warning.empty() && warning[0] >= 'a' && warning[0] <= 'z') warning[0] -= 'a' - 'A';
        Memo1->appendPlainText(QString::fromStdString(WithFullStop(warning)));
    }
}

void TForm1::RunScan(bool addSummary) {
    ScanSettings settings;
    settings.AddSummary = addSummary;
    settings.LogPath = QFile::encodeName(OrientationLogPath).toStdString();
    settings.DecimalSeparator = decimalSeparator_;
    WindowScanHost host(*this);
    {
        const RaisedFlag running(scanRunning_);
        ScanOrientations(State, host, settings);
    }
    // The summary names the requested count; a stopped scan measured fewer.
    const int angleSteps = AngleStepsFor(State.OrientationCount);
    if (addSummary && State.CompletedOrientations < angleSteps * angleSteps)
        Memo1->appendPlainText(QStringLiteral("Stopped after %1 of %2 orientations.")
                                   .arg(State.CompletedOrientations)
                                   .arg(angleSteps * angleSteps));
    if (addSummary) AddGridFitLines();
    RunDeferredCommands();
}

void TForm1::CalcClick() {
    if (DeferWhileScanning(Deferred::Calc)) return;
    RunCommand([this] {
        if (ScatteringChosen() || SphereChosen()) {
            RunMeasure();
            return;
        }
        const int count = seNumAngles->Value();
        const RadiusSet radii = ChosenRadiusSet();
        PrepareWindowAtoms(State, count);
        ApplyRadiusSet(radii);
        sphereResult_.reset();
        scatteringResult_.reset();
        Plot->Clear();
        struct Plotting {
            bool& Flag;
            ~Plotting() { Flag = false; }
        } plotting{plotting_};
        plotting_ = true;
        RunScan(true);
        Plot->Flush();
    });
}

// A slider moved during a scan starts nothing: the running scan reads the sliders afresh for
// every orientation and so already follows it.
void TForm1::RadiusChange() {
    if (scanRunning_) return;
    RunCommand([this] {
        State.OrientationCount = 1;
        RunScan(false);
    });
}

void TForm1::AngleChange() {
    if (scanRunning_) return;
    RunCommand([this] {
        State.OrientationCount = 1;
        RunScan(true);
    });
}

void TForm1::Stop1Click() {
    State.StopRequested = true;
}

void TForm1::IonMassFromMoleculeClick() {
    if (State.AtomCount == 0) return;
    double mass = 0.0;
    for (const int atomicNumber : State.AtomicNumber) mass += StandardAtomicMass(atomicNumber);
    edIonMass->setText(QString::fromStdString(FormatFixed(mass, 3, decimalSeparator_)));
}

void TForm1::Button4Click() {
    RunCommand([this] {
        // The fields by their rows, in the order the classic command reads them.
        const MobilityInputs inputs =
            WindowMobilityInputs(edIonMass->text(), edGasMass->text(), edTemperature->text(),
                                 edPressure->text(), seCharge->value(), decimalSeparator_);
        const MobilityResult result = ComputeMobility(State.MeanSigma, inputs);
        for (const std::string& line : MobilityLines(result, inputs, decimalSeparator_))
            Memo1->appendPlainText(QString::fromStdString(line));
    });
}

void TForm1::RecordOrientation(double area, double meanSigma) {
    if (!plotting_) return;
    Plot->AppendArea(area);
    Plot->AddEstimate(static_cast<double>(Plot->AreaCount()), meanSigma,
                      std::numeric_limits<double>::quiet_NaN());
}

}  // namespace kestrane
