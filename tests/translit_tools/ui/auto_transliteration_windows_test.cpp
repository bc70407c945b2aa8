// The auto transliteration windows: the run from the button, the counts, the sample, the menu
// commands, and kopat2's methods for the dual screen window.
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "support/captions_shown.h"
#include "support/fresh_tamil_engine.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/typing_boxes_stub.h"
#include "translit_tools/ui/auto_transliteration_windows.h"
#include "winkit/forms.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::translit;
using platform::fromQ;

namespace {

// Fixture for kopat and kopat2. FreshTamilEngine supplies the typed conversion and the state the
// tests read. The members give each test a temporary program folder, scripted message boxes, a
// shell that records the addresses it is asked to open, and a stub for the typing boxes.
class KopatTest : public ::testing::Test, protected test::FreshTamilEngine {
  protected:
    // Both windows are unloaded after every test, kopat2 as well as kopat, so that neither
    // window's text nor its flags carry into the next test.
    void TearDown() override {
        forms::unload<kopat>();
        forms::unload<kopat2>();
    }
    // The expected Tamil for a word is what the engine gives for the same keys typed, so the
    // assertions follow the engine rather than fixed strings.
    Text word(TextView keys) { return typed(keys); }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::SpyShell shell;
    test::TypingBoxesStub typingBoxes;
};

TEST_F(KopatTest, ButtonConvertsAndCountsCharacters) {
    kopat& w = forms::instance<kopat>();
    EXPECT_TRUE(fromQ(w.windowTitle()).starts_with(u"Auto Transliteration - Tanglish to Tamil | "));
    EXPECT_FALSE(w.isVisible());
    // The input is 20 characters: "amma" 4, a space, "`keep`" 6, a space, "5x" 2, CR LF 2 and
    // "appa" 4. The backquoted part comes through unchanged and "5x" becomes a single character.
    w.teng->setText(u"amma `keep` 5x\r\nappa");
    // The input caret is at the end before the click, and the output caret is expected at the end
    // after it. characterCount() counts one position more than the last caret position, hence the
    // minus one.
    w.teng->moveCursor(QTextCursor::End);
    QTest::mouseClick(w.bAT, Qt::LeftButton);
    const Text out = word(u"amma") + u" `keep` \u0BEB\r\n" + word(u"appa");
    EXPECT_EQ(w.ttam->text(), out);
    EXPECT_EQ(fromQ(w.txtPerc->text()), u"100% processed");
    EXPECT_EQ(fromQ(w.tChars->text()),
              u"Input characters  = 20  |  Output characters = " + numberText(long(out.size())));
    EXPECT_FALSE(w.teng->isReadOnly());
    EXPECT_FALSE(w.ttam->isReadOnly());
    EXPECT_EQ(w.ttam->textCursor().position(), w.ttam->document()->characterCount() - 1);
    EXPECT_EQ(state.TypingOutputMode(), 0);

    // Removing backquotes works on the output pane and drops every backquote from it.
    w.mnuRemoveBqs_Click();
    EXPECT_EQ(w.ttam->text(), replaceAll(out, u"`", u""));
    w.teng->setText(u"");
    w.bAT_Click(); // nothing to do: the output stays
    EXPECT_EQ(w.ttam->text(), replaceAll(out, u"`", u""));
    w.mnuHelp_Click();
    // The help command opens exactly one address through the shell, and the spy keeps it for the
    // check.
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_TRUE(shell.addresses[0].ends_with(u"/korvel-vek-at-auto-trans.php"));
    EXPECT_TRUE(boxes.shown.empty());
}

// The window is shown so that its captions are laid out; captionsCut lists the captions drawn cut
// short, and after a run none may be.
TEST_F(KopatTest, EveryCaptionShowsWholeAfterARun) {
    kopat& w = forms::instance<kopat>();
    w.show();
    w.teng->setText(u"amma");
    w.bAT_Click();
    ASSERT_EQ(fromQ(w.txtPerc->text()), u"100% processed");
    EXPECT_EQ(test::captionsCut(&w), std::vector<std::string>{});
}

TEST_F(KopatTest, SampleIsShownAndConverted) {
    kopat& w = forms::instance<kopat>();
    w.teng->setText(u"typed");
    w.ttam->setText(u"before");
    w.mnuToolsSample_Click(); // no file: reported, what the user typed kept, nothing converted
    // The missing sample is reported as the tag RFF, followed by its path under the temporary
    // folder's Auto Transliterator/inps in brackets on a second line.
    EXPECT_EQ(test::reportedTags(boxes),
              std::vector<Text>{u"RFF\r\n(" + folder.rizuPath("Auto Transliterator/inps/sample-for-at.txt") +
                                u")"});
    EXPECT_EQ(w.teng->text(), u"typed");
    EXPECT_EQ(w.ttam->text(), u"before");
    boxes.shown.clear();
    folder.writeBytes("Auto Transliterator/inps/sample-for-at.txt", "");
    w.mnuToolsSample_Click(); // an empty sample: nothing to show either, and the user is told so
    EXPECT_EQ(w.teng->text(), u"typed");
    EXPECT_EQ(w.ttam->text(), u"before");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"The sample file is empty"), Text::npos);
    EXPECT_NE(boxes.shown[0].text.find(u"sample-for-at.txt"), Text::npos);
    boxes.shown.clear();
    // With text in it, the sample goes into the input pane and is converted at once, replacing the
    // earlier output.
    folder.writeBytes("Auto Transliterator/inps/sample-for-at.txt", "amma appa");
    w.mnuToolsSample_Click();
    EXPECT_EQ(w.teng->text(), u"amma appa");
    EXPECT_EQ(w.ttam->text(), word(u"amma") + u" " + word(u"appa"));
    EXPECT_EQ(w.baseFolder, folder.rizuPath("Auto Transliterator/"));
}

// kopat2's title has no version suffix. AutoIT2 returns the Tamil and writes the input pane but
// leaves the output pane empty; AutoIT writes the output pane.
TEST_F(KopatTest, TwinConvertsForTheDualScreenWindow) {
    kopat2& w = forms::instance<kopat2>();
    EXPECT_EQ(fromQ(w.windowTitle()), u"Auto Transliteration - Tanglish to Tamil");
    EXPECT_EQ(w.AutoIT2(u"amma"), word(u"amma"));
    EXPECT_EQ(w.ttam->text(), u"");
    EXPECT_EQ(w.teng->text(), u"amma");
    w.AutoIT(u"appa");
    EXPECT_EQ(w.ttam->text(), word(u"appa"));
    EXPECT_TRUE(w.tChars->text().isEmpty()); // never shown: no counts
    EXPECT_FALSE(w.isVisible());
}

// The run serves the message loop: a click meanwhile is refused, and closing waits for the run.
TEST_F(KopatTest, TheBackquoteBoxShowsItsWholeCaptionOnTwoLines) {
    kopat& w = forms::instance<kopat>();
    w.setWindowState(Qt::WindowNoState);
    w.resize(900, 500);
    w.show();
    // Drawn on one line, the caption runs past the box and its end is cut; wrapped, its second line
    // inks the lower part of the box.
    const QImage box = w.chkBQ->grab().toImage();
    const QColor background = w.chkBQ->palette().color(QPalette::Window);
    bool inkBelow = false;
    // The lower quarter of the grabbed box is scanned for any pixel more than 60 lightness units
    // darker than the window colour, which counts as ink from a second line of the caption.
    for (int y = box.height() * 3 / 4; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            inkBelow = inkBelow || box.pixelColor(x, y).lightness() < background.lightness() - 60;
    EXPECT_TRUE(inkBelow);
    const QFontMetrics metrics(w.chkBQ->font());
    // The caption, wrapped within the box's width less 20 pixels, must fit in the box's height so
    // that both lines show whole.
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, w.chkBQ->width() - 20, 1000), Qt::TextWordWrap, w.chkBQ->text());
    EXPECT_LE(wrapped.height(), w.chkBQ->height());
}

TEST_F(KopatTest, ClicksDuringARunAreRefusedAndClosingWaits) {
    kopat& w = forms::instance<kopat>();
    Text text;
    // The input is 20000 copies of an 18-character phrase, 360000 characters, so the zero-delay
    // timer fires while the run is still going. Inside the timer the second click must be refused
    // and the close must wait.
    for (int i = 0; i < 20000; ++i)
        text += u"vaNakkam thamizh, ";
    w.teng->setText(text);
    bool sawRunning = false;
    QTimer::singleShot(0, &w, [&] {
        sawRunning = w.running();
        w.bAT_Click();
        w.close();
    });
    w.bAT_Click();
    EXPECT_TRUE(sawRunning);
    // Processing events after the run lets the waiting close finish, and after that the window is
    // no longer loaded.
    QApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<kopat>());
    EXPECT_EQ(state.TypingOutputMode(), 0);
}

} // namespace
