// The main window's measurements through the request layer: the sphere averaging and the
// scattering methods on the molecule shown, by the step kestrane-cli runs, with the live plot.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <cmath>

#include "BackgroundRun.h"
#include "ConvergencePlot.h"
#include "IntSpinEdit.h"
#include "LiveMeasure.h"
#include "MainForm.h"
#include "engine/ScanTexts.h"
#include "run/CollisionRadii.h"
#include "run/RequestBuilder.h"
#include "text/TextConversions.h"

namespace kestrane {

Structure TForm1::StructureShown() const {
    const Structure* read = nullptr;
    if (shownStructure_ >= 1 && shownStructure_ <= StructureCount())
        read = &structures_[static_cast<std::size_t>(shownStructure_ - 1)];
    else if (loneStructure_)
        read = &*loneStructure_;
    const auto count = static_cast<std::size_t>(std::max(State.AtomCount, 0));
    const auto holdsTheMolecule = [&](const Structure& structure) {
        const Geometry& atoms = structure.Atoms.Atoms;
        if (atoms.size() != count) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (atoms[i].AtomicNumber != State.AtomicNumber[i] || atoms[i].X != State.X[i] ||
                atoms[i].Y != State.Y[i] || atoms[i].Z != State.Z[i])
                return false;
        return true;
    };
    if (read && holdsTheMolecule(*read)) return *read;
    // The file's reading gave another molecule than the one shown (a Gaussian output read table
    // by table shows its last): the molecule alone, without what the file says of its atoms.
    Structure shown;
    shown.Frame = 1;
    for (std::size_t i = 0; i < count; ++i)
        shown.Atoms.Atoms.push_back({State.AtomicNumber[i], State.X[i], State.Y[i], State.Z[i]});
    shown.Atoms.UnknownAtoms = State.UnknownAtoms;
    return shown;
}

void TForm1::RunMeasure() {
    // The fields and the molecule are checked before anything is touched.
    SigmaRequest request = BuildSigmaRequest(MeasureOptions());
    const bool scatters = MethodOf(request.Measure.Method).Scatters;
    // The plot draws the areas of every set of view directions; paths have none to draw.
    request.KeepAreas = !scatters;
    const RadiusSet radii = LoadRadiusSet(request.Radii);
    const LiveMeasure run(request, radii, QFile::encodeName(heldPath_).toStdString(),
                          StructureShown());
    // The picture and the sliders' scans then show the radii measured with (the scattering
    // methods' atoms are drawn at the radii of the last grid).
    if (!scatters) SetCollisionRadii(State, seNumAngles->Value(), request.Measure.BufferGas, radii);
    sphereResult_.reset();
    scatteringResult_.reset();
    Plot->Clear();
    PictureTabs->setCurrentWidget(Plot);
    if (ShowPicture->isChecked()) {
        // The molecule as the sliders turn it, in the sphere's centred frame.
        State.OrientationCount = 1;
        RunScan(false);
    }

    const QString counted = scatters ? QStringLiteral("rotations") : QStringLiteral("directions");
    const QString progress =
        scatters ? QStringLiteral("Rotations: %1 of %2") : QStringLiteral("Directions: %1 of %2");
    LiveMeasure::Outcome outcome;
    State.StopRequested = false;
    {
        const RaisedFlag running(scanRunning_);
        outcome = run.Run([&](LiveMeasure::Progress taken) {
            if (OnYield) OnYield();
            for (const CrossSectionResult& set : taken.Sets) {
                if (!scatters) Plot->SetAreas(set.Areas);
                Plot->AddEstimate(static_cast<double>(set.Directions), set.Mean, set.StandardError);
            }
            if (taken.Total > 0) lbAngle->setText(progress.arg(taken.Done).arg(taken.Total));
            return !State.StopRequested;
        });
    }
    Plot->Flush();

    const SigmaResult& result = outcome.Result;
    const bool measured = std::isfinite(result.MeanSigma);
    if (measured) {
        State.MeanSigma = result.MeanSigma;  // what "Calculate mobility " uses
        if (scatters) {
            scatteringResult_ = result;
            Memo1->appendPlainText(
                QString::fromStdString(ScatteringSummaryLine(result, decimalSeparator_)));
            if (const std::string failed = FailedPathsWarning(result); !failed.empty())
                Memo1->appendPlainText(QString::fromStdString(WithFullStop(failed)));
        } else {
            sphereResult_ = result;
            Memo1->appendPlainText(QString::fromStdString(
                SphereSummaryLine(result.MeasuredOrientations, result.GasRadius, result.MeanSigma,
                                  result.StandardError, decimalSeparator_)));
        }
    }
    if (outcome.Stopped)
        Memo1->appendPlainText(
            measured ? QStringLiteral("Stopped; the figure is that of the last whole set of %1 %2.")
                           .arg(result.MeasuredOrientations)
                           .arg(counted)
                     : QStringLiteral("Stopped before the first set of %1 was complete; there is "
                                      "no figure.")
                           .arg(counted));
    else if (measured && !result.PrecisionReached)
        Memo1->appendPlainText(QStringLiteral("The precision asked for was not reached with %1 %2.")
                                   .arg(result.MeasuredOrientations)
                                   .arg(counted));
    RunDeferredCommands();
}

}  // namespace kestrane
