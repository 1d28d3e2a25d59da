// The main window's picture: the discs of the last orientation painted at the view's size, turned
// by a drag and zoomed by the wheel, copied and saved.

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <span>

#include "MainForm.h"
#include "PictureView.h"
#include "WindowScanHost.h"
#include "engine/CollisionGeometry.h"
#include "engine/MoleculePicture.h"
#include "engine/ScanTexts.h"

namespace kestrane {

namespace {

// Moves the turned discs so that the centre of their box lies at the picture's centre.
void CentreOnDiscs(std::vector<double>& x, std::vector<double>& y, std::span<const double> radius) {
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (std::size_t i = 0; i < x.size() && i < y.size() && i < radius.size(); ++i) {
        const double r = std::fabs(radius[i]);
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(r)) continue;
        left = std::min(left, x[i] - r);
        right = std::max(right, x[i] + r);
        bottom = std::min(bottom, y[i] - r);
        top = std::max(top, y[i] + r);
    }
    if (!(left <= right)) return;
    const double centreX = (left + right) / 2, centreY = (bottom + top) / 2;
    for (double& value : x) value -= centreX;
    for (double& value : y) value -= centreY;
}

// Colours are laid out 0x00BBGGRR.
QColor ToQColor(Color color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace

void TForm1::CopyClick() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (Image1->Picture().isNull())
        clipboard->clear();
    else
        clipboard->setImage(Image1->Picture());
}

int TForm1::PictureSide() const {
    return std::min(Image1->width(), Image1->height());
}

void TForm1::PlaceScaleLabel() {
    lbQuadrate->move(5, Image1->height() - lbQuadrate->height() - 3);
}

void TForm1::PaintMolecule(const TurnedMolecule& molecule) {
    // Refilled in place: a scan paints every orientation.
    PaintedMolecule& painted = painted_ ? *painted_ : painted_.emplace();
    painted.X.assign(molecule.RotatedX.begin(), molecule.RotatedX.end());
    painted.Y.assign(molecule.RotatedY.begin(), molecule.RotatedY.end());
    painted.Centred = CentredPicture();
    if (painted.Centred) CentreOnDiscs(painted.X, painted.Y, molecule.CollisionRadius);
    painted.Z.assign(molecule.RotatedZ.begin(), molecule.RotatedZ.end());
    painted.Radius.assign(molecule.CollisionRadius.begin(), molecule.CollisionRadius.end());
    painted.Colors.assign(molecule.AtomColor.begin(), molecule.AtomColor.end());
    painted.FrameWidth = molecule.FrameWidth;
    if (painted.Centred) {
        // The frame of the sphere averaging: the molecule fills the picture wherever it sits.
        const auto count = static_cast<std::size_t>(std::max(State.AtomCount, 0));
        const auto first = [count](const std::vector<double>& values) {
            return std::span<const double>(values.data(), std::min(count, values.size()));
        };
        painted.FrameWidth = CentredFrame(first(State.X), first(State.Y), first(State.Z),
                                          first(State.CollisionRadius))
                                 .FrameWidth;
        lbQuadrate->setText(
            QString::fromStdString(ScaleText(painted.FrameWidth, decimalSeparator_)));
        lbQuadrate->adjustSize();
        PlaceScaleLabel();
    }
    painted.RadiusPosition = TrackBar3->sliderPosition();
    RenderPicture();
}

// A bitmap of the view's current size, white, with the discs far to near. The projection frame
// is fitted to the view's shorter side (times the zoom) and centred, so a window wider than tall
// cuts nothing off. The bitmap has the screen's device pixels, so that the antialiased outlines
// stay crisp on a high-DPI screen; the discs' rectangles are those of the view's own pixels.
void TForm1::RenderPicture() {
    if (!painted_) return;
    const QSize size = Image1->size();
    if (size.isEmpty()) return;
    const qreal ratio = std::max<qreal>(1.0, Image1->devicePixelRatioF());
    Image1->SetPicture(DrawPicture(size, ratio));
    if (zoom_ != 1.0) {
        // The view's shorter side shows the frame's width divided by the zoom.
        lbQuadrate->setText(
            QString::fromStdString(ScaleText(painted_->FrameWidth / zoom_, decimalSeparator_)));
        lbQuadrate->adjustSize();
        PlaceScaleLabel();
    }
}

int TForm1::ZoomedSide(QSize size) const {
    const int side = std::min(size.width(), size.height());
    if (zoom_ == 1.0) return side;
    return std::max(1, static_cast<int>(std::lround(side * zoom_)));
}

QImage TForm1::DrawPicture(QSize size, qreal ratio) const {
    QImage picture(size * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    if (!painted_) return picture;
    const int side = ZoomedSide(size);
    const TurnedMolecule turned{painted_->X,      painted_->Y,      painted_->Z,
                                painted_->Radius, painted_->Colors, painted_->FrameWidth};
    const PictureValues values =
        ComputePictureValues(side, painted_->FrameWidth, painted_->RadiusPosition);
    QPainter painter(&picture);
    PaintDiscs(painter, size, side, DiscsFarToNear(turned, values));
    painter.end();
    return picture;
}

bool TForm1::SavePictureSvg(const QString& path) {
    if (!painted_) return false;
    const QSize size = Image1->size();
    const int side = ZoomedSide(size);
    const TurnedMolecule turned{painted_->X,      painted_->Y,      painted_->Z,
                                painted_->Radius, painted_->Colors, painted_->FrameWidth};
    QSvgGenerator drawing;
    drawing.setFileName(path);
    drawing.setSize(size);
    drawing.setViewBox(QRect(QPoint(0, 0), size));
    drawing.setTitle(windowTitle());
    QPainter painter;
    if (!painter.begin(&drawing)) return false;
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PaintDiscs(painter, size, side,
               DiscsFarToNear(turned, ComputePictureValues(side, painted_->FrameWidth,
                                                           painted_->RadiusPosition)));
    return painter.end();
}

void TForm1::PaintDiscs(QPainter& painter, QSize size, int side,
                        const std::vector<DiscRect>& discs) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
    for (const DiscRect& disc : discs) {
        painter.setBrush(ToQColor(disc.Fill));
        painter.drawEllipse(
            QRect(disc.Left, disc.Top, disc.Right - disc.Left, disc.Bottom - disc.Top));
    }
}

void TForm1::DragPicture(QPoint moved) {
    if (!painted_ || !Panel1->isVisible()) return;
    // Half a turn across the picture's side; what is left of a degree is kept for the next move.
    const int side = std::max(1, PictureSide());
    dragRest_ += QPointF(moved) * (180.0 / side);
    const int alpha = static_cast<int>(std::trunc(dragRest_.x()));
    const int beta = static_cast<int>(std::trunc(dragRest_.y()));
    if (alpha == 0 && beta == 0) return;
    dragRest_ -= QPointF(alpha, beta);
    // As a slider moved by the user: its position, then one scan of the sliders' orientation.
    const auto turn = [](QSlider* slider, int by) {
        if (by != 0) slider->setSliderPosition(((slider->sliderPosition() + by) % 360 + 360) % 360);
    };
    turn(TrackBar2, alpha);
    turn(TrackBar1, beta);
    AngleChange();
}

void TForm1::ZoomPicture(double steps) {
    if (!painted_) return;
    const double zoom = std::clamp(zoom_ * std::pow(1.15, steps), 0.25, 8.0);
    SetPictureZoom(std::abs(zoom - 1.0) < 0.03 ? 1.0 : zoom);
}

void TForm1::SetPictureZoom(double zoom) {
    if (zoom == zoom_) return;
    zoom_ = zoom;
    if (painted_ && zoom_ == 1.0) {
        lbQuadrate->setText(
            QString::fromStdString(ScaleText(painted_->FrameWidth, decimalSeparator_)));
        lbQuadrate->adjustSize();
        PlaceScaleLabel();
    }
    RenderPicture();
}

int TForm1::SavedPictureScale() const {
    for (QAction* action : {PictureScale2, PictureScale4})
        if (action->isChecked()) return action->data().toInt();
    return 1;
}

void TForm1::SavePictureClick() {
    if (Image1->Picture().isNull()) {
        ShowError("There is no picture to save yet: open a file first.");
        return;
    }
    QString path = ChooseSaveFile("Save picture",
                                  "PNG image (*.png);;SVG drawing (*.svg);;JPEG image (*.jpg "
                                  "*.jpeg);;BMP image (*.bmp)");
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool saved = false;
    if (suffix == "svg") {
        saved = SavePictureSvg(path);
    } else {
        // The extension typed chooses the format; a name without one, or with one that is no
        // image format, is saved as PNG with ".png" added.
        QByteArray format = suffix.toLatin1();
        if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
            path += ".png";
            format = "png";
        }
        const int scale = SavedPictureScale();
        const QImage picture =
            scale == 1 ? Image1->Picture() : DrawPicture(Image1->size() * scale, 1.0);
        saved = picture.save(path, format.constData());
    }
    if (!saved) ShowError("Cannot save the picture to '" + path + "'.");
}

}  // namespace kestrane
