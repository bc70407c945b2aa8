// Draws a grid column's texts in the cell's own font and nothing else. Asked for a font that lacks
// some of the letters, the text layout would take the whole run from another font that has them
// (it chooses fonts by script); such a text is drawn glyph by glyph from the font's own file
// instead, the letters it lacks as its missing-glyph mark or as nothing.
#pragma once

#include "platform/fonts.h"

#include <QHash>
#include <QRawFont>
#include <QStyledItemDelegate>

#include <vector>

namespace kv::viewers {

class FontSampleDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // What a letter the font lacks shows as: the font's missing-glyph mark (a sample that shows
    // what the font lacks), or nothing (a character table: an empty cell).
    enum class Lacking { MissingGlyphMark, Nothing };
    explicit FontSampleDelegate(QObject* parent, Lacking lacking = Lacking::MissingGlyphMark)
        : QStyledItemDelegate(parent), lacking_(lacking) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Forgets what it learnt about the fonts (they may have changed).
    void clear() {
        files_.clear();
        ranges_.clear();
        rawFonts_.clear();
    }

  private:
    // The letters of the text the face covers.
    QString coveredLetters(const QString& face, const QString& text) const;
    // The face's font file (its most regular style), empty when unknown.
    QString fileOf(const QString& face) const;
    QRawFont rawFont(const QString& file, int pixelSize) const;
    void drawGlyphs(QPainter* painter, const QStyleOptionViewItem& opt, const QRawFont& raw,
                    const QString& text) const;

    Lacking lacking_;
    mutable QHash<QString, QString> files_;                           // by face
    mutable QHash<QString, std::vector<platform::CodeRange>> ranges_; // by face
    mutable QHash<QString, QRawFont> rawFonts_;                       // by file and pixel size
};

} // namespace kv::viewers
