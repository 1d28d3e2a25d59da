#pragma once
// The image view of the main window: holds one bitmap and shows it at the top-left corner, scaled
// down with its aspect ratio kept when it is larger than the view, never enlarged. A bitmap made
// for a high-DPI screen is measured in the view's pixels (its device pixel ratio).

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace kestrane {

class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(QImage picture);

    // Shown in the middle of the view while it holds no picture: how to begin.
    QString HintText;

    // Called after the view has changed its size, so that the owner can paint anew.
    std::function<void()> OnResized;
    // A drag with the left button: the move since the last call, in the view's pixels.
    std::function<void(QPoint moved)> OnDragged;
    // The wheel: steps turned, positive away from the user (a notch is 1; a touchpad gives less).
    std::function<void(double steps)> OnWheel;
    // A double click.
    std::function<void()> OnDoubleClicked;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QImage picture_;
    std::optional<QPoint> dragFrom_;
};

}  // namespace kestrane
