#include "widgets/flex_grid_delegate.h"

#include <QComboBox>
#include <QPainter>
#include <QTimer>

namespace kv::widgets {

// The drop-down list editor: reports when its list closes without a pick.
class ListEditor : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
    bool picked = false;
    void hidePopup() override {
        QComboBox::hidePopup();
        // A pick is reported after the list hides; look once the event loop has run.
        QTimer::singleShot(0, this, [this] {
            if (!picked) emit closedWithoutPick();
        });
    }
  signals:
    void closedWithoutPick();
};

QWidget* FlexGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const int c = index.column() + g_->d->hc();
    const QString items = g_->d->C(c).combo;
    QWidget* editor = nullptr;
    if (!items.isEmpty()) {
        auto* box = new ListEditor(parent);
        box->addItems(items.split(QLatin1Char('|')));
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        auto* self = const_cast<FlexGridDelegate*>(this);
        connect(box, &QComboBox::activated, g_, [self, box](int) {
            box->picked = true;
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        // The list closed without a pick: the edit ends and the cell keeps its text.
        connect(box, &ListEditor::closedWithoutPick, g_, [self, box, grid = g_] {
            if (grid->editor_ == box) emit self->closeEditor(box, QAbstractItemDelegate::RevertModelCache);
        });
        if (g_->isVisible()) QTimer::singleShot(0, box, &QComboBox::showPopup);
        editor = box;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    g_->editor_ = editor;
    return editor;
}

void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const int r = index.row() + g_->d->hr(), c = index.column() + g_->d->hc();
    const bool cue = g_->CellComboCueAt(r, c) == 1;
    QStyleOptionViewItem shown(option);
    if (g_->d->focusRect == 0) shown.state &= ~QStyle::State_HasFocus;
    // The cell's text keeps clear of the drop-down cue, which would hide it.
    if (cue) shown.rect.setRight(cueRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, shown, index);
    if (!cue) return;
    // The drop-down cue: a small button with an arrow at the cell's right edge.
    QStyleOptionButton button;
    button.rect = cueRect(option.rect);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* style = g_->style();
    style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, g_);
    QStyleOption arrow;
    arrow.rect = button.rect.adjusted(3, 4, -3, -4);
    arrow.state = QStyle::State_Enabled;
    arrow.palette = g_->palette();
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, g_);
}

void FlexGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (qobject_cast<QComboBox*>(editor)) return;
    QStyledItemDelegate::setEditorData(editor, index);
}

void FlexGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace kv::widgets

#include "flex_grid_delegate.moc"
