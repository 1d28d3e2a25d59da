/*
 * Paints the held bitmap, or a hint when there is none, and turns mouse and wheel input into calls
 * to the owner's callbacks. A left press records a start point, later moves advance it and the
 * release clears it.
 */
#include "PictureView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace kestrane {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        if (HintText.isEmpty()) return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, HintText);
        return;
    }
    QPainter painter(this);
    // The size in the view's pixels: an 800 x 800 image with a device pixel ratio of 2 counts as
    // 400 x 400, and a view of 300 x 200 shows it at 200 x 200.
    QSize shown = picture_.deviceIndependentSize().toSize();
    if (shown.width() > width() || shown.height() > height())
        shown.scale(size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), shown), picture_);
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (OnResized) OnResized();
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragFrom_ = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - *dragFrom_;
    // The start moves along, so the reported steps add up to the whole drag.
    dragFrom_ = at;
    if (!moved.isNull() && OnDragged) OnDragged(moved);
    event->accept();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragFrom_) {
        dragFrom_.reset();
        unsetCursor();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Without a callback, QWidget's handler passes the event to mousePressEvent, so the second press
// can begin a drag.
void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnDoubleClicked) {
        OnDoubleClicked();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PictureView::wheelEvent(QWheelEvent* event) {
    const int degrees8 = event->angleDelta().y();
    if (degrees8 == 0 || !OnWheel) {
        QWidget::wheelEvent(event);
        return;
    }
    // Qt gives the angle in eighths of a degree and a usual notch is 15 degrees, so 120 is one
    // step and 30 gives 0.25.
    OnWheel(degrees8 / 120.0);
    event->accept();
}

}  // namespace kestrane
