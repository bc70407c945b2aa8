// Draws a grid column's texts in the cell's own font and nothing else. Asked for a font that lacks
// some of the letters, the text layout would take the whole run from another font that has them
// (it chooses fonts by script); such a sample is drawn glyph by glyph from the font's own file
// instead, so the letters it lacks show as its missing-glyph mark.
#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace kv::viewers {

class FontSampleDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Forgets what it learnt about the fonts (they may have changed).
    void clear() { files_.clear(); }

  private:
    // The file to draw a face's text from, or empty when the face has every letter of the text.
    QString fileForLackingFace(const QString& face, const QString& text) const;
    mutable QHash<QString, QString> files_; // by face and text
};

} // namespace kv::viewers
