/*
 * Builds a fixed-size dialog with a picture, a few lines of text, a mail link and an OK button,
 * all owned by it through Qt's parent links. The picture comes from a compiled-in resource, which
 * is registered before it is first read. OK closes the box through accept, while Escape is
 * swallowed.
 */
#include "about.h"

#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "JpegImage.h"

// The resources live in a static library, so they must be registered by hand.
static void InitResources() {
    static bool done = false;
    if (done) return;
    done = true;
    // The macro declares a function in the scope where it is used, so it must stand outside any
    // namespace to link; that is why this function is not inside kestrane.
    Q_INIT_RESOURCE(resources);
}

namespace kestrane {

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the label that was pressed even when the pointer has left it, so the
    // position test lets the user drag off the link to cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        OnClick();
}

QImage AboutPicture() {
    InitResources();
    QFile file(":/kestrane/about.jpg");
    // A resource that cannot be opened gives a null image; the box then shows an empty icon area,
    // since the icon label's size is fixed.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return DecodeJpeg(file.readAll());
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("About Kestrane");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setMinimumSize(270, 161);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setFixedSize(96, 96);
    // The longer side becomes 96 and the other follows: a 192 x 96 picture is shown at 96 x 48.
    ProgramIcon->setPixmap(QPixmap::fromImage(
        AboutPicture().scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)));

    ProductName = new QLabel("Kestrane", panel);
    ProductName->setObjectName("ProductName");
    QFont big = ProductName->font();
    big.setPointSize(14);
    big.setBold(true);
    ProductName->setFont(big);

    auto centred = [panel](const char* name, const QString& text) {
        auto* label = new QLabel(text, panel);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    Escape = centred("Escape", "Version 1.2.3.0");
    Comments = centred("Comments", "Collision cross-sections by the projection approximation");
    Comments->setWordWrap(true);
    Comments->setMinimumWidth(72);
    Notice = centred("Notice", "Free to use, copy and change");
    Label1 = centred("Label1", "Kestrane developers");

    Label2 = new LinkLabel("kestrane@example.org", panel);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet("color: blue; font-weight: bold; text-decoration: underline;");
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->OnClick = [this] { Label2Click(); };

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(ProductName, 0, Qt::AlignHCenter);
    texts->addSpacing(8);
    for (QLabel* label : {Escape, Comments, Notice, Label1}) texts->addWidget(label);
    texts->addStretch();

    auto* panelLayout = new QGridLayout(panel);
    panelLayout->setContentsMargins(10, 10, 10, 8);
    panelLayout->setHorizontalSpacing(14);
    panelLayout->addWidget(ProgramIcon, 0, 0, Qt::AlignTop);
    panelLayout->addLayout(texts, 0, 1);
    panelLayout->addWidget(Label2, 1, 0, 1, 2, Qt::AlignLeft);
    panelLayout->setColumnStretch(1, 1);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setMinimumSize(80, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 8, 15, 12);
    layout->setSpacing(10);
    layout->addWidget(panel);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // The layout holds the dialog at its size hint, so the box fits its texts and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only the OK button takes the keyboard focus.
    for (QWidget* child : findChildren<QWidget*>())
        if (child != OKButton) child->setFocusPolicy(Qt::NoFocus);
    OKButton->setFocus();
}

void TAboutBox::Label2Click() {
    // The desktop hands the link to the mail program; its outcome is not looked at.
    QDesktopServices::openUrl(QUrl("mailto:" + Label2->text()));
}

// QDialog would reject the box on Escape. Other keys still go to it, so Enter presses the default
// button.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;  // no cancel button: Escape does nothing
    QDialog::keyPressEvent(event);
}

// Even a move to the same point marks the window as explicitly placed, and QDialog centres only a
// window without that mark.
void TAboutBox::hideEvent(QHideEvent* event) {
    // Placed where it is now, so the next showing keeps this place instead of centring anew.
    move(pos());
    QDialog::hideEvent(event);
}

}  // namespace kestrane
