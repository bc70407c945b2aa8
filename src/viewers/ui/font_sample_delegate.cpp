/*
 * Paints each cell of a view using only the cell's own font. paint finds which letters of the text
 * the face covers. When the cell must show something other than the whole text laid out normally,
 * it draws the cell with no text, then draws the chosen letters as a glyph run from the face's
 * file. The face's code ranges, its file and its raw font at each pixel size are each looked up
 * once and kept in the mutable caches until clear is called.
 */
#include "viewers/ui/font_sample_delegate.h"

#include "platform/fonts.h"
#include "platform/qt/qt_text.h"
#include "viewers/uni_fonts.h"

#include <QApplication>

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>

namespace kv::viewers {

namespace {

bool covers(const std::vector<platform::CodeRange>& ranges, char16_t c) {
    // The ranges ascend: the one that could hold c is the last that starts at or before it.
    auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                  [](char16_t v, const platform::CodeRange& r) { return v < r.first; });
    // c lies below the first range's start.
    if (after == ranges.begin()) return false;
    const platform::CodeRange& r = *--after;
    // Widened to 32 bits so that first + count can pass 0xFFFF without wrapping. Example: with
    // ranges at 0x20 (95 codes) and 0xA0 (96 codes), 0x7E falls in the first, which ends at 0x7F,
    // so it is covered; 0x7F is not.
    return std::uint32_t(c) < std::uint32_t(r.first) + r.count;
}

} // namespace

QString FontSampleDelegate::coveredLetters(const QString& face, const QString& text) const {
    auto found = ranges_.find(face);
    // The face's ranges are looked up once, and the inserted entry serves the loop below.
    if (found == ranges_.end()) found = ranges_.insert(face, faceUnicodeRanges(platform::fromQ(face)));
    QString letters;
    // Each UTF-16 unit is checked alone, so a surrogate pair is judged by its two halves.
    for (const QChar c : text)
        if (covers(*found, c.unicode())) letters += c;
    return letters;
}

QString FontSampleDelegate::fileOf(const QString& face) const {
    if (const auto found = files_.constFind(face); found != files_.constEnd()) return *found;
    const std::vector<platform::FontRecord> styles =
        platform::fontSystem().enumerateFonts(platform::fromQ(face));
    // The first style listed, or empty when there is none. Empty is cached too, so an unknown face
    // is enumerated only once.
    const QString file = styles.empty() ? QString() : platform::toQ(styles.front().file);
    files_.insert(face, file);
    return file;
}

QRawFont FontSampleDelegate::rawFont(const QString& file, int pixelSize) const {
    // The tab keeps file and size apart within one key.
    const QString key = file + QChar(u'\t') + QString::number(pixelSize);
    if (const auto found = rawFonts_.constFind(key); found != rawFonts_.constEnd()) return *found;
    // No file gives an invalid raw font, which is cached like any other.
    const QRawFont raw = file.isEmpty() ? QRawFont() : QRawFont(file, pixelSize);
    rawFonts_.insert(key, raw);
    return raw;
}

void FontSampleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // No focus frame is drawn in the cell.
    opt.state &= ~QStyle::State_HasFocus;
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const QString face = opt.font.family();
    const QString covered = opt.text.isEmpty() ? QString() : coveredLetters(face, opt.text);
    // A text the face covers whole is drawn as any other, unless only the face's own glyphs may show.
    if (covered == opt.text && lacking_ == Lacking::MissingGlyphMark) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        return;
    }
    // Nothing mode drops the letters the face lacks; mark mode keeps them so the raw font shows
    // them as its missing glyph.
    const QString text = lacking_ == Lacking::Nothing ? covered : opt.text;
    const QRawFont raw = rawFont(fileOf(face), QFontInfo(opt.font).pixelSize());
    // Without a raw font, the chosen text is laid out normally.
    if (!raw.isValid()) {
        opt.text = text;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        return;
    }
    // Background, selection and frame are drawn with no text, and the glyphs go on top.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    if (!text.isEmpty()) drawGlyphs(painter, opt, raw, text);
}

void FontSampleDelegate::drawGlyphs(QPainter* painter, const QStyleOptionViewItem& opt, const QRawFont& raw,
                                    const QString& text) const {
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    QPointF pen;
    // Each glyph starts where the one before ended, so pen ends at the run's width.
    for (const QPointF& advance : advances) {
        positions.push_back(pen);
        pen += advance;
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // Centers the ascent-to-descent box: center 30, ascent 20 and descent 6 give baseline 37, with
    // the glyphs spanning 17 to 43.
    const qreal baseline = area.center().y() + (raw.ascent() - raw.descent()) / 2;
    qreal left = area.left() + 3;
    // Centered by half the run's width; otherwise the text sits 3 pixels in from its side.
    if (opt.displayAlignment & Qt::AlignHCenter) left = area.center().x() - pen.x() / 2;
    if (opt.displayAlignment & Qt::AlignRight) left = area.right() - 3 - pen.x();
    painter->save();
    painter->setPen(
        opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawGlyphRun(QPointF(left, baseline), run);
    painter->restore();
}

} // namespace kv::viewers
