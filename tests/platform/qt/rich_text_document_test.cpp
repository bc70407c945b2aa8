/*
 * Checks the Qt side of the rich-text reader. A parsed document poured into a QTextDocument
 * replaces its old text and keeps weight, size, colour, alignment and links. Only web addresses
 * are opened, through the shell, and a text browser hands its clicked anchors there too. A load
 * that fails leaves the text box as it was. SpyShell keeps the addresses and files it was given,
 * so each test reads them afterwards.
 */
#include "platform/qt/rich_text_document.h"

#include "platform/shell.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace kv::platform {
namespace {

// QTextCursor reports the format of the character before it, so the cursor goes one past
// `position` to read the character at `position` itself; position 0 gives the 'T' of "Title".
QTextCharFormat formatAt(QTextDocument& doc, int position) {
    QTextCursor c(&doc);
    c.setPosition(position + 1); // the format of the character before the cursor
    return c.charFormat();
}

// \fs32 counts half-points, so the title must read as 16 points; \pard\plain resets both the
// centring and the bold for the second paragraph.
TEST(RichTextDocument, FillsTextLooksAlignmentAndLinks) {
    QTextDocument doc;
    doc.setPlainText("old text");
    fillTextDocument(
        doc, readRichText(R"({\rtf1{\colortbl;\red200\green0\blue0;}\qc\b\fs32 Title\par)"
                          R"(\pard\plain plain {\cf1 red} )"
                          R"({\field{\*\fldinst HYPERLINK "https://example.org/"}{\fldrslt here}}\par})"));
    EXPECT_EQ(doc.toPlainText(), "Title\nplain red here");
    EXPECT_EQ(doc.firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(doc.lastBlock().blockFormat().alignment(), Qt::AlignLeft);
    auto title = formatAt(doc, 0);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 16.0);
    // The second block starts after "Title" and its break. Within "plain red here", offset 6 is
    // the 'r' of "red" and offset 10 the 'h' of "here".
    const int second = doc.lastBlock().position();
    EXPECT_EQ(formatAt(doc, second).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt(doc, second + 6).foreground().color(), QColor(200, 0, 0));
    auto link = formatAt(doc, second + 10);
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), "https://example.org/");
    EXPECT_FALSE(formatAt(doc, second).isAnchor());
}

// The upper-case "HTTP" address is accepted too, so the scheme is matched without regard to case.
// Only the two accepted addresses reach the shell, and no file does.
TEST(RichTextDocument, OpensOnlyWebLinksThroughTheShell) {
    SpyShell shell;
    EXPECT_TRUE(openRichTextLink(u"https://example.org/a"));
    EXPECT_TRUE(openRichTextLink(u"HTTP://example.org/b"));
    for (TextView refused : {TextView(u"file:///etc/passwd"), TextView(u"javascript:alert(1)"),
                             TextView(u"/usr/bin/xterm"), TextView(u"mailto:a@b.c"), TextView(u"")})
        EXPECT_FALSE(openRichTextLink(refused)) << toUtf8(refused);
    EXPECT_EQ(shell.addresses, (std::vector<Text>{u"https://example.org/a", u"HTTP://example.org/b"}));
    EXPECT_TRUE(shell.files.empty());
}

// Emitting anchorClicked stands for a click. The file URL is dropped, and the text stays "page",
// so a click does not make the browser navigate.
TEST(RichTextDocument, BrowserHandsClickedLinksToTheShell) {
    SpyShell shell;
    QTextBrowser browser;
    routeLinksToShell(browser);
    browser.setHtml("<p>page</p>");
    emit browser.anchorClicked(QUrl("https://example.org/x"));
    emit browser.anchorClicked(QUrl("file:///tmp/x"));
    EXPECT_EQ(shell.addresses, (std::vector<Text>{u"https://example.org/x"}));
    EXPECT_EQ(browser.toPlainText(), "page"); // the page stays
}

// The missing file returns false and keeps "kept". Once the same folder holds a real file, the
// same call replaces the text.
TEST(RichTextDocument, MissingFileLeavesTheBoxAsItWas) {
    test::TempProgramFolder folder;
    QTextEdit box;
    box.setPlainText("kept");
    EXPECT_FALSE(loadRichTextFile(box, folder.rizuPath("infs/none.rtf")));
    EXPECT_EQ(box.toPlainText(), "kept");
    folder.writeBytes("infs/one.rtf", R"({\rtf1 one})");
    EXPECT_TRUE(loadRichTextFile(box, folder.rizuPath("infs/one.rtf")));
    EXPECT_EQ(box.toPlainText(), "one");
}

} // namespace
} // namespace kv::platform
