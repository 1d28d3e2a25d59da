// The XYZ format dialog shown modally as Open shows it, and the About box.

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "UiTestSupport.h"
#include "about.h"

namespace kestrane::testing {

// Drives the XYZ layout dialog and the About box as real widgets, with clicks, key presses and
// processed events. The first test works through the main window, whose Open brings up the modal
// dialog; the others build a dialog of their own. MailHandler takes the place of the desktop's
// mail program: once registered for a URL scheme, its slot records the URLs it is given.
class MailHandler : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> Opened;
  public slots:
    void Open(const QUrl& url) { Opened << url; }
};

namespace {

TEST_F(WindowTest, TheXyzDialogChoiceReadsTheFileAndIsKeptForTheNextUse) {
    Form->RunXyzDialog = [this] { Form->Form2->exec(); };  // the real modal dialog
    EXPECT_EQ(Form->Form2->Variant(), XyzVariant::SymbolXYZ);
    // exec() blocks inside Open, so the checks and clicks are queued beforehand; the zero timer
    // fires once the dialog's own event loop is running.
    QTimer::singleShot(0, Form.get(), [this] {
        ASSERT_TRUE(Form->Form2->isVisible());
        EXPECT_EQ(Form->Form2->windowTitle(), "   *.xyz form");
        EXPECT_FALSE(Form->Form2->OK->isDefault());
        Form->Form2->RadioButton1->click();
        Form->Form2->OK->click();
    });
    Open(UiData("water-standard.xyz"));
    EXPECT_EQ(Form->State.AtomCount, 3);
    EXPECT_EQ(Form->State.AtomicNumber, (std::vector<int>{8, 1, 1}));

    // Closed by its close box the second time: the checked layout is still the one chosen.
    QTimer::singleShot(0, Form.get(), [this] { Form->Form2->close(); });
    Open(UiData("water-standard.xyz"));
    EXPECT_EQ(Form->Form2->Variant(), XyzVariant::Abalone);
    EXPECT_EQ(Form->State.AtomCount, 3);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
}

TEST(XyzDialog, StartsAtLeastAtItsSizeAndCutsNoTextWhenSqueezed) {
    TForm2 dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_GE(dialog.width(), 314);
    EXPECT_GE(dialog.height(), 172);
    // resize() is held to the minimum size, so asking for 1 by 1 squeezes the dialog as far as it
    // will go.
    dialog.resize(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(&dialog), QStringList());
}

TEST(AboutBox, ShowsTheProgramItsVersionAuthorAndPicture) {
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), "About Kestrane");
    EXPECT_EQ(box.ProductName->text(), "Kestrane");
    EXPECT_TRUE(box.ProductName->font().bold());
    EXPECT_EQ(box.Escape->text(), "Version 1.2.3.0");
    EXPECT_FALSE(box.Comments->text().isEmpty());
    EXPECT_FALSE(box.Notice->text().isEmpty());
    EXPECT_FALSE(box.Label1->text().isEmpty());
    EXPECT_EQ(box.Label2->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(box.OKButton->isDefault());

    const QImage picture = AboutPicture();
    // Asserted because the pixel reads below need (60, 48) to lie inside the image.
    ASSERT_EQ(picture.size(), QSize(96, 96));
    EXPECT_NE(picture.pixel(0, 0), picture.pixel(60, 48));  // a picture, not a plain square
    EXPECT_EQ(box.ProgramIcon->pixmap().size(), QSize(96, 96));
}

TEST(AboutBox, EscapeDoesNothingAndEnterCloses) {
    TAboutBox box;
    box.show();
    QApplication::processEvents();
    // A plain QDialog rejects itself on Escape, so staying visible depends on the box's own
    // handling of the key.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(box.OKButton, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(AboutBox, IsShownAgainWhereItWasMoved) {
    QWidget owner;
    owner.setGeometry(100, 100, 700, 600);
    owner.show();
    TAboutBox box(&owner);
    box.show();
    QApplication::processEvents();
    // This moves the native window rather than the widget, so the box learns its new place from
    // the events processed next.
    box.windowHandle()->setPosition(40, 50);  // as the window manager moves it
    QApplication::processEvents();
    const QPoint moved = box.pos();
    // Were the moved place also the centred one, a box that centres itself at each show would pass
    // the last check too.
    ASSERT_NE(moved, owner.geometry().center() - box.rect().center());
    box.accept();
    QApplication::processEvents();
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.pos(), moved);
}

TEST(AboutBox, TheAddressOpensAMailMessageThroughTheDesktop) {
    TAboutBox box;
    box.show();
    MailHandler handler;
    // The slot is found by its name at run time, which is why MailHandler needs Q_OBJECT and the
    // .moc include.
    QDesktopServices::setUrlHandler("mailto", &handler, "Open");
    QTest::mouseClick(box.Label2, Qt::LeftButton);
    // Unregistered before the assertions, since a failed ASSERT_EQ returns at once and handler is
    // a local object.
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(handler.Opened.size(), 1);
    EXPECT_EQ(handler.Opened[0], QUrl("mailto:" + box.Label2->text()));
    EXPECT_EQ(box.Label2->text(), "kestrane@example.org");
    EXPECT_TRUE(box.isVisible());
}

}  // namespace
}  // namespace kestrane::testing

#include "DialogTests.moc"
