// The control kinds from the keyboard: Enter and Space press a command button in any window, and
// Ctrl+Tab leaves the text boxes, where Tab types a tab.
#include "widgets/controls.h"
#include "widgets/formatted_text_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace kv::widgets;

// A plain QWidget, not a dialog, still gets exactly one click for each of the three keys.
TEST(CommandButtonKeys, EnterAndSpacePressTheFocusedButtonOutsideDialogs) {
    QWidget window;
    auto* button = new CommandButton(QStringLiteral("Convert"), &window);
    QSignalSpy clicks(button, &QPushButton::clicked);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(button, key);
    EXPECT_EQ(clicks.count(), 3);
}

namespace {
// In both box kinds Tab stays in the box and types a tab, Ctrl+Tab moves to the next widget and
// Ctrl+Shift+Backtab to the previous one, and neither control key changes the text.
template <class Box> void checkTabKeys() {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* box = new Box(&window);
    auto* after = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    // Focus checks need the window to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("\t"));
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), after);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("\t"));
}
} // namespace

TEST(TextBoxKeys, TabTypesATabAndControlTabMovesTheFocus) {
    checkTabKeys<RichTextBox>();
    checkTabKeys<FormattedTextBox>();
}
