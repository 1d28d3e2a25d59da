#pragma once
// The About box: name, version, author and an e-mail link that starts a new mail message.

#include <QDialog>
#include <QLabel>
#include <functional>

class QPushButton;

namespace kestrane {

// A label that reports a left click.
class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Escape;  // the version line
    QLabel* Comments;
    QLabel* Notice;
    QLabel* Label1;     // author
    LinkLabel* Label2;  // e-mail address
    QPushButton* OKButton;

    // Opens "mailto:" + the address with the desktop's mail program, without waiting for it.
    void Label2Click();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// The 96 x 96 picture of the About box, decoded from the program's resources.
QImage AboutPicture();

}  // namespace kestrane
