// The URL Normalizer window: its options from the settings file, decoding on a change, the copy to
// the clipboard and the address opened.
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "translit_tools/ui/url_normalizer_window.h"
#include "translit_tools/url_normalizer.h"
#include "winkit/form_controls.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::translit;
using platform::fromQ;

namespace {

class KoUrlNormalTest : public ::testing::Test {
  protected:
    void TearDown() override { forms::unload<koUrlNormal>(); }
    void settings(const std::u16string& values) {
        folder.writeBytes("URL Normalizer/Settings.txt", test::utf16leBytes(u"\uFEFFheader\r\n" + values));
    }
    std::string settingsBytes() const { return folder.readBytes("URL Normalizer/Settings.txt"); }
    koUrlNormal& window() { return forms::instance<koUrlNormal>(); }
    Text clipboard() const { return fromQ(QGuiApplication::clipboard()->text()); }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::SpyShell shell;
};

TEST_F(KoUrlNormalTest, DecodesOnEachChangeAndCopiesEveryResult) {
    settings(u"`````Auto Normalize\r\n1\r\n`````Auto Copy\r\n1\r\n`````Auto Open\r\n0\r\n");
    koUrlNormal& w = window();
    EXPECT_TRUE(fromQ(w.windowTitle()).starts_with(u"URL Normalizer"));
    EXPECT_EQ(checkValue(w.chbOptions[2]), 0);
    w.rtbPerc->setText(u"https://ta.wikipedia.org/wiki/%E0%AE%A4%E0%AE%AE%E0%AE%BF%E0%AE%B4%E0%AF%8D");
    EXPECT_EQ(w.rtbUni->text(), u"https://ta.wikipedia.org/wiki/தமிழ்");
    EXPECT_EQ(clipboard(), u"https://ta.wikipedia.org/wiki/தமிழ்");
    // Spaces only: nothing happens and the output keeps its text.
    w.rtbPerc->setText(u"   ");
    EXPECT_EQ(w.rtbUni->text(), u"https://ta.wikipedia.org/wiki/தமிழ்");
    // A run above 255 empties the output, and so the clipboard.
    w.rtbPerc->setText(u"a%41BC");
    EXPECT_EQ(w.rtbUni->text(), u"");
    EXPECT_EQ(clipboard(), u"");
    EXPECT_TRUE(shell.addresses.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KoUrlNormalTest, TabMovesThroughTheBoxesWithoutTypingATab) {
    settings(u"`````Auto Normalize\r\n1\r\n`````Auto Copy\r\n1\r\n`````Auto Open\r\n0\r\n");
    koUrlNormal& w = window();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.rtbPerc->setFocus();
    QTest::keyClicks(w.rtbPerc, QStringLiteral("a%20b"));
    QTest::keyClick(w.rtbPerc, Qt::Key_Tab);
    EXPECT_FALSE(w.rtbPerc->hasFocus());
    // A round of Tab comes back to the first box; neither box took a tab.
    for (int i = 0; i < 12 && !w.rtbPerc->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(w.rtbPerc->hasFocus());
    QTest::keyClick(w.rtbPerc, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(w.rtbPerc->text(), u"a%20b");
    EXPECT_EQ(w.rtbUni->text(), u"a b");
    EXPECT_EQ(clipboard(), u"a b");
}

TEST_F(KoUrlNormalTest, OpensTheFirstAddressAndTheButtonDecodes) {
    settings(u"`````Auto Normalize\r\n0\r\n`````Auto Copy\r\n0\r\n`````Auto Open\r\n1\r\n");
    koUrlNormal& w = window();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    w.rtbPerc->setText(u"http%3A%2F%2Fa.example%2Fx%20http%3A%2F%2Fb.example%2F");
    EXPECT_EQ(w.rtbUni->text(), u""); // Auto Normalize is off
    w.rtbPerc->setFocus();
    QTest::keyClick(w.rtbPerc, Qt::Key_Return); // the default button
    EXPECT_EQ(w.rtbUni->text(), u"http://a.example/x http://b.example/");
    EXPECT_EQ(shell.addresses, std::vector<Text>{u"http://a.example/x"});
    EXPECT_EQ(w.rtbPerc->text(), u"http%3A%2F%2Fa.example%2Fx%20http%3A%2F%2Fb.example%2F");
    EXPECT_EQ(clipboard(), u"before");
    // Not a well-formed address: nothing is opened.
    w.rtbPerc->setText(u"http%3A%2F%2Fa%20b");
    w.cmdNormalize_Click();
    EXPECT_EQ(shell.addresses.size(), 1u);
}

TEST_F(KoUrlNormalTest, BoxClicksRewriteTheirKey) {
    settings(u"`````Auto Normalize\r\n1\r\n`````Auto Copy\r\n1\r\n`````Auto Open\r\n0\r\n");
    koUrlNormal& w = window();
    QTest::mouseClick(w.chbOptions[1], Qt::LeftButton, {}, QPoint(4, w.chbOptions[1]->height() / 2));
    EXPECT_EQ(settingsBytes(), test::utf16leBytes(u"\uFEFFheader\r\n`````Auto Normalize\r\n1\r\n`````Auto "
                                                  u"Copy\r\n0\r\n`````Auto Open\r\n0\r\n"));
    forms::unload<koUrlNormal>();
    EXPECT_EQ(checkValue(window().chbOptions[1]), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

// A box whose value is missing or no number stays ticked, its default; the file is noted with what
// is wrong.
TEST_F(KoUrlNormalTest, AValueThatCannotBeReadKeepsItsBoxTickedAndIsNoted) {
    forgetUnreadableFiles();
    settings(u"`````Auto Normalize\r\n0\r\n`````Auto Open\r\nno\r\n");
    koUrlNormal& w = window();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(checkValue(w.chbOptions[0]), 0);
    EXPECT_EQ(checkValue(w.chbOptions[1]), 1);
    EXPECT_EQ(checkValue(w.chbOptions[2]), 1);
    const std::vector<Text> noted = takeUnreadableFiles();
    ASSERT_EQ(noted, std::vector<Text>{translit::urlNormalizerSettingsPath()});
    EXPECT_NE(unreadableFilesMessage(noted).find(u"it lacks the setting \"Auto Copy\"; and 1 more faults"),
              Text::npos)
        << toUtf8(unreadableFilesMessage(noted));
    // Cut short after a key line: that key has no value, said so (not "no number" of nothing).
    forgetUnreadableFiles();
    forms::unload<koUrlNormal>();
    settings(u"`````Auto Normalize\r\n0\r\n`````Auto Copy\r\n0\r\n`````Auto Open");
    window();
    EXPECT_NE(unreadableFilesMessage(takeUnreadableFiles())
                  .find(u"(it is cut short: \"Auto Open\" on line 6 has no value)"),
              Text::npos);
}

TEST_F(KoUrlNormalTest, PictureAndAddressClicksOpenPages) {
    settings(u"`````Auto Normalize\r\n1\r\n`````Auto Copy\r\n0\r\n`````Auto Open\r\n0\r\n");
    koUrlNormal& w = window();
    QTest::mouseClick(w.picKorvel, Qt::LeftButton);
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_TRUE(shell.addresses[0].ends_with(u"/motto"));
    w.rtbPerc->setText(u"see https%3A%2F%2Fa.example%2Fp now");
    w.box_LinkClick(w.rtbUni, 8);
    w.box_LinkClick(w.rtbUni, 1); // "see" is no address
    ASSERT_EQ(shell.addresses.size(), 2u);
    EXPECT_EQ(shell.addresses[1], u"https://a.example/p");
}

TEST_F(KoUrlNormalTest, NeverSmallerThanItsMinimum) {
    settings(u"`````Auto Normalize\r\n1\r\n`````Auto Copy\r\n0\r\n`````Auto Open\r\n0\r\n");
    koUrlNormal& w = window();
    w.setWindowState(Qt::WindowNoState);
    w.show();
    w.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_GE(w.width(), 900);
    const int innerH = w.centralWidget()->height();
    EXPECT_EQ(w.rtbUni->size(), w.rtbPerc->size());
    EXPECT_EQ(w.rtbPerc->height(), innerH / 2 - w.cmdNormalize->height() / 2 - 2 * w.rtbPerc->y());
    EXPECT_EQ(w.rtbUni->y(), w.rtbPerc->y() + w.cmdNormalize->y() + w.cmdNormalize->height());
    EXPECT_EQ(w.fra1->x() + w.fra1->width() + 3, w.centralWidget()->width());
}

// The option boxes stand between the two address boxes, overlapping neither, at any size.
TEST_F(KoUrlNormalTest, TheOptionsStandBetweenTheBoxes) {
    settings(u"`````Auto Normalize\r\n1\r\n`````Auto Copy\r\n0\r\n`````Auto Open\r\n0\r\n");
    koUrlNormal& w = window();
    w.setWindowState(Qt::WindowNoState);
    w.show();
    for (const QSize size : {QSize(900, 600), QSize(1024, 740), QSize(1280, 990)}) {
        w.resize(size);
        QApplication::processEvents();
        for (QCheckBox* option : w.chbOptions) {
            const QRect at(option->mapTo(w.centralWidget(), QPoint(0, 0)), option->size());
            EXPECT_FALSE(at.intersects(w.rtbPerc->geometry())) << qPrintable(option->text());
            EXPECT_FALSE(at.intersects(w.rtbUni->geometry())) << qPrintable(option->text());
        }
    }
}

} // namespace
