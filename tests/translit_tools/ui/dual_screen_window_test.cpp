// The dual screen transliteration window: the tip until the first change, the Tamil of the upper
// pane's first 2000 characters with its whole length after every change, and changes that come
// while an update converts.
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "support/build_paths.h"
#include "support/fresh_tamil_engine.h"
#include "support/temp_program_folder.h"
#include "support/typing_boxes_stub.h"
#include "translit_tools/auto_transliteration.h"
#include "translit_tools/ui/auto_transliteration_windows.h"
#include "translit_tools/ui/dual_screen_window.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace kv;
using namespace kv::translit;
using platform::fromQ;

namespace {

class KopdstTest : public ::testing::Test, protected test::FreshTamilEngine {
  protected:
    void TearDown() override {
        forms::unload<kopdst>();
        forms::unload<kopat2>();
    }
    static std::string shippedTip() {
        return test::readFileBytes(kv::test::sourceDir() / "data" / "Rizu" / "Dual_Screen Transliterator" /
                                   "tips" / "tip1.rtf");
    }
    // What kopat2 makes of a text.
    Text tamil(TextView tanglish) {
        AutoOptions twin;
        twin.variant = AutoVariant::Twin;
        return autoTransliterate(tanglish, twin).output;
    }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::SpyShell shell;
    test::TypingBoxesStub typingBoxes;
};

TEST_F(KopdstTest, TipUntilTheFirstKeyThenTamilWithTheLength) {
    folder.writeBytes("Dual_Screen Transliterator/tips/tip1.rtf", shippedTip());
    kopdst& w = forms::instance<kopdst>();
    EXPECT_TRUE(fromQ(w.windowTitle()).starts_with(u"Dual Screen Transliteration | "));
    EXPECT_EQ(w.baseFolder, folder.rizuPath("Dual_Screen Transliterator/"));
    EXPECT_TRUE(w.rtbtam->text().starts_with(u"Dual Screen Transliterator\r\n"));
    EXPECT_TRUE(contains(w.rtbtam->text(), u"vaNakkam above and see " + tamil(u"vaNakkam") + u" here."));
    QTest::keyClicks(w.rtbeng, QStringLiteral("amm"));
    EXPECT_EQ(w.rtbtam->text(), tamil(u"amm") + u" 3");
    EXPECT_EQ(forms::instance<kopat2>().ttam->text(), u"");
    EXPECT_FALSE(forms::instance<kopat2>().isVisible());
    w.rtbeng->setText(u"amma `keep` appa;");
    EXPECT_EQ(w.rtbtam->text(), tamil(u"amma `keep` appa;") + u" 17");
    w.rtbeng->clear();
    EXPECT_EQ(w.rtbtam->text(), u" 0");
    EXPECT_EQ(state.TypingOutputMode(), 0);
    EXPECT_EQ(state.CurrentLfk(), engine::BuiltInTamilLfk);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KopdstTest, ClickingALinkOfTheTipOpensItsAddress) {
    folder.writeBytes("Dual_Screen Transliterator/tips/tip1.rtf", shippedTip());
    kopdst& w = forms::instance<kopdst>();
    const Text address = u"https://kavirel.example/korvel-vek-dst-dual-screen.php";
    const int at = w.rtbtam->toPlainText().indexOf(platform::toQ(address));
    ASSERT_GE(at, 0);
    w.rtbtam_LinkClick(at - 2); // beside the link: nothing
    EXPECT_TRUE(shell.addresses.empty());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTextCursor c(w.rtbtam->document());
    c.setPosition(at + 10);
    w.rtbtam->setTextCursor(c);
    w.rtbtam->ensureCursorVisible();
    QTest::mouseClick(w.rtbtam->viewport(), Qt::LeftButton, {}, w.rtbtam->cursorRect(c).center());
    EXPECT_EQ(shell.addresses, std::vector<Text>{address});
    // Enter on the link opens it too; beside it Enter is typed.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.rtbtam->setFocus();
    w.rtbtam->setTextCursor(c);
    const QString before = w.rtbtam->toPlainText();
    QTest::keyClick(w.rtbtam, Qt::Key_Return);
    EXPECT_EQ(shell.addresses, (std::vector<Text>{address, address}));
    EXPECT_EQ(w.rtbtam->toPlainText(), before);
    c.setPosition(at - 2);
    w.rtbtam->setTextCursor(c);
    QTest::keyClick(w.rtbtam, Qt::Key_Return);
    EXPECT_EQ(shell.addresses.size(), 2u);
    EXPECT_EQ(w.rtbtam->toPlainText().size(), before.size() + 1);
    // The Tamil that replaces the tip carries none of its links.
    w.rtbeng->setText(Text(300, u'a'));
    w.rtbtam_LinkClick(10);
    EXPECT_EQ(shell.addresses.size(), 2u);
}

TEST_F(KopdstTest, MissingTipLeavesTheTamilPaneEmpty) {
    kopdst& w = forms::instance<kopdst>();
    EXPECT_EQ(w.rtbtam->text(), u"");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KopdstTest, OnlyTheFirst2000CharactersAreConverted) {
    kopdst& w = forms::instance<kopdst>();
    Text text;
    while (text.size() < 2500)
        text += u"vaNakkam ";
    text.resize(2500);
    w.rtbeng->setText(text);
    const Text first = text.substr(0, 2000);
    ASSERT_NE(first.back(), u' '); // a word cut by the limit is converted as far as it reaches
    EXPECT_EQ(w.rtbtam->text(), tamil(first) + u" 2500");
}

// The update serves the message loop: a change meanwhile is converted once it ends, never in an
// update of its own nested in it; a close waits for the update.
TEST_F(KopdstTest, ChangesDuringAnUpdateAreConvertedAfterItAndClosingWaits) {
    kopdst& w = forms::instance<kopdst>();
    int changesDuringUpdate = 0;
    QTimer::singleShot(0, &w, [&] {
        changesDuringUpdate += w.updating() ? 1 : 0;
        w.rtbeng->moveCursor(QTextCursor::End);
        w.rtbeng->insertPlainText(QStringLiteral(" appa"));
    });
    w.rtbeng->setText(u"amma");
    EXPECT_EQ(changesDuringUpdate, 1);
    EXPECT_EQ(w.rtbtam->text(), tamil(u"amma appa") + u" 9");

    bool stillOpen = false;
    QTimer::singleShot(0, &w, [&] {
        w.close();
        stillOpen = forms::isLoaded<kopdst>();
    });
    w.rtbeng->setText(u"thamizh");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(w.rtbtam->text(), tamil(u"thamizh") + u" 7");
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isLoaded<kopdst>());
    EXPECT_EQ(state.TypingOutputMode(), 0);
}

} // namespace
