/*
 * Turns the rich-text model into a QTextDocument and sends clicked links to the shell.
 * fillTextDocument makes one block per paragraph and inserts each run with its own character
 * format; loadRichTextFile reads the file into a model first and fills the box only once that read
 * succeeds. routeLinksToShell stops the browser following links itself and passes each click to
 * openRichTextLink, which opens web addresses only.
 */
#include "platform/qt/rich_text_document.h"

#include "platform/qt/qt_text.h"
#include "platform/shell.h"

#include <QPalette>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace kv::platform {

namespace {

Qt::Alignment qtAlignment(RichTextAlignment a) {
    switch (a) {
    case RichTextAlignment::Centre:
        return Qt::AlignHCenter;
    case RichTextAlignment::Right:
        return Qt::AlignRight;
    case RichTextAlignment::Justify:
        return Qt::AlignJustify;
    case RichTextAlignment::Left:
        break;
    }
    // Left, and any value outside the cases, falls to left alignment.
    return Qt::AlignLeft;
}

QColor qtColour(const RichTextColour& c) {
    return QColor(c.red, c.green, c.blue);
}

QTextCharFormat charFormat(const RichTextRun& run) {
    QTextCharFormat f;
    f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.italic);
    // A link is always underlined and, without a colour of its own, takes the palette's link
    // colour.
    f.setFontUnderline(run.underline || !run.link.empty());
    // Sizes are kept in half points: 24 gives 12 point.
    f.setFontPointSize(run.halfPoints / 2.0);
    if (run.hasColour)
        f.setForeground(qtColour(run.colour));
    else if (!run.link.empty())
        f.setForeground(QPalette().color(QPalette::Link));
    if (run.hasHighlight) f.setBackground(qtColour(run.highlight));
    if (!run.link.empty()) {
        f.setAnchor(true);
        f.setAnchorHref(toQ(run.link));
    }
    return f;
}

} // namespace

void fillTextDocument(QTextDocument& doc, const RichTextDocument& model) {
    doc.clear();
    QTextCursor cursor(&doc);
    // The whole fill is one edit block, a single step for the document's undo.
    cursor.beginEditBlock();
    bool first = true;
    for (const auto& p : model.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(qtAlignment(p.alignment));
        // The cleared document already holds one empty block; the first paragraph takes that
        // block's format instead of inserting a new one, so no empty line leads the text.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const auto& run : p.runs)
            cursor.insertText(toQ(run.text), charFormat(run));
    }
    cursor.endEditBlock();
}

bool loadRichTextFile(QTextEdit& box, TextView path) {
    RichTextDocument model;
    if (!readRichTextFile(path, model)) return false;
    fillTextDocument(*box.document(), model);
    return true;
}

bool openRichTextLink(TextView target) {
    if (!isWebAddress(target)) return false;
    ShellService* shell = shellService();
    // An empty callback asks for no later report; only a result above 32 counts as opened, and no
    // shell service counts as not opened.
    return shell && shell->openAddress(target, {}) > 32;
}

void routeLinksToShell(QTextBrowser& browser) {
    // Both are off so a click never replaces the page; anchorClicked still fires and carries the
    // link.
    browser.setOpenLinks(false);
    browser.setOpenExternalLinks(false);
    QObject::connect(&browser, &QTextBrowser::anchorClicked, &browser,
                     [](const QUrl& url) { openRichTextLink(fromQ(url.toString())); });
}

} // namespace kv::platform
