/*
 * Tests the program's own style: two plain tests compare the icons it hands out with those of its
 * base style, the desktop style, at several sizes and modes. The fixture installs a ProgramStyle
 * on the whole application for one test and restores the desktop style by name afterwards. Its
 * tests check that the focus ring, a QFocusFrame the style exposes, follows the focused control,
 * encloses it and is drawn in the highlight colour just outside it. They also check that Alt draws
 * the menu bar with an entry selected, Right moves the selection, and Escape restores both the
 * bar's look and the focus.
 */
#include "app/program_style.h"

#include "platform/message_box.h"
#include "platform/shell.h"
#include "support/temp_program_folder.h"
#include "translit_tools/ui/url_normalizer_window.h"
#include "winkit/forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>

namespace kv {
namespace {

TEST(ProgramStyle, OverflowButtonIconsAreTheDesktopStylesOwn) {
    ProgramStyle style;
    QStyle* desktop = style.baseStyle();
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon made = style.standardIcon(which);
        const QIcon own = desktop->standardIcon(which);
        ASSERT_FALSE(own.isNull());
        EXPECT_FALSE(made.isNull());
        // The size lists must match first, so the pixmap loop below compares the same sizes on
        // both sides.
        EXPECT_EQ(made.availableSizes(), own.availableSizes());
        QList<QSize> sizes = own.availableSizes();
        // 24x24 is appended so the icons must also agree at a size the desktop icon may not list,
        // where the pixmap is produced from another size.
        sizes << QSize(24, 24);
        for (const QSize& size : sizes)
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
                EXPECT_EQ(made.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage())
                    << which << " at " << size.width() << "x" << size.height() << " mode " << mode;
    }
}

TEST(ProgramStyle, OtherIconsComeFromTheDesktopStyle) {
    ProgramStyle style;
    const QIcon made = style.standardIcon(QStyle::SP_TitleBarCloseButton);
    const QIcon own = style.baseStyle()->standardIcon(QStyle::SP_TitleBarCloseButton);
    EXPECT_EQ(made.pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage());
}

// The program's style on the whole application for one test, the desktop's own afterwards.
class ProgramStyleOnWindows : public ::testing::Test {
  protected:
    // The name is taken before setStyle, because QApplication owns and replaces the installed
    // style.
    ProgramStyleOnWindows() : desktopStyle_(QApplication::style()->name()) { QApplication::setStyle(style); }
    ~ProgramStyleOnWindows() override {
        // The window is unloaded while the program's style is still the application's style,
        // before the desktop style is put back.
        forms::unload<translit::koUrlNormal>();
        QApplication::setStyle(desktopStyle_);
    }
    static void showActive(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The window as drawn around a control, a few pixels beyond its edges.
    static QImage around(QWidget& window, const QWidget* control) {
        // mapTo gives the control's top-left corner in window coordinates; the 5-pixel margin
        // makes, for example, an 80x24 control a 90x34 image.
        const QRect r(control->mapTo(&window, QPoint(0, 0)), control->size());
        return window.grab(r.adjusted(-5, -5, 5, 5)).toImage();
    }

    // QApplication takes ownership of this style in the constructor; the pointer is only good
    // until the destructor installs the desktop style.
    ProgramStyle* style = new ProgramStyle;
    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::SpyShell shell;

  private:
    QString desktopStyle_;
};

TEST_F(ProgramStyleOnWindows, TheFocusedControlWearsARingThatADefaultButtonDoesNot) {
    translit::koUrlNormal& w = forms::instance<translit::koUrlNormal>();
    showActive(w);
    ASSERT_TRUE(w.cmdNormalize->isDefault());
    w.rtbPerc->setFocus();
    const QImage defaultOnly = around(w, w.cmdNormalize);
    QFocusFrame* ring = style->focusRing();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->widget(), w.rtbPerc);
    // Each kind of control: a text box, a default button, a check box.
    for (QWidget* control : std::initializer_list<QWidget*>{w.cmdNormalize, w.chbOptions[0], w.rtbUni}) {
        control->setFocus();
        ASSERT_EQ(ring->widget(), control);
        // The ring's rectangle must cover the control grown by 2 pixels on every side.
        const QRect ringAt(ring->mapTo(&w, QPoint(0, 0)), ring->size());
        EXPECT_TRUE(
            ringAt.contains(QRect(control->mapTo(&w, QPoint(0, 0)), control->size()).adjusted(-2, -2, 2, 2)));
        // Drawn outside the control, in the highlight colour.
        const QImage shot = around(w, control);
        // The control starts at x = 5 in the shot, so x = 3 lies 2 pixels outside its left edge,
        // where only the ring paints.
        EXPECT_EQ(shot.pixelColor(3, shot.height() / 2),
                  w.palette().color(QPalette::Active, QPalette::Highlight))
            << control->objectName().toStdString();
    }
    w.cmdNormalize->setFocus();
    EXPECT_NE(around(w, w.cmdNormalize), defaultOnly);
    // A menu takes the mark away: it shows its own selection.
    w.rtbPerc->setFocus();
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    menu.setFocus();
    // The ring stays on the text box instead of following the menu.
    EXPECT_EQ(ring->widget(), w.rtbPerc);
}

TEST_F(ProgramStyleOnWindows, AltDrawsTheMenuBarsFirstEntrySelected) {
    QMainWindow w;
    // A menu bar drawn by Qt inside the window, so grab() captures it and it can take the focus.
    w.menuBar()->setNativeMenuBar(false);
    w.menuBar()->addMenu(QStringLiteral("Tools"))->addAction(QStringLiteral("A tool"));
    // A second entry directly on the bar, the target of the Right key below.
    QAction* onTheBar = w.menuBar()->addAction(QStringLiteral("Settings"));
    auto* box = new QLineEdit(&w);
    w.setCentralWidget(box);
    showActive(w);
    box->setFocus();
    // The bar with no entry selected, the look that Escape must restore at the end.
    const QImage before = w.menuBar()->grab().toImage();
    QTest::keyClick(box, Qt::Key_Alt);
    ASSERT_TRUE(w.menuBar()->hasFocus());
    const QImage onTools = w.menuBar()->grab().toImage();
    EXPECT_NE(onTools, before);
    QTest::keyClick(w.menuBar(), Qt::Key_Right);
    EXPECT_EQ(w.menuBar()->activeAction(), onTheBar);
    const QImage onSettings = w.menuBar()->grab().toImage();
    EXPECT_NE(onSettings, onTools);
    EXPECT_NE(onSettings, before);
    QTest::keyClick(w.menuBar(), Qt::Key_Escape);
    // Escape hands the focus back to the box that had it before Alt.
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(w.menuBar()->grab().toImage(), before);
}

} // namespace
} // namespace kv
