/*
 * Two template helpers do the work for both QTextEdit and QPlainTextEdit, reached through
 * overloads: formatMatch runs under reportOnFailure "rSxyz" and throws failure 380 for bad font
 * names, sizes and colours, and openLink cuts the address with linkTextAt and hands it to OpenUrl.
 * tamilBoxFamilies combines IsValidFontName with GetSystemTamilFontName, both reading
 * QFontDatabase. keepLongParagraphLayouts hooks the document's contentsChange signal so caching
 * follows each edit.
 */
#include "winkit/rich_text_helpers.h"

#include "base/failure.h"
#include "base/twips.h"
#include "base/whole_number.h"
#include "core/shell_open.h"
#include "platform/qt/qt_text.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace kv {

using platform::fromQ;
using platform::toQ;

namespace {

// The enclosing reportOnFailure catches this and reports it under its own code.
[[noreturn]] void invalidValue() {
    throw FailureError(380, u"Invalid property value");
}

template <class Box> void formatMatch(Box* box, TextView find, TextView command, TextView value) {
    reportOnFailure(u"rSxyz", [&] {
        QTextDocument* doc = box->document();
        QTextCursor cursor(doc);
        if (find.empty()) {
            // With no find text any command but "all" and "none" does nothing.
            if (command == u"all") {
                cursor.select(QTextCursor::Document);
                box->setTextCursor(cursor);
            } else if (command == u"none") {
                cursor.setPosition(0);
                box->setTextCursor(cursor);
            }
            return;
        }
        cursor = doc->find(toQ(find), 0); // no flags: case ignored, parts of words count
        if (cursor.isNull()) return;
        // The match becomes the box's selection first, so it stays selected after formatting.
        box->setTextCursor(cursor);
        QTextCharFormat fmt;
        if (command == u"b") {
            fmt.setFontWeight(QFont::Bold);
        } else if (command == u"i") {
            fmt.setFontItalic(true);
        } else if (command == u"u") {
            fmt.setFontUnderline(true);
        } else if (command == u"center") {
            QTextBlockFormat block;
            block.setAlignment(Qt::AlignHCenter);
            // Centring is a paragraph setting: it goes to each paragraph the match touches and
            // skips the character format.
            cursor.mergeBlockFormat(block);
            return;
        } else if (command == u"fn") {
            // A blank name fails, but a name with spaces around it is used as given.
            if (trimSpaces(value).empty()) invalidValue();
            fmt.setFontFamilies({toQ(value)});
        } else if (command == u"fs") {
            // "12.5pt" gives 12; 0 or above 1638 fails.
            const long size = roundHalfEven(leadingNumberOf(value));
            if (size < 1 || size > 1638) invalidValue();
            fmt.setFontPointSize(double(size));
        } else {
            long bgr = 0;
            if (!richTextColour(command, bgr)) invalidValue();
            // Red sits in the low byte: "255,0,0" gives 255, shown as red.
            fmt.setForeground(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
        }
        cursor.mergeCharFormat(fmt);
    });
}

template <class Box> void openLink(Box* box, long linkStart, long linkEnd) {
    Text address;
    // A failure reading the text or cutting the address opens nothing.
    if (!skipOnFailure(
            [&] { address = linkTextAt(fromQ(box->document()->toRawText()), linkStart, linkEnd); }))
        return;
    skipOnFailure([&] { OpenUrl(address); }); // OpenUrl opens http and https addresses only
}

} // namespace

bool richTextColour(TextView command, long& bgr) {
    if (contains(command, u",")) {
        const std::vector<Text> parts = split(command, u",");
        // Parts after the third are ignored. "10,20,30" gives 10 + 20 × 256 + 30 × 65536 =
        // 1971210.
        if (parts.size() < 3) return false;
        long rgb[3];
        for (int i = 0; i < 3; ++i)
            if (!wholeNumberOf(parts[i], rgb[i]) || rgb[i] < 0 || rgb[i] > 255) return false;
        bgr = rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
        return true;
    }
    long n = 0;
    if (!wholeNumberOf(command, n) || n < 0 || n > 0xFFFFFF) return false;
    bgr = n;
    return true;
}

void FormatRichTextMatch(QTextEdit* box, TextView find, TextView command, TextView value) {
    formatMatch(box, find, command, value);
}
void FormatRichTextMatch(QPlainTextEdit* box, TextView find, TextView command, TextView value) {
    formatMatch(box, find, command, value);
}

Text GetSystemTamilFontName(QPlainTextEdit* probe) {
    Text name;
    reportOnFailure(u"DT-gsdutfn", [&] {
        if (probe) {
            // The probe gets one Tamil letter and is fully selected before the font list is read.
            probe->setPlainText(QString(QChar(0x0B85)));
            FormatRichTextMatch(probe, u"", u"all");
        }
        const QStringList tamil = QFontDatabase::families(QFontDatabase::Tamil);
        // Empty when no family lists the Tamil writing system.
        if (!tamil.isEmpty()) name = fromQ(tamil.first());
        if (probe) {
            probe->clear();
            QTextCharFormat arial;
            arial.setFontFamilies({QStringLiteral("Arial")});
            probe->setCurrentCharFormat(arial);
        }
    });
    return name;
}

bool IsValidFontName(TextView name) {
    return reportOnFailure(u"b-Ivf", false, [&] {
        // An empty name is false without scanning the families.
        if (name.empty()) return false;
        const QString wanted = toQ(name);
        for (const QString& family : QFontDatabase::families())
            if (family.compare(wanted, Qt::CaseInsensitive) == 0) return true;
        return false;
    });
}

QStringList tamilBoxFamilies(TextView family) {
    const QString own = toQ(family);
    const bool ownInstalled = IsValidFontName(family);
    // An uninstalled family with no system Tamil font still comes back alone.
    if (ownInstalled && QFontDatabase::writingSystems(own).contains(QFontDatabase::Tamil)) return {own};
    const QString tamil = toQ(GetSystemTamilFontName());
    if (tamil.isEmpty()) return {own};
    if (!ownInstalled) return {tamil};
    return {tamil, own};
}

void keepLongParagraphLayouts(QPlainTextEdit* box) {
    // Shorter paragraphs are shaped again in well under a millisecond; their layouts are let go.
    constexpr int LongParagraph = 4096;
    QTextDocument* doc = box->document();
    // For a change at from, every block from the one holding from through from + added is checked.
    auto keep = [doc](int from, int, int added) {
        for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= from + added; b = b.next())
            if (b.length() >= LongParagraph) b.layout()->setCacheEnabled(true);
    };
    // The box is the connection's context, so the hook ends with it; the direct call covers text
    // already present.
    QObject::connect(doc, &QTextDocument::contentsChange, box, keep);
    keep(0, 0, doc->characterCount());
}

Text linkTextAt(TextView text, long linkStart, long linkEnd) {
    const long n = linkEnd - linkStart;
    // The n characters from 0-based `from`; a start before the text keeps the previous text.
    auto piece = [&](long from, const Text& previous) -> Text {
        if (from < 0 || n < 0) return previous;
        if (std::size_t(from) >= text.size()) return Text();
        return Text(text.substr(std::size_t(from), std::size_t(n)));
    };
    Text t = piece(linkStart, Text());
    std::size_t p = t.find(u"https://");
    if (p == Text::npos) p = t.find(u"http://");
    // With no scheme in the range it is taken 8 characters earlier; a start below 8 keeps the
    // first piece.
    if (p == Text::npos) return piece(linkStart - 8, t);
    if (p == 0) return t;
    if (endsWith(t, u"http://")) return piece(linkStart - 8, t);
    return piece(linkStart + 7, t);
}

void OpenLinkAtSelection(QTextEdit* box, long linkStart, long linkEnd) {
    openLink(box, linkStart, linkEnd);
}
void OpenLinkAtSelection(QPlainTextEdit* box, long linkStart, long linkEnd) {
    openLink(box, linkStart, linkEnd);
}

} // namespace kv
