#include "viewers/ui/font_sample_delegate.h"

#include "platform/fonts.h"
#include "platform/qt/qt_text.h"
#include "viewers/uni_fonts.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

namespace kv::viewers {

namespace {

bool covers(const std::vector<platform::CodeRange>& ranges, char16_t c) {
    for (const platform::CodeRange& r : ranges)
        if (c >= r.first && std::uint32_t(c) < std::uint32_t(r.first) + r.count) return true;
    return false;
}

} // namespace

QString FontSampleDelegate::fileForLackingFace(const QString& face, const QString& text) const {
    const QString key = face + QChar(u'\t') + text;
    if (const auto found = files_.constFind(key); found != files_.constEnd()) return *found;
    QString file;
    const Text name = platform::fromQ(face);
    const std::vector<platform::CodeRange> ranges = faceUnicodeRanges(name);
    const Text letters = platform::fromQ(text);
    const bool lacks =
        std::any_of(letters.begin(), letters.end(), [&](char16_t c) { return !covers(ranges, c); });
    if (lacks) {
        const std::vector<platform::FontRecord> styles = platform::fontSystem().enumerateFonts(name);
        if (!styles.empty()) file = platform::toQ(styles.front().file);
    }
    files_.insert(key, file);
    return file;
}

void FontSampleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.state &= ~QStyle::State_HasFocus;
    const QString file = opt.text.isEmpty() ? QString() : fileForLackingFace(opt.font.family(), opt.text);
    const QRawFont raw = file.isEmpty() ? QRawFont() : QRawFont(file, QFontInfo(opt.font).pixelSize());
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    if (!raw.isValid()) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        return;
    }
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    QPointF pen;
    for (const QPointF& advance : advances) {
        positions.push_back(pen);
        pen += advance;
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const qreal baseline = area.center().y() + (raw.ascent() - raw.descent()) / 2;
    painter->save();
    painter->setPen(
        opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawGlyphRun(QPointF(area.left() + 3, baseline), run);
    painter->restore();
}

} // namespace kv::viewers
