/*
 * Tests the rich-text helpers against real Qt text boxes. FormatRichTextMatch finds text ignoring
 * case and applies a command to the first match: bold, italic, a colour, a size or a font name. It
 * reports bad values through scripted message boxes. The font helpers pick a family that can show
 * Tamil, keepLongParagraphLayouts keeps layout caches for long paragraphs, and linkTextAt and
 * OpenLinkAtSelection turn a notified range into an address handed to a shell spy.
 * ScriptedMessageBoxes records each box instead of showing it, so the tests check boxes.shown to
 * tell a reported failure from a silent success.
 */
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "widgets/controls.h"
#include "widgets/formatted_text_box.h"
#include "winkit/rich_text_helpers.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace kv;
using platform::ScriptedMessageBoxes;
using widgets::FormattedTextBox;

namespace {

// Reads the format of the character at pos by placing a cursor one past it. For example, pos 4
// puts the cursor at 5 and yields the format of the fifth character.
QTextCharFormat formatAt(QTextEdit& box, int pos) {
    QTextCursor c(box.document());
    c.setPosition(pos + 1); // the format of the character before the position
    return c.charFormat();
}

// True when any recorded box text contains tag between single quotes. The check is a plain
// substring search, so the rest of the box text does not matter.
bool reported(const ScriptedMessageBoxes& boxes, TextView tag) {
    for (const auto& r : boxes.shown)
        if (contains(r.text, Text(u"'") + Text(tag) + u"'")) return true;
    return false;
}

// The search ignores case, so "Tamil" matches "TAMIL" at 4 to 9 and the selection is left on that
// match. A find with no match changes no formatting and shows no box.
TEST(FormatRichTextMatchTest, FormatsTheFirstMatchIgnoringCase) {
    ScriptedMessageBoxes boxes;
    FormattedTextBox box;
    box.setText(u"The TAMIL text, tamil again");
    FormatRichTextMatch(&box, u"Tamil", u"b");
    EXPECT_EQ(box.textCursor().selectionStart(), 4);
    EXPECT_EQ(box.textCursor().selectionEnd(), 9);
    EXPECT_EQ(formatAt(box, 4).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(box, 8).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(box, 9).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(box, 16).fontWeight(), QFont::Bold); // only the first match

    FormatRichTextMatch(&box, u"absent", u"i");
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(formatAt(box, i).fontItalic());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(FormatRichTextMatchTest, ColourCommands) {
    ScriptedMessageBoxes boxes;
    FormattedTextBox box;
    box.setText(u"one two three");
    FormatRichTextMatch(&box, u"one", u"255,0,0");
    EXPECT_EQ(formatAt(box, 0).foreground().color(), QColor(255, 0, 0));
    FormatRichTextMatch(&box, u"two", u"255"); // a number is 0xBBGGRR: red
    EXPECT_EQ(formatAt(box, 4).foreground().color(), QColor(255, 0, 0));
    FormatRichTextMatch(&box, u"three", u"0,0,255");
    EXPECT_EQ(formatAt(box, 8).foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(boxes.shown.empty());

    // "B" is no bold command but a colour that is no number: reported, nothing applied.
    FormatRichTextMatch(&box, u"three", u"B");
    // Command names are matched as written, so the uppercase letter is read as a colour. That read
    // fails, so a box names the tag and no bold is applied.
    EXPECT_TRUE(reported(boxes, u"rSxyz"));
    EXPECT_NE(formatAt(box, 8).fontWeight(), QFont::Bold);
    boxes.shown.clear();
    // Two components, or a component above 255, each fail with one box. Neither changes the
    // colour, so the earlier blue remains.
    FormatRichTextMatch(&box, u"three", u"255,0");
    FormatRichTextMatch(&box, u"three", u"300,0,0");
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(formatAt(box, 8).foreground().color(), QColor(0, 0, 255));
}

// fs rounds a half-point size to the even whole size, 11.5 to 12 and 10.5 to 10, and accepts a
// trailing pt as in 9pt. fn makes the given name the only family of the match. A size that is no
// number is reported.
TEST(FormatRichTextMatchTest, FontSizeRoundsHalvesToEvenAndFontName) {
    ScriptedMessageBoxes boxes;
    FormattedTextBox box;
    box.setText(u"aa bb cc dd");
    const struct {
        const char16_t* find;
        const char16_t* value;
        double size;
    } cases[] = {{u"aa", u"11", 11}, {u"bb", u"11.5", 12}, {u"cc", u"10.5", 10}, {u"dd", u"9pt", 9}};
    for (const auto& c : cases) {
        FormatRichTextMatch(&box, c.find, u"fs", c.value);
        // Reads the format at the first character of each word: "aa" starts at 0 and "bb" at 3.
        const int pos = int(box.text().find(c.find));
        EXPECT_EQ(formatAt(box, pos).fontPointSize(), c.size) << platform::toQ(c.value).toStdString();
    }
    FormatRichTextMatch(&box, u"bb", u"fn", u"Lohit Tamil");
    EXPECT_EQ(formatAt(box, 3).fontFamilies().toStringList(), QStringList{QStringLiteral("Lohit Tamil")});
    EXPECT_TRUE(boxes.shown.empty());
    FormatRichTextMatch(&box, u"aa", u"fs", u"none");
    EXPECT_TRUE(reported(boxes, u"rSxyz"));
}

// With an empty find, "all" selects the whole text and "none" collapses the cursor to 0. Any other
// command with an empty find does nothing.
TEST(FormatRichTextMatchTest, EmptyFindSelectsAllOrNothing) {
    widgets::RichTextBox box; // the plain box takes the same commands
    box.setText(u"some text");
    FormatRichTextMatch(&box, u"", u"all");
    EXPECT_EQ(box.textCursor().selectedText(), QStringLiteral("some text"));
    FormatRichTextMatch(&box, u"", u"none");
    EXPECT_FALSE(box.textCursor().hasSelection());
    EXPECT_EQ(box.textCursor().position(), 0);
    FormatRichTextMatch(&box, u"", u"b"); // nothing to act on
    EXPECT_FALSE(box.textCursor().hasSelection());
}

// GetSystemTamilFontName borrows the probe box but leaves it empty, with its char format on one
// fixed family. The Tamil checks run only where the font database lists a Tamil family.
// IsValidFontName accepts the found name in lower case and rejects an unknown or empty name.
TEST(FontHelpersTest, TamilFontAndInstalledNames) {
    ScriptedMessageBoxes boxes;
    widgets::RichTextBox probe;
    const Text tamil = GetSystemTamilFontName(&probe);
    if (!QFontDatabase::families(QFontDatabase::Tamil).isEmpty()) {
        EXPECT_FALSE(tamil.empty());
        EXPECT_TRUE(IsValidFontName(toLowerAscii(tamil)));
    }
    EXPECT_TRUE(probe.text().empty());
    EXPECT_EQ(probe.currentCharFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_FALSE(IsValidFontName(u"No Such Font Family 4711"));
    EXPECT_FALSE(IsValidFontName(u""));
    EXPECT_TRUE(boxes.shown.empty());
}

// tamilBoxFamilies puts the requested family first only when that family itself shows Tamil.
// Otherwise the system Tamil font leads, an installed family stays second, and an unknown one is
// dropped. The loop takes the first installed family without Tamil in its writing systems to cover
// the second case.
TEST(FontHelpersTest, TamilBoxFamiliesLeadWithAFontThatShowsTamil) {
    const QStringList tamilFamilies = QFontDatabase::families(QFontDatabase::Tamil);
    if (tamilFamilies.isEmpty()) GTEST_SKIP() << "no Tamil font installed";
    ScriptedMessageBoxes boxes;
    const QString systemTamil = platform::toQ(GetSystemTamilFontName());
    QString latinOnly;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::writingSystems(family).contains(QFontDatabase::Tamil)) {
            latinOnly = family;
            break;
        }
    ASSERT_FALSE(latinOnly.isEmpty());
    const QString anotherTamil = tamilFamilies.last();
    const struct {
        QString family;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("No Such Font 4711"), {systemTamil}}, // not installed: the Tamil font alone
        {latinOnly, {systemTamil, latinOnly}},                // installed: kept for what Tamil lacks
        {anotherTamil, {anotherTamil}},                       // shows Tamil itself: first choice
    };
    for (const auto& c : cases)
        EXPECT_EQ(tamilBoxFamilies(platform::fromQ(c.family)), c.expected) << c.family.toStdString();
    EXPECT_TRUE(boxes.shown.empty());
}

// Layout caching is switched on for the long blocks, 5000 and 10000 characters here, but not for
// the short one. This holds whether the block arrives by setPlainText, by an insert at the end or
// by a block split.
TEST(LongParagraphTest, KeptLayoutsWhateverBringsTheParagraph) {
    QPlainTextEdit box;
    keepLongParagraphLayouts(&box);
    const QString longText(5000, QLatin1Char('a'));
    auto kept = [&](int blockNumber) {
        return box.document()->findBlockByNumber(blockNumber).layout()->cacheEnabled();
    };
    box.setPlainText(longText + QStringLiteral("\nshort"));
    EXPECT_TRUE(kept(0));
    EXPECT_FALSE(kept(1));

    box.moveCursor(QTextCursor::End);
    box.insertPlainText(QStringLiteral("\n") + longText + longText); // pasted
    EXPECT_TRUE(kept(2));

    // Moves to the join between the two copies of longText inside block 2, so the split leaves two
    // blocks of 5000 characters.
    QTextCursor middle(box.document()->findBlockByNumber(2));
    middle.setPosition(middle.position() + longText.size());
    middle.insertBlock(); // Enter typed in the middle: two long paragraphs
    EXPECT_TRUE(kept(2));
    EXPECT_TRUE(kept(3));
}

TEST(OpenLinkTest, LinkTextFromTheNotifiedRange) {
    const Text text = u"see https://kavirel.example/a now";
    // The range covers the whole address: opened unchanged.
    EXPECT_EQ(linkTextAt(text, 4, 29), u"https://kavirel.example/a");
    // No scheme in the range: the same length from 8 characters earlier.
    EXPECT_EQ(linkTextAt(u"12345678https://x.example", 8, 12), u"1234");
    // A shifted start before the text keeps the range's own text.
    EXPECT_EQ(linkTextAt(u"abc", 1, 3), u"bc");
    // A range starting at 0 cannot move 8 back, so the plain slice from 0 to 5 is returned.
    EXPECT_EQ(linkTextAt(u"ab http://x.example/yz", 0, 5), u"ab ht");
    // Scheme further in: from 7 characters after the start...
    EXPECT_EQ(linkTextAt(u"xxxxxxxxab http://x.example/yz", 8, 20), u"://x.example");
    // ...unless the range ends in "http://": from 8 characters before.
    EXPECT_EQ(linkTextAt(u"0123456789ab http://", 10, 20), u"23456789ab");
}

// Only the https address on the first line reaches the shell. The range on the second line opens
// neither an address nor a file. The offset counts the line break as one character, as the box
// holds it.
TEST(OpenLinkTest, OpensOnlyWebAddresses) {
    platform::SpyShell shell;
    ScriptedMessageBoxes boxes;
    FormattedTextBox box;
    box.setText(u"go to https://kavirel.example/page\r\nfile:///etc/passwd here");
    OpenLinkAtSelection(&box, 6, 34);
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_EQ(shell.addresses[0], u"https://kavirel.example/page");
    // The second line's link text is no web address: nothing is opened.
    const long start = long(Text(u"go to https://kavirel.example/page\n").size());
    OpenLinkAtSelection(&box, start + 8, start + 18);
    EXPECT_EQ(shell.addresses.size(), 1u);
    EXPECT_TRUE(shell.files.empty());
}

} // namespace
