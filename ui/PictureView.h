#pragma once
// The image view of the main window: holds one bitmap and shows it at the top-left corner, scaled
// down with its aspect ratio kept when it is larger than the view, never enlarged. A bitmap made
// for a high-DPI screen is measured in the view's pixels (its device pixel ratio).

#include <QImage>
#include <QWidget>
#include <functional>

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

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace kestrane
