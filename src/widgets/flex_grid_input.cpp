#include "widgets/flex_grid_internal.h"

#include "base/failure.h"
#include "platform/qt/qt_text.h"
#include "widgets/flex_grid_delegate.h"
#include "widgets/flex_grid_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kv::widgets {

using platform::fromQ;
using platform::toQ;

// ---- editing ----

Text FlexGrid::ColComboItems(int col) const {
    checkCol(col);
    return fromQ(d->C(col).combo);
}
void FlexGrid::setColComboItems(int col, const Text& items) {
    checkCol(col);
    d->C(col).combo = toQ(items);
}

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool startsEditor = index.isValid() && state() != EditingState && !editor_ &&
                              (model_->flags(index) & Qt::ItemIsEditable) &&
                              (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (!startsEditor) return QTableView::edit(index, trigger, event);
    const int r = gridRowOfModel(index.row()), c = gridColOfModel(index.column());
    bool cancel = false;
    const int reason = trigger == DoubleClicked ? 1 : (trigger == AllEditTriggers ? 0 : 2);
    try {
        emit BeforeEdit(r, c, reason, cancel);
    } catch (...) {
        cancel = true;
    }
    if (cancel) return false;
    d->editRow = r, d->editCol = c;
    d->editStartText = toQ(TextMatrix(r, c));
    d->editCommitted = false;
    return QTableView::edit(index, trigger, event);
}

bool FlexGrid::EditCell(int row, int col) {
    checkRow(row);
    checkCol(col);
    const int mr = modelRowOf(row), mc = modelColOf(col);
    if (mr < 0 || mc < 0 || row < d->fixedRows || col < d->fixedCols) return false;
    Select(row, col);
    edit(model_->index(mr, mc), AllEditTriggers, nullptr);
    return editor_ != nullptr;
}

void FlexGrid::endEdit(bool commit) {
    QWidget* e = editor_;
    if (!e) return;
    if (commit) commitData(e);
    closeEditor(e,
                commit ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
}

void FlexGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool ours = editor == editor_;
    editor_ = nullptr;
    // Tab or Shift+Tab in a cell's editor (its text already committed) leaves the grid as Tab on
    // the grid does, instead of opening the next cell's editor round and round.
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool leaves = next || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, leaves ? QAbstractItemDelegate::SubmitModelCache : hint);
    if (leaves) focusNextPrevChild(next);
    if (!ours || d->editRow < 0) return;
    const int r = d->editRow, c = d->editCol;
    d->editRow = d->editCol = -1;
    bool changed = false;
    skipOnFailure([&] { changed = d->editCommitted && toQ(TextMatrix(r, c)) != d->editStartText; });
    emit AfterEdit(r, c, changed);
}

// ---- keyboard ----

// Space and Enter do what a click does on the current cell (a check cell flips), and a cell with a
// drop-down list opens it on Enter, F4 or Alt+Down too, as Space does.
void FlexGrid::keyPressEvent(QKeyEvent* e) {
    const QModelIndex cur = currentIndex();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    const bool press =
        mods == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
    const bool drop =
        (mods == Qt::NoModifier && key == Qt::Key_F4) || (mods == Qt::AltModifier && key == Qt::Key_Down);
    if (editor_ || !cur.isValid() || !(press || drop)) {
        QTableView::keyPressEvent(e);
        return;
    }
    const int r = gridRowOfModel(cur.row()), c = gridColOfModel(cur.column());
    bool handled = false;
    skipOnFailure([&] {
        const bool hasList = CellComboCueAt(r, c) == 1 || !d->C(c).combo.isEmpty();
        if (allowEditing_ && hasList) {
            EditCell(r, c);
            handled = true;
        } else if (press && (model_->flags(cur) & Qt::ItemIsUserCheckable)) {
            model_->setData(cur, CellCheckedAt(r, c) == 1 ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            handled = true;
        } else if (press && !(key == Qt::Key_Space && edit(cur, AnyKeyPressed, e))) {
            emit CellClick(r, c, 1);
            handled = true;
        } else if (press) {
            handled = true; // the typed space began an edit
        }
    });
    if (!handled) QTableView::keyPressEvent(e);
}

// ---- mouse ----

static int formButton(Qt::MouseButtons b) {
    return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) |
           ((b & Qt::MiddleButton) ? 4 : 0);
}
static int formShift(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
           ((m & Qt::AltModifier) ? 4 : 0);
}

void FlexGrid::cellAtPoint(const QPoint& p, int& row, int& col) const {
    const int mr = rowAt(p.y()), mc = columnAt(p.x());
    row = mr < 0 ? -1 : gridRowOfModel(mr);
    col = mc < 0 ? -1 : gridColOfModel(mc);
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    cellAtPoint(e->position().toPoint(), mouseRow_, mouseCol_);
    pressRow_ = mouseRow_, pressCol_ = mouseCol_;
    QTableView::mousePressEvent(e);
    const QPoint g = viewport()->mapTo(this, e->position().toPoint());
    emit MouseDown(formButton(e->button()), formShift(e->modifiers()), toTwips(g.x()), toTwips(g.y()));
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    cellAtPoint(e->position().toPoint(), mouseRow_, mouseCol_);
    QTableView::mouseMoveEvent(e);
    const QPoint g = viewport()->mapTo(this, e->position().toPoint());
    emit MouseMove(formButton(e->buttons()), formShift(e->modifiers()), toTwips(g.x()), toTwips(g.y()));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    cellAtPoint(e->position().toPoint(), mouseRow_, mouseCol_);
    QTableView::mouseReleaseEvent(e);
    const QPoint g = viewport()->mapTo(this, e->position().toPoint());
    const int button = formButton(e->button());
    emit MouseUp(button, formShift(e->modifiers()), toTwips(g.x()), toTwips(g.y()));
    const bool sameCell =
        mouseRow_ >= 0 && mouseCol_ >= 0 && mouseRow_ == pressRow_ && mouseCol_ == pressCol_;
    if (sameCell) emit CellClick(mouseRow_, mouseCol_, button);
    // A click on a drop-down cue opens the cell's list.
    if (sameCell && button == 1 && allowEditing_ && !editor_) {
        bool onCue = false;
        skipOnFailure([&] {
            const QRect cell = visualRect(model_->index(modelRowOf(mouseRow_), modelColOf(mouseCol_)));
            onCue = CellComboCueAt(mouseRow_, mouseCol_) == 1 &&
                    FlexGridDelegate::cueRect(cell).contains(e->position().toPoint());
        });
        if (onCue) skipOnFailure([&] { EditCell(mouseRow_, mouseCol_); });
    }
    pressRow_ = pressCol_ = -1;
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    cellAtPoint(e->position().toPoint(), mouseRow_, mouseCol_);
    QTableView::mouseDoubleClickEvent(e);
    if (mouseRow_ >= 0 && mouseCol_ >= 0) emit CellDblClick(mouseRow_, mouseCol_, formButton(e->button()));
}

void FlexGrid::leaveEvent(QEvent* e) {
    QTableView::leaveEvent(e);
    mouseRow_ = mouseCol_ = -1;
    emit MouseLeave();
}

// The header row and column are cells too: the mouse over them reports row 0 or column 0.
bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    const bool top = watched == horizontalHeader()->viewport();
    const bool left = watched == verticalHeader()->viewport();
    if ((top || left) && event->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        if (top) {
            const int mc = horizontalHeader()->logicalIndexAt(p.x());
            mouseRow_ = 0, mouseCol_ = mc < 0 ? -1 : gridColOfModel(mc);
        } else {
            const int mr = verticalHeader()->logicalIndexAt(p.y());
            mouseCol_ = 0, mouseRow_ = mr < 0 ? -1 : gridRowOfModel(mr);
        }
        const QPoint g = static_cast<QWidget*>(watched)->mapTo(this, p);
        emit MouseMove(formButton(me->buttons()), formShift(me->modifiers()), toTwips(g.x()), toTwips(g.y()));
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace kv::widgets
