#include "PictureView.h"

#include <QPainter>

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

}  // namespace kestrane
