#include "WindowScanHost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>

#include "IntSpinEdit.h"
#include "MainForm.h"

namespace kestrane {

int WindowScanHost::GridStepsValue() {
    return form_.NumberStep->Value();
}

int WindowScanHost::PictureWidth() {
    return form_.PictureSide();
}

int WindowScanHost::RadiusSliderPosition() {
    return form_.TrackBar3->sliderPosition();
}

void WindowScanHost::ProcessPendingEvents() {
    if (form_.OnYield) form_.OnYield();
    QCoreApplication::processEvents();
}

// A slider's position is read rather than its value: a handler that runs inside the slider's
// own notification sees the new position before the value catches up.
int WindowScanHost::AlphaSliderDegrees() {
    return form_.TrackBar2->sliderPosition();
}

int WindowScanHost::BetaSliderDegrees() {
    return form_.TrackBar1->sliderPosition();
}

bool WindowScanHost::ShowPicture() {
    return form_.ShowPicture->isChecked();
}

void WindowScanHost::PaintMolecule(const TurnedMolecule& molecule, const PictureValues&) {
    // The values are formed afresh from the view's size at this moment, so the picture follows
    // the window as it is resized during a long scan.
    form_.PaintMolecule(molecule);
}

// Called once per measured orientation, after its area and the running mean are known.
void WindowScanHost::SetProgressText(const std::string& text) {
    form_.lbAngle->setText(QString::fromStdString(text));
    form_.RecordOrientation(form_.State.OrientationSigma, form_.State.MeanSigma);
}

void WindowScanHost::SetScaleText(const std::string& text) {
    form_.lbQuadrate->setText(QString::fromStdString(text));
    form_.lbQuadrate->adjustSize();
    form_.PlaceScaleLabel();
}

void WindowScanHost::AppendResultsLine(const std::string& line) {
    form_.Memo1->appendPlainText(QString::fromStdString(line));
}

}  // namespace kestrane
