// The neo transliteration window: words turning into Tamil as keys end them, Enter, selections,
// control keys, the output mode while the box has the focus, and keys that come during a
// conversion.
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "support/fresh_tamil_engine.h"
#include "support/temp_program_folder.h"
#include "translit_tools/ui/neo_transliterator_window.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::translit;
using platform::fromQ;

namespace {

// Fixture for the neo window. word uses typedDirect, the engine's conversion of keys, as the
// expected Tamil for each word.
class KobestTest : public ::testing::Test, protected test::FreshTamilEngine {
  protected:
    void TearDown() override { forms::unload<kobest>(); }
    Text word(TextView keys) { return typedDirect(keys); }
    // Clears the editor each time the window is fetched, so every test starts from an empty box.
    kobest& window() {
        kobest& w = forms::instance<kobest>();
        w.rtbnw->clear();
        return w;
    }
    // keyClicks sends one key event per Latin-1 character, so every character goes through the
    // window's key handling.
    void type(kobest& w, const char* keys) { QTest::keyClicks(w.rtbnw, QString::fromLatin1(keys)); }
    // The anchor goes at from and the caret at to, so the selection covers from..to with the caret
    // at its end.
    void select(kobest& w, int from, int to) {
        QTextCursor c = w.rtbnw->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        w.rtbnw->setTextCursor(c);
    }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(KobestTest, EachWordTurnsIntoTamilWhenAKeyEndsIt) {
    kobest& w = window();
    EXPECT_TRUE(fromQ(w.windowTitle()).starts_with(u"Neo Transliteration | "));
    type(w, "vaNakkam thamizh");
    EXPECT_EQ(w.rtbnw->text(), word(u"vaNakkam") + u" thamizh"); // the last word is not ended yet
    // Comma, apostrophe, hyphen and space end a word. "5x" and "a.b5c" each convert as one word,
    // so digits and a dot inside a word do not end it.
    type(w, ", it's 5x a.b5c-d ");
    EXPECT_EQ(w.rtbnw->text(), word(u"vaNakkam") + u" " + word(u"thamizh") + u", " + word(u"it") + u"'" +
                                   word(u"s") + u" " + word(u"5x") + u" " + word(u"a.b5c") + u"-" +
                                   word(u"d") + u" ");
    EXPECT_EQ(w.rtbnw->textCursor().position(), int(w.rtbnw->toPlainText().size()));
    EXPECT_TRUE(boxes.shown.empty());
}

// Return converts "amma" and leaves CR LF, with the caret at the start of the second block. Then
// Enter and Return each add one line break, which gives two after "appa".
TEST_F(KobestTest, EnterLeavesOneLineBreakAfterTheWord) {
    kobest& w = window();
    type(w, "amma");
    QTest::keyClick(w.rtbnw, Qt::Key_Return);
    EXPECT_EQ(w.rtbnw->text(), word(u"amma") + u"\r\n");
    EXPECT_EQ(w.rtbnw->textCursor().blockNumber(), 1);
    EXPECT_EQ(w.rtbnw->textCursor().positionInBlock(), 0);
    type(w, "appa");
    QTest::keyClick(w.rtbnw, Qt::Key_Enter);
    QTest::keyClick(w.rtbnw, Qt::Key_Return);
    EXPECT_EQ(w.rtbnw->text(), word(u"amma") + u"\r\n" + word(u"appa") + u"\r\n\r\n");
}

// Backspace only deletes, so "amm" stays Latin until the space converts it. Deleting that space
// leaves the caret after the Tamil, and "ka " converts only the Latin "ka", joined directly to the
// Tamil of "amm".
TEST_F(KobestTest, BackspaceNeverConvertsAndOnlyTheLatinTailIsConverted) {
    kobest& w = window();
    type(w, "amma");
    QTest::keyClick(w.rtbnw, Qt::Key_Backspace);
    EXPECT_EQ(w.rtbnw->text(), u"amm");
    type(w, " ");
    const Text amm = word(u"amm");
    QTest::keyClick(w.rtbnw, Qt::Key_Backspace); // back into the converted word
    type(w, "ka ");
    EXPECT_EQ(w.rtbnw->text(), amm + word(u"ka") + u" ");
}

TEST_F(KobestTest, SelectionAndControlKeys) {
    kobest& w = window();
    // A separator converts the run before the selection and does not replace the selection.
    w.rtbnw->setText(u"ammaappa");
    select(w, 4, 8);
    type(w, " ");
    // The selected "appa" stays Latin and the space does not replace it; only "amma" before the
    // selection converts.
    EXPECT_EQ(w.rtbnw->text(), word(u"amma") + u" appa");

    // Ctrl+C converts the run before the caret, then copies what was selected.
    w.rtbnw->setText(u"ammaappa");
    select(w, 4, 8);
    QTest::keyClick(w.rtbnw, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.rtbnw->text(), word(u"amma") + u"appa");
    // The clipboard gets the selected Latin text, unconverted.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("appa"));
    w.rtbnw->setText(u"appa");
    w.rtbnw->moveCursor(QTextCursor::End);
    // Without a selection, Ctrl+C with the caret at the end converts the whole word before it.
    QTest::keyClick(w.rtbnw, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.rtbnw->text(), word(u"appa"));
}

// With the typing language set to 1 and a Hindi lfk current, words still convert to Tamil, "12"
// stays as typed, and the typing language is left at 1.
TEST_F(KobestTest, WordsAreTamilWhileTypingUsesAnotherLanguage) {
    kobest& w = window();
    const Text amma = word(u"amma");
    engine.SetTypingLanguage(1);
    state.SetCurrentLfk(u"Hindi-Unicode-PhoneticTransliteration");
    type(w, "amma 12 ");
    EXPECT_EQ(w.rtbnw->text(), amma + u" 12 ");
    EXPECT_EQ(engine.GetTypingLanguage(), 1);
}

// Focus-in sets output mode 2 and focus-out sets 0. A click gives the box the focus, so the mode
// is 2 again, and closing the window brings it back to 0.
TEST_F(KobestTest, OutputModeIsSilentWhileTheBoxHasTheFocus) {
    kobest& w = window();
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(w.rtbnw, &in);
    EXPECT_EQ(state.TypingOutputMode(), 2);
    QApplication::sendEvent(w.rtbnw, &out);
    EXPECT_EQ(state.TypingOutputMode(), 0);
    QTest::mouseClick(w.rtbnw->viewport(), Qt::LeftButton);
    EXPECT_EQ(state.TypingOutputMode(), 2);
    w.close();
    EXPECT_EQ(state.TypingOutputMode(), 0);
}

// A conversion serves the message loop: keys that come meanwhile are typed after the key in hand,
// and a close waits for the conversion.
TEST_F(KobestTest, KeysDuringAConversionWaitAndClosingWaits) {
    kobest& w = window();
    type(w, "amma");
    // The timer fires while the space's conversion runs. K and A then wait and land after the
    // space, which gives " ka".
    QTimer::singleShot(0, &w, [&] {
        QTest::keyClick(w.rtbnw, Qt::Key_K);
        QTest::keyClick(w.rtbnw, Qt::Key_A);
    });
    type(w, " ");
    QApplication::processEvents();
    EXPECT_EQ(w.rtbnw->text(), word(u"amma") + u" ka");

    bool stillOpen = false;
    type(w, " appa");
    // This close comes during a conversion: inside the timer the window must still be loaded, the
    // conversion finishes its word, and only processing events and deferred deletes unload the
    // window.
    QTimer::singleShot(0, &w, [&] {
        w.close();
        stillOpen = forms::isLoaded<kobest>();
    });
    type(w, " ");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(w.rtbnw->text(), word(u"amma") + u" " + word(u"ka") + u" " + word(u"appa") + u" ");
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isLoaded<kobest>());
    EXPECT_EQ(state.TypingOutputMode(), 0);
}

} // namespace
