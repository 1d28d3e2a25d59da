// The main window's averaging group: the Alpha/Beta grid or the sphere, the radius set and the
// sphere's precision, and the sphere averaging run on a worker thread with its live plot.

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <cmath>
#include <mutex>

#include "BackgroundRun.h"
#include "ConvergencePlot.h"
#include "IntSpinEdit.h"
#include "MainForm.h"
#include "WindowOptions.h"
#include "engine/CrossSection.h"
#include "engine/ScanTexts.h"
#include "readers/RadiusFile.h"
#include "run/CollisionRadii.h"
#include "run/RequestBuilder.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

enum AveragingIndex { GridIndex = 0, SphereIndex = 1 };
enum RadiusIndex { DefaultRadii = 0, HeliumRadii = 1, RadiusFileIndex = 2 };

}  // namespace

void TForm1::BuildAveragingGroup() {
    AveragingGroup = new QGroupBox("Averaging", Panel1);
    AveragingGroup->setObjectName("AveragingGroup");
    auto* averagingLabel = new QLabel(FieldLabelText("average"), AveragingGroup);
    cbAveraging = new QComboBox(AveragingGroup);
    cbAveraging->setObjectName("cbAveraging");
    cbAveraging->addItems({"Alpha/Beta grid", "Sphere (exact area)"});
    cbAveraging->setToolTip(
        "The program's own grid of Alpha and Beta turns, or view directions over the whole "
        "sphere with the exact projected area and a standard error");
    auto* radiiLabel = new QLabel(FieldLabelText("radii"), AveragingGroup);
    cbRadiusSet = new QComboBox(AveragingGroup);
    cbRadiusSet->setObjectName("cbRadiusSet");
    cbRadiusSet->addItems({"Atoms + gas radius", "MOBCAL helium", "File..."});
    cbRadiusSet->setToolTip(
        "The atoms' radii with the gas atom radius added, MOBCAL's helium collision distances, "
        "or a file of 'Symbol radius' lines");
    lbRadiusFile = new QLabel(AveragingGroup);
    lbRadiusFile->setObjectName("lbRadiusFile");
    lbRadiusFile->hide();
    const OptionRow& precision = OptionNamed("precision");
    auto* precisionLabel = new QLabel(FieldLabelText(precision.Name), AveragingGroup);
    edPrecision = new QLineEdit(DefaultTextOf(precision, decimalSeparator_), AveragingGroup);
    edPrecision->setObjectName("edPrecision");
    edPrecision->setToolTip(
        "Sphere: directions are added until the standard error is at most this percentage of "
        "the mean");
    auto* layout = new QGridLayout(AveragingGroup);
    layout->addWidget(averagingLabel, 0, 0);
    layout->addWidget(cbAveraging, 0, 1);
    layout->addWidget(radiiLabel, 1, 0);
    layout->addWidget(cbRadiusSet, 1, 1);
    layout->addWidget(lbRadiusFile, 2, 0, 1, 2);
    layout->addWidget(precisionLabel, 3, 0);
    layout->addWidget(edPrecision, 3, 1);
    layout->setColumnStretch(1, 1);
    connect(cbRadiusSet, &QComboBox::activated, this, [this](int) { RadiusSetChange(); });
}

bool TForm1::SphereChosen() const {
    return cbAveraging->currentIndex() == SphereIndex;
}

bool TForm1::CentredPicture() const {
    return SphereChosen() || structuresFromMacromolecule_;
}

void TForm1::RadiusSetChange() {
    if (cbRadiusSet->currentIndex() != RadiusFileIndex) return;
    const QString path = ChooseRadiusFile();
    const auto keepPrevious = [this] {
        cbRadiusSet->setCurrentIndex(radiusFile_.isEmpty() ? DefaultRadii : RadiusFileIndex);
    };
    if (path.isEmpty()) {
        keepPrevious();
        return;
    }
    // Read now, so that a file that cannot serve is said at once and the choice held stays.
    const bool read = RunCommand([&] { ReadRadiusFile(QFile::encodeName(path).toStdString()); });
    if (!read) {
        keepPrevious();
        return;
    }
    radiusFile_ = path;
    lbRadiusFile->setText(QFileInfo(path).fileName());
    lbRadiusFile->setToolTip(path);
    lbRadiusFile->show();
}

RadiusSet TForm1::ChosenRadiusSet() const {
    switch (cbRadiusSet->currentIndex()) {
        case HeliumRadii:
            return *BuiltInRadiusSet("mobcal-he");
        case RadiusFileIndex:
            if (!radiusFile_.isEmpty())
                return ReadRadiusFile(QFile::encodeName(radiusFile_).toStdString());
            break;
    }
    return *BuiltInRadiusSet(DefaultRadiusSetName);
}

void TForm1::ApplyRadiusSet(const RadiusSet& set) {
    // As kestrane-cli does: the default set is PrepareAtoms' own radii.
    if (!set.AddsGasRadius) AssignCollisionRadii(State, set);
}

GivenOptions TForm1::AveragingOptions(bool sphere) const {
    GivenOptions given = WindowGivenOptions(decimalSeparator_);
    given.Set("average", OptionValue::Text(sphere ? "sphere" : "grid"));
    switch (cbRadiusSet->currentIndex()) {
        case HeliumRadii:
            given.Set("radii", OptionValue::Text("mobcal-he"));
            break;
        case RadiusFileIndex:
            if (!radiusFile_.isEmpty())
                given.Set("radii", OptionValue::Text(QFile::encodeName(radiusFile_).toStdString()));
            break;
    }
    // Only the default radii add the gas radius; any other set's distances include the gas.
    if (!given.Has("radii")) given.Set("gas-radius", FieldValue(edAtomRadius->text()));
    if (sphere) {
        given.Set("precision", FieldValue(edPrecision->text()));
    } else {
        // The spin edits read a value within their range, as "Calculate sigma" reads them.
        given.Set("angles", WholeValue(seNumAngles->Value()));
        given.Set("steps", WholeValue(NumberStep->Value()));
        given.Set("alpha", WholeValue(TrackBar2->sliderPosition()));
        given.Set("beta", WholeValue(TrackBar1->sliderPosition()));
    }
    if (Threads > 0) given.Set("threads", WholeValue(Threads));
    return given;
}

EnergyUnit TForm1::ChosenEnergyUnit() const {
    GivenOptions given = WindowGivenOptions(decimalSeparator_);
    given.Set("energy-unit", FieldValue(cbEnergyUnit->currentText()));
    return BuildReading(given).Energy;
}

void TForm1::RunSphere(const RadiusSet& radii) {
    // Every field is checked before the molecule held is touched.
    const SigmaRequest request = BuildSigmaRequest(AveragingOptions(true));
    CrossSectionSettings settings = request.Measure;
    settings.KeepAreas = true;  // the convergence plot draws every set's areas
    SetCollisionRadii(State, seNumAngles->Value(), settings.BufferGas, radii);
    const CollisionAtoms atoms = CollisionAtomsOf(State);
    sphereResult_.reset();
    Plot->Clear();
    PictureTabs->setCurrentWidget(Plot);
    if (ShowPicture->isChecked()) {
        // The molecule as the sliders turn it, in the sphere's centred frame.
        State.OrientationCount = 1;
        RunScan(false);
    }

    // The worker hands over what it has; the window takes it at each look.
    struct Handover {
        std::mutex Lock;
        long long Done = 0, Total = 0;
        std::vector<CrossSectionResult> Sets;
    } handover;
    const auto takeOver = [&] {
        std::vector<CrossSectionResult> sets;
        long long done, total;
        {
            std::lock_guard lock(handover.Lock);
            sets.swap(handover.Sets);
            done = handover.Done;
            total = handover.Total;
        }
        for (const CrossSectionResult& set : sets) {
            Plot->SetAreas(set.Areas);
            Plot->AddEstimate(static_cast<double>(set.Directions), set.Mean, set.StandardError);
        }
        if (total > 0)
            lbAngle->setText(QStringLiteral("Directions: %1 of %2").arg(done).arg(total));
    };

    CrossSectionResult result;
    State.StopRequested = false;
    {
        const RaisedFlag running(scanRunning_);
        RunInBackground(
            [&](std::stop_token stop) {
                result = ComputeCrossSection(
                    atoms, settings, stop,
                    [&](long long done, long long total) {
                        std::lock_guard lock(handover.Lock);
                        handover.Done = done;
                        handover.Total = total;
                    },
                    [&](const CrossSectionResult& set) {
                        CrossSectionResult copy = set;
                        std::lock_guard lock(handover.Lock);
                        handover.Sets.push_back(std::move(copy));
                    });
            },
            [&] {
                if (OnYield) OnYield();
                takeOver();
                return !State.StopRequested;
            });
    }
    takeOver();
    Plot->Flush();

    const bool measured = std::isfinite(result.Mean);
    if (measured) {
        sphereResult_ = result;
        State.MeanSigma = result.Mean;  // what "Calculate mobility " uses
        Memo1->appendPlainText(QString::fromStdString(
            SphereSummaryLine(result.Directions, State.GasRadius, result.Mean, result.StandardError,
                              decimalSeparator_)));
    }
    if (result.Stopped)
        Memo1->appendPlainText(
            measured ? QStringLiteral("Stopped; the figure is that of the last whole set of %1 "
                                      "directions.")
                           .arg(result.Directions)
                     : QStringLiteral("Stopped before the first set of directions was complete; "
                                      "there is no figure."));
    else if (measured && !result.PrecisionReached)
        Memo1->appendPlainText(
            QStringLiteral("The precision asked for was not reached with %1 directions.")
                .arg(result.Directions));
    RunDeferredCommands();
}

}  // namespace kestrane
