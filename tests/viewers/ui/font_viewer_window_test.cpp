// The Font Viewer window over a fake font system.
#include "core/app_info.h"
#include "core/app_paths.h"
#include "core/data_folders.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "support/captions_shown.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "viewers/ui/font_viewer_window.h"
#include "winkit/font_list_window.h"
#include "winkit/forms.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::viewers;
using platform::CodeRange;
using platform::fromQ;
using platform::toQ;

namespace {

// Fixture over a fake font system holding six faces. Every test reaches the window through
// forms::instance, so the shared forms are unloaded around each test and no window or font list
// carries over from another.
class KopviewerTest : public ::testing::Test {
  protected:
    KopviewerTest() {
        // Each range is a first code and a count: {0x20, 0x5F} spans 95 codes from the space on.
        // The window counts 94 of them, because the space is not listed and the text starts at
        // "!".
        fonts.add(u"Ascii Font", u"Ascii Font", {{0x20, 0x5F}});
        // {0x41, 3} gives A, B and C. It is first in the sorted list, so it is the font a freshly
        // opened window loads.
        fonts.add(u"Arial Like", u"Arial Like", {{0x41, 3}});
        // Two letters plus U+0080 and U+20AC, one code below 256 and one above; the eight-bit and
        // information-box tests rely on both.
        fonts.add(u"Legacy", u"Legacy", {{0x41, 2}, {0x80, 1}, {0x20AC, 1}});
        fonts.add(u"Lohit Tamil", u"Lohit Tamil", {{0x0B85, 6}});
        // No ranges: loading it yields zero characters and a reported message.
        fonts.add(u"Empty Face", u"Empty Face");
        // Its name starts with "@", so it shows in the list only while the no-vertical option is
        // off.
        fonts.add(u"@Vertical", u"@Vertical", {{0x41, 1}});
    }
    // Unloading in SetUp as well as TearDown keeps a window left by an earlier failing test from
    // leaking in.
    void SetUp() override {
        forms::unload<kopviewer>();
        forms::unload<allTheFonts>();
    }
    void TearDown() override {
        forms::unload<kopviewer>();
        forms::unload<allTheFonts>();
    }
    // Returns the single shared instance; the first test shows it is already visible on return.
    kopviewer& open() { return forms::instance<kopviewer>(); }
    static QStringList entries(const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // findText gives -1 for a name not listed, which would clear the selection rather than load a
    // font.
    static void choose(kopviewer& w, const QString& font) {
        w.cmbFonts->setCurrentIndex(w.cmbFonts->findText(font));
    }
    // textCursor returns a copy, so the moved cursor must be set back for the caret to move;
    // nothing is selected.
    static void caretAt(kopviewer& w, int position) {
        QTextCursor c = w.tChars->textCursor();
        c.setPosition(position);
        w.tChars->setTextCursor(c);
    }
    static Text disp(kopviewer& w) { return fromQ(w.tDisp->toPlainText()); }

    platform::FakeFontSystem fonts;
    platform::ScriptedMessageBoxes boxes;
};

// Sorted order puts "Arial Like" first. "@Vertical" is absent because the no-vertical option
// starts ticked, while "Empty Face" is listed though it has no characters.
TEST_F(KopviewerTest, OpeningLoadsTheFirstFontOfTheSortedList) {
    const test::TempProgramFolder folder;
    // Set before the window opens, so the text in Text1 names this folder.
    LfkMapFolder = rizuFolder() + u"Dored Edivuv Edori/koLFKs-txts-xmls/";
    kopviewer& w = open();
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Font Viewer | ")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(entries(w.cmbFonts),
              (QStringList{"Arial Like", "Ascii Font", "Empty Face", "Legacy", "Lohit Tamil"}));
    EXPECT_EQ(w.cmbFonts->currentIndex(), 0);
    EXPECT_EQ(w.cmbFontsList->currentIndex().row(), 0);
    // Each character is followed by one space, the last one too: three letters give six units.
    EXPECT_EQ(w.charsText(), u"A B C ");
    EXPECT_EQ(w.tCount->text(), QStringLiteral("3 Characters"));
    EXPECT_TRUE(w.tChars->isVisible());
    EXPECT_FALSE(w.tInfo->isVisible());
    EXPECT_EQ(w.tChars->font().family(), QStringLiteral("Arial Like"));
    EXPECT_EQ(w.tsize->text(), QStringLiteral("20"));
    // The folder by its place in the data folder, not where the program is installed.
    EXPECT_TRUE(w.Text1->toPlainText().contains(
        QStringLiteral("the folder 'Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/'. ")));
    EXPECT_TRUE(w.mnuOptionsNoVertical->isChecked());
    EXPECT_FALSE(w.mnuOptionsAscForAnsiPage->isVisible());
    EXPECT_TRUE(boxes.shown.empty());

    choose(w, "Ascii Font");
    EXPECT_EQ(w.tCount->text(), QStringLiteral("94 Characters"));
    // Code 0x20 itself is not shown, so the text begins at 0x21.
    EXPECT_TRUE(startsWith(w.charsText(), u"! \" # "));
}

TEST_F(KopviewerTest, OpenedAtItsNormalSizeEveryControlShowsWhole) {
    // Shown without maximizing: the size it restores to.
    kopviewer w;
    // Without this the window could open maximized, and the check would measure that size instead.
    w.setWindowState(Qt::WindowNoState);
    w.show();
    // Lets the layout settle before the controls are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(test::controlsNotShownWhole(w.centralWidget()), std::vector<std::string>{});
    EXPECT_EQ(test::captionsCut(&w), std::vector<std::string>{});
}

// Resized down, it stops at a size that still shows its controls whole.
TEST_F(KopviewerTest, ResizedSmallEveryControlStillShowsWhole) {
    kopviewer w;
    w.setWindowState(Qt::WindowNoState);
    w.show();
    QCoreApplication::processEvents();
    // Far below any usable size; the checks that follow show the window holds its minimum instead.
    w.resize(60, 60);
    QCoreApplication::processEvents();
    EXPECT_GE(w.width(), w.minimumWidth());
    EXPECT_GT(w.minimumHeight(), 200);
    EXPECT_EQ(test::controlsNotShownWhole(w.centralWidget()), std::vector<std::string>{});
}

// bplus[1] enlarges and bplus[0] shrinks, 20 → 22 → 20 → 18 here, and the family stays the loaded
// font's.
TEST_F(KopviewerTest, SizeButtonsStepThroughTheSizes) {
    kopviewer& w = open();
    struct Step {
        int button;
        const char* shown;
    };
    for (Step s : {Step{1, "22"}, Step{0, "20"}, Step{0, "18"}}) {
        w.bplus[std::size_t(s.button)]->click();
        EXPECT_EQ(w.tsize->text(), QString::fromLatin1(s.shown));
        EXPECT_EQ(w.tChars->font().pointSizeF(), w.tsize->text().toDouble());
        EXPECT_EQ(w.tChars->font().family(), QStringLiteral("Arial Like"));
    }
    // Twenty clicks each way are more than the range holds, so the size stops at 72 going up and
    // at 6 going down.
    for (int i = 0; i < 20; ++i)
        w.bplus[1]->click();
    EXPECT_EQ(w.tsize->text(), QStringLiteral("72"));
    for (int i = 0; i < 20; ++i)
        w.bplus[0]->click();
    EXPECT_EQ(w.tsize->text(), QStringLiteral("6"));
}

// The match ignores case ("as" finds "Ascii Font"), and the completed tail stays selected so the
// next key replaces it.
TEST_F(KopviewerTest, TypingIntoTheListSelectsTheFirstEntryWithThatBeginning) {
    kopviewer& w = open();
    QLineEdit* edit = w.cmbFonts->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("as"));
    EXPECT_EQ(w.cmbFonts->currentText(), QStringLiteral("Ascii Font"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("cii Font"));
    // Choosing by typing also loads the font: 94 characters.
    EXPECT_EQ(w.tCount->text(), QStringLiteral("94 Characters"));
    QTest::keyClicks(edit, QStringLiteral("z")); // nothing begins with "asz": the key is swallowed
    EXPECT_EQ(edit->text(), QStringLiteral("Ascii Font"));
    EXPECT_EQ(w.cmbFonts->currentText(), QStringLiteral("Ascii Font"));
}

TEST_F(KopviewerTest, MovingThroughTheListByKeyboardShowsEachFont) {
    kopviewer& w = open();
    // Key events reach the list only once the window is active, hence the wait.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cmbFontsList->setFocus();
    QTest::keyClick(w.cmbFontsList, Qt::Key_Down);
    EXPECT_EQ(w.cmbFonts->currentText(), QStringLiteral("Ascii Font"));
    EXPECT_EQ(w.tCount->text(), QStringLiteral("94 Characters"));
    EXPECT_EQ(w.tChars->font().family(), QStringLiteral("Ascii Font"));
    // End goes to the last listed font, which is Lohit Tamil while "@Vertical" is hidden.
    QTest::keyClick(w.cmbFontsList, Qt::Key_End);
    EXPECT_EQ(w.cmbFonts->currentText(), QStringLiteral("Lohit Tamil"));
    QTest::keyClick(w.cmbFontsList, Qt::Key_Home);
    EXPECT_EQ(w.tChars->font().family(), QStringLiteral("Arial Like"));
}

// chbAscii adds each code's decimal value and chbVertical puts one character on each line. Ticking
// or unticking either rebuilds the current text in place.
TEST_F(KopviewerTest, CheckBoxesTurnTheTextThroughTheFourLayouts) {
    kopviewer& w = open();
    w.chbAscii->setChecked(true);
    // Row with values: character, space, value, two tabs.
    EXPECT_EQ(w.charsText(), u"A 65\t\tB 66\t\tC 67\t\t");
    w.chbVertical->setChecked(true);
    // Lines: character, tab, value, then a carriage return.
    EXPECT_EQ(w.charsText(), u"A\t65\rB\t66\rC\t67\r");
    w.chbAscii->setChecked(false);
    EXPECT_EQ(w.charsText(), u"A\rB\rC\r");
    w.chbVertical->setChecked(false);
    EXPECT_EQ(w.charsText(), u"A B C ");
    // Rebuilding leaves the caret at the start.
    EXPECT_EQ(w.tChars->textCursor().position(), 0);
    // A fresh load follows the ticks: Row with values starts with a TAB.
    w.chbAscii->setChecked(true);
    choose(w, "Legacy");
    EXPECT_EQ(w.charsText(), u"\tA 65\t\tB 66\t\t\u0080 128\t\t\u20AC 8364\t\t");
    w.chbVertical->setChecked(true);
    EXPECT_EQ(w.charsText(), u"A\t65\rB\t66\r\u0080\t128\r\u20AC\t8364\r");
    choose(w, "Arial Like"); // Lines take their line end from the text shown
    EXPECT_EQ(w.charsText(), u"A\t65\rB\t66\rC\t67\r");
}

TEST_F(KopviewerTest, TheInformationBoxDescribesTheCharacterAtTheCaret) {
    kopviewer& w = open();
    choose(w, "Legacy");
    // Position 1 follows "A": the decimal code, the character in round and square brackets, then
    // its U+ form.
    caretAt(w, 1);
    EXPECT_EQ(disp(w), u"65 (A) [A]\nU+41");
    caretAt(w, 2); // just after a space: the next character
    EXPECT_EQ(disp(w), u"66 (B) [B]\nU+42");
    // After the euro sign, whose code is above 255, the square-bracket part moves to its own line
    // with 128.
    caretAt(w, 7);
    EXPECT_EQ(disp(w), u"8364 (\u20AC)\nU+20AC\n128 [\u20AC]");
    // Position 8 has nothing after it, so the space before it is described.
    caretAt(w, 8); // the very end: the final space
    EXPECT_EQ(disp(w), u"32 ( ) [ ]\nU+20");
    caretAt(w, 1);
    // charFormat gives the format of the character before the position, here the "A" of "65 (A)".
    QTextCursor name(w.tDisp->document());
    name.setPosition(5); // after the "A"
    EXPECT_EQ(name.charFormat().fontFamilies().toStringList(), QStringList{"Legacy"});
    EXPECT_EQ(name.charFormat().fontPointSize(), 16);
    EXPECT_EQ(w.tDisp->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter,
              Qt::AlignHCenter);
}

// With nothing selected Copy takes the whole text, and with a selection only that; each copy shows
// its own box.
TEST_F(KopviewerTest, CopyPutsTheSelectionOrTheWholeTextOnTheClipboard) {
    kopviewer& w = open();
    w.mnuCharacters->trigger();
    EXPECT_EQ(fromQ(QGuiApplication::clipboard()->text()), u"A B C ");
    QTextCursor c = w.tChars->textCursor();
    // Anchor at 2 and position 5 select "B C" of "A B C ".
    c.setPosition(2);
    c.setPosition(5, QTextCursor::KeepAnchor);
    w.tChars->setTextCursor(c);
    w.mnuCharacters->trigger();
    EXPECT_EQ(fromQ(QGuiApplication::clipboard()->text()), u"B C");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, u"All characters copied to clipboard");
    EXPECT_EQ(boxes.shown[1].text, u"Selected characters copied to clipboard");
    EXPECT_EQ(boxes.shown[1].title, Text(AppTitle));
    EXPECT_EQ(boxes.shown[1].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(boxes.shown[1].icon, platform::MsgIcon::None);
}

TEST_F(KopviewerTest, EditingAndVerticalFontOptions) {
    kopviewer& w = open();
    EXPECT_TRUE(w.tChars->isReadOnly());
    w.mnuOptionsEditableArea->trigger();
    EXPECT_FALSE(w.tChars->isReadOnly());
    w.mnuOptionsEditableArea->trigger();
    EXPECT_TRUE(w.tChars->isReadOnly());

    // Unticking refills the list with "@Vertical", which sorts first since '@' comes before 'A'.
    // The refill selects nothing and loads no font, so the text stays.
    w.mnuOptionsNoVertical->trigger();
    EXPECT_FALSE(w.mnuOptionsNoVertical->isChecked());
    EXPECT_EQ(entries(w.cmbFonts),
              (QStringList{"@Vertical", "Arial Like", "Ascii Font", "Empty Face", "Legacy", "Lohit Tamil"}));
    EXPECT_EQ(w.cmbFonts->currentIndex(), -1);
    EXPECT_EQ(w.charsText(), u"A B C ");
}

TEST_F(KopviewerTest, EightBitModeShowsTheBytesOfALegacyFont) {
    kopviewer& w = open();
    w.chbAscii->setChecked(true);
    choose(w, "Legacy");
    // Switching mode unticks the values box and reloads the current font.
    w.mnuOptionsAsciiOnly->trigger();
    ASSERT_TRUE(w.eightBitMode());
    EXPECT_FALSE(w.chbAscii->isChecked());
    EXPECT_EQ(w.charsText(), u"A B \u20AC ");
    // The count stays at Legacy's four characters while the text shows three.
    EXPECT_EQ(w.tCount->text(), QStringLiteral("4 Characters"));
    caretAt(w, 5);
    // Position 5 follows the euro sign, now byte 128, with its code point after the slash.
    EXPECT_EQ(disp(w), u"128 (\u20AC) [\u20AC]\nU+80\n/8364\\");
    // Values are bytes now.
    w.chbAscii->setChecked(true);
    EXPECT_EQ(w.charsText(), u"A 65\t\tB 66\t\t\u20AC 128\t\t");
    // Another font in 8-bit mode loads its bytes.
    choose(w, "Lohit Tamil");
    EXPECT_EQ(w.charsText(), u"");
    EXPECT_EQ(w.tCount->text(), QStringLiteral("6 Characters"));
    // Leaving the mode reloads the same font by code point.
    w.mnuOptionsAsciiOnly->trigger();
    EXPECT_FALSE(w.eightBitMode());
    EXPECT_EQ(w.charsText(), u"\u0B85 \u0B86 \u0B87 \u0B88 \u0B89 \u0B8A ");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KopviewerTest, AFontWithoutCharactersIsReportedAndTheTextStays) {
    kopviewer& w = open();
    // An empty font leaves the previous text and font shown; only the count changes.
    choose(w, "Empty Face");
    // The report is checked by its tag alone.
    EXPECT_EQ(test::reportedTags(boxes), std::vector<Text>{u"GFM"});
    EXPECT_EQ(w.tCount->text(), QStringLiteral("0 Characters"));
    EXPECT_EQ(w.charsText(), u"A B C ");
    // The loading counter is back at zero after the failed load.
    EXPECT_EQ(w.loadingCharacters, 0);
    EXPECT_TRUE(w.tChars->isVisible());
}

TEST_F(KopviewerTest, LargeFontsShowProgressAndKeepTheirListEntry) {
    // Added before open so the list includes it: 12000 codes from U+4E00.
    fonts.add(u"Han Font", u"Han Font", {{0x4E00, 12000}});
    kopviewer& w = open();
    std::vector<Text> progress;
    // Records each text the info box takes while it is visible during the load.
    QObject::connect(w.tInfo, &QPlainTextEdit::textChanged, [&] {
        if (w.tInfo->isVisible()) progress.push_back(fromQ(w.tInfo->toPlainText()));
    });
    choose(w, "Han Font");
    EXPECT_EQ(w.tCount->text(), QStringLiteral("12000 Characters"));
    // Each of the 12000 characters plus its space.
    EXPECT_EQ(w.charsText().size(), 24000u);
    // The progress box is hidden again once the load ends.
    EXPECT_FALSE(w.tInfo->isVisible());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(),
              u" All characters (12000) formulated. Loading the characters now........ PLEASE "
              u"WAIT....................");
    EXPECT_EQ(w.cmbFonts->currentText(), QStringLiteral("Han Font"));
    // The list row and the combo index still agree after the long load.
    EXPECT_EQ(w.cmbFontsList->currentIndex().row(), w.cmbFonts->currentIndex());
    EXPECT_EQ(w.tChars->font().family(), QStringLiteral("Han Font"));
}

TEST_F(KopviewerTest, TheConverterMenuOpensTheInstalledConverter) {
    // Counts the calls, so the test sees whether the menu reached it.
    struct Opener : FontConverterOpener {
        void showConverter() override { ++shown; }
        int shown = 0;
    } opener;
    kopviewer& w = open();
    w.mnuToolsFontConverter->trigger(); // none installed yet: the missing opener is reported
    // Takes and clears the names of services asked for while none was installed.
    const std::vector<const char16_t*> missing = takeMissingServicesMet();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(Text(missing[0]), u"font converter opener");
    // Installed only for the rest of this scope.
    const ScopedService<FontConverterOpener> installed(setFontConverterOpener, &opener);
    w.mnuToolsFontConverter->trigger();
    EXPECT_EQ(opener.shown, 1);
}

} // namespace
