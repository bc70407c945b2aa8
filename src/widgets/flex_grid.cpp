#include "widgets/flex_grid.h"

#include "base/failure.h"
#include "base/grid_sort_order.h"
#include "base/twips.h"
#include "platform/qt/qt_text.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>

namespace kv::widgets {

using platform::fromQ;
using platform::toQ;

namespace {

constexpr int DefaultColWidthPx = 64;

[[noreturn]] void badIndex() {
    throw FailureError(381, u"Invalid Row value");
}
[[noreturn]] void badValue() {
    throw FailureError(380, u"Invalid property value");
}

std::u16string_view view16(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

struct CellStyle {
    QString fontName;
    double fontSize = 0;
    signed char bold = -1, italic = -1;
    QColor fore, back;
    int align = -1;
    auto key() const {
        return std::make_tuple(fontName, fontSize, bold, italic, fore.isValid(), fore.rgba(), back.isValid(),
                               back.rgba(), align);
    }
    bool hasFont() const { return !fontName.isEmpty() || fontSize > 0 || bold >= 0 || italic >= 0; }
};

struct Cell {
    QString text;
    quint32 style = 0;
};

// Rarely used per-cell settings, kept out of the common cell.
struct RowExtra {
    std::map<int, QString> tips;
    std::map<int, QPixmap> pictures;
    std::map<int, int> checked;
    std::map<int, int> cues;
};

struct RowData {
    std::vector<Cell> cells;
    int heightPx = -1; // -1: the default height
    bool hidden = false;
    bool merge = false;
    std::unique_ptr<RowExtra> extra;
    RowExtra& ex() {
        if (!extra) extra = std::make_unique<RowExtra>();
        return *extra;
    }
};

struct ColData {
    int widthPx = -1;
    bool hidden = false;
    bool merge = false;
    int align = flex_align::General;
    int fixedAlign = -1; // -1: the fixed cells' own default
    bool resizable = true;
    int sort = 0;
    int sortArrow = 0;
    QString combo;
};

Qt::Alignment qtAlignment(int code, bool numeric) {
    Qt::Alignment h, v;
    switch (code) {
    case flex_align::LeftTop:
        return Qt::AlignLeft | Qt::AlignTop;
    case flex_align::LeftCenter:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case flex_align::LeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case flex_align::CenterTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case flex_align::CenterCenter:
        return Qt::AlignCenter;
    case flex_align::CenterBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case flex_align::RightTop:
        return Qt::AlignRight | Qt::AlignTop;
    case flex_align::RightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case flex_align::RightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    default:
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

} // namespace

struct FlexGrid::Impl {
    std::vector<RowData> rows;
    std::vector<ColData> cols;
    int fixedRows = 1, fixedCols = 1;
    int row = 1, col = 1, rowSel = 1, colSel = 1;
    int defaultRowPx = 20;
    int rowHeightMinPx = 0;
    int colMinPx = 0, colMaxPx = 0;
    std::optional<QFont> fontFixed;
    int focusRect = 1;
    bool showInfoTips = false;
    bool viewDirty = false, dataDirty = false, mergesDirty = false;
    bool mergeOn = false;
    bool mergeCellsOn() const { return mergeOn; }
    std::vector<CellStyle> styles{CellStyle{}};
    std::map<decltype(CellStyle{}.key()), quint32> styleIndex;
    std::vector<std::optional<QFont>> fontCache = std::vector<std::optional<QFont>>(1); // one per style
    QColor backColor, foreColor, backColorFixed, foreColorFixed;
    // Edit in progress.
    int editRow = -1, editCol = -1;
    QString editStartText;
    bool editCommitted = false;

    quint32 intern(const CellStyle& s) {
        auto k = s.key();
        auto it = styleIndex.find(k);
        if (it != styleIndex.end()) return it->second;
        if (std::get<0>(k).isEmpty() && s.fontSize == 0 && s.bold < 0 && s.italic < 0 && !s.fore.isValid() &&
            !s.back.isValid() && s.align < 0)
            return 0;
        styles.push_back(s);
        fontCache.emplace_back();
        const auto idx = static_cast<quint32>(styles.size() - 1);
        styleIndex.emplace(k, idx);
        return idx;
    }
    template <class F> void restyle(int r, int c, F&& change) {
        Cell& cell = rows[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)];
        CellStyle st = styles[cell.style];
        change(st);
        cell.style = intern(st);
    }
    RowData& R(int r) { return rows[static_cast<std::size_t>(r)]; }
    const RowData& R(int r) const { return rows[static_cast<std::size_t>(r)]; }
    ColData& C(int c) { return cols[static_cast<std::size_t>(c)]; }
    const ColData& C(int c) const { return cols[static_cast<std::size_t>(c)]; }
    Cell& cell(int r, int c) { return R(r).cells[static_cast<std::size_t>(c)]; }
    const Cell& cell(int r, int c) const { return R(r).cells[static_cast<std::size_t>(c)]; }
    int rowPx(int r) const {
        const int h = rows[static_cast<std::size_t>(r)].heightPx;
        return std::max(rowHeightMinPx, h >= 0 ? h : defaultRowPx);
    }
    int colPx(int c) const {
        int w = cols[static_cast<std::size_t>(c)].widthPx;
        if (w < 0) w = DefaultColWidthPx;
        if (colMinPx > 0) w = std::max(w, colMinPx);
        if (colMaxPx > 0) w = std::min(w, colMaxPx);
        return w;
    }
    int hr() const { return fixedRows > 0 ? 1 : 0; }
    int hc() const { return fixedCols > 0 ? 1 : 0; }
    int nCols() const { return static_cast<int>(cols.size()); }
    int nRows() const { return static_cast<int>(rows.size()); }
};

// The header's sort arrow: up or down.
static QPixmap sortArrowIcon(bool up) {
    static QPixmap cache[2];
    QPixmap& pm = cache[up ? 1 : 0];
    if (pm.isNull()) {
        pm = QPixmap(9, 6);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0x40, 0x40));
        const QPolygonF tri = up ? QPolygonF({QPointF(0, 6), QPointF(9, 6), QPointF(4.5, 0)})
                                 : QPolygonF({QPointF(0, 0), QPointF(9, 0), QPointF(4.5, 6)});
        p.drawPolygon(tri);
    }
    return pm;
}

// The table model: the view's rows and columns are the grid's below and right of the header
// row and column.
class FlexGridModel : public QAbstractTableModel {
  public:
    explicit FlexGridModel(FlexGrid* g) : QAbstractTableModel(g), g_(g) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, g_->d->nRows() - g_->d->hr());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, g_->d->nCols() - g_->d->hc());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        return cellData(index.row() + g_->d->hr(), index.column() + g_->d->hc(), role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        auto& d = *g_->d;
        if (o == Qt::Horizontal) {
            if (d.fixedRows == 0 || section + d.hc() >= d.nCols()) return {};
            if (role == Qt::DecorationRole) {
                const int arrow = d.C(section + d.hc()).sortArrow;
                if (arrow != 0) return sortArrowIcon(arrow == 1);
            }
            return cellData(0, section + d.hc(), role);
        }
        if (d.fixedCols == 0 || section + d.hr() >= d.nRows()) return {};
        return cellData(section + d.hr(), 0, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        auto& d = *g_->d;
        const int r = index.row() + d.hr(), c = index.column() + d.hc();
        const bool fixed = r < d.fixedRows || c < d.fixedCols;
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        if (!fixed) f |= Qt::ItemIsSelectable;
        if (!fixed && g_->allowEditing_) f |= Qt::ItemIsEditable;
        if (!fixed && g_->CellCheckedAt(r, c) != 0) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid()) return false;
        auto& d = *g_->d;
        const int r = index.row() + d.hr(), c = index.column() + d.hc();
        return skipOnFailure([&] {
            if (role == Qt::CheckStateRole) {
                const bool on = value.toInt() == Qt::Checked;
                g_->setCellCheckedAt(r, c, on ? 1 : 2);
                emit g_->CellCheck(r, c);
            } else if (role == Qt::EditRole) {
                g_->setTextMatrix(r, c, fromQ(value.toString()));
                d.editCommitted = true;
            }
        });
    }

    QVariant cellData(int r, int c, int role) const {
        auto& d = *g_->d;
        if (r >= d.nRows() || c >= d.nCols()) return {};
        const RowData& rd = d.R(r);
        const Cell& cell = rd.cells[static_cast<std::size_t>(c)];
        const CellStyle& st = d.styles[cell.style];
        const bool fixed = r < d.fixedRows || c < d.fixedCols;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (g_->dataSource_) return toQ(g_->TextMatrix(r, c));
            return cell.text;
        case Qt::FontRole: {
            if (fixed && d.fontFixed) {
                QFont f = *d.fontFixed;
                if (!st.fontName.isEmpty()) f.setFamily(st.fontName);
                if (st.fontSize > 0) f.setPointSizeF(st.fontSize);
                if (st.bold >= 0) f.setBold(st.bold != 0);
                if (st.italic >= 0) f.setItalic(st.italic != 0);
                return f;
            }
            if (!st.hasFont()) return {};
            auto& cached = d.fontCache[cell.style];
            if (!cached) {
                QFont f = g_->font();
                if (!st.fontName.isEmpty()) f.setFamily(st.fontName);
                if (st.fontSize > 0) f.setPointSizeF(st.fontSize);
                if (st.bold >= 0) f.setBold(st.bold != 0);
                if (st.italic >= 0) f.setItalic(st.italic != 0);
                cached = f;
            }
            return *cached;
        }
        case Qt::ForegroundRole:
            if (st.fore.isValid()) return st.fore;
            if (fixed && d.foreColorFixed.isValid()) return d.foreColorFixed;
            if (!fixed && d.foreColor.isValid()) return d.foreColor;
            return {};
        case Qt::BackgroundRole:
            if (st.back.isValid()) return st.back;
            if (fixed && d.backColorFixed.isValid()) return d.backColorFixed;
            if (!fixed && d.backColor.isValid()) return d.backColor;
            // Fixed rows below the header row scroll with the data but keep the fixed look.
            if (fixed) return g_->palette().color(QPalette::Button);
            return {};
        case Qt::TextAlignmentRole: {
            int code = d.C(c).align;
            if (fixed)
                code = d.C(c).fixedAlign >= 0 ? d.C(c).fixedAlign
                                              : (r < d.fixedRows ? flex_align::LeftCenter : code);
            if (st.align >= 0) code = st.align;
            bool numeric = false;
            if (code == flex_align::General) {
                grid_sort::leadingNumber(view16(cell.text), &numeric);
                numeric =
                    numeric && !cell.text.isEmpty() &&
                    view16(cell.text).find_first_not_of(u" +-.,0123456789") == std::u16string_view::npos;
            }
            return QVariant::fromValue(qtAlignment(code, numeric));
        }
        case Qt::ToolTipRole:
            if (rd.extra) {
                auto it = rd.extra->tips.find(c);
                if (it != rd.extra->tips.end()) return it->second;
            }
            // Info tips: the whole text of a cell too narrow for it.
            if (d.showInfoTips && !cell.text.isEmpty()) {
                const QVariant f = cellData(r, c, Qt::FontRole);
                const QFontMetrics fm(f.isValid() ? f.value<QFont>() : g_->font());
                if (fm.horizontalAdvance(cell.text) + 6 > d.colPx(c)) return cell.text;
            }
            return {};
        case Qt::DecorationRole:
            if (rd.extra) {
                auto it = rd.extra->pictures.find(c);
                if (it != rd.extra->pictures.end()) return it->second;
            }
            return {};
        case Qt::CheckStateRole:
            if (rd.extra) {
                auto it = rd.extra->checked.find(c);
                if (it != rd.extra->checked.end() && it->second != 0)
                    return it->second == 1 ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        default:
            return {};
        }
    }

    void cellsChanged(int mr1, int mc1, int mr2, int mc2) {
        if (mr1 > mr2 || mc1 > mc2 || mr2 < 0 || mc2 < 0) return;
        emit dataChanged(index(std::max(0, mr1), std::max(0, mc1)), index(mr2, mc2));
    }
    void allChanged() {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }
    void beginInsRows(int first, int last) { beginInsertRows({}, first, last); }
    void endInsRows() { endInsertRows(); }
    void beginRemRows(int first, int last) { beginRemoveRows({}, first, last); }
    void endRemRows() { endRemoveRows(); }
    void beginInsCols(int first, int last) { beginInsertColumns({}, first, last); }
    void endInsCols() { endInsertColumns(); }
    void beginRemCols(int first, int last) { beginRemoveColumns({}, first, last); }
    void endRemCols() { endRemoveColumns(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginLayout() { emit layoutAboutToBeChanged(); }
    void endLayout() { emit layoutChanged(); }

  private:
    FlexGrid* g_;
};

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

// Editors: a drop-down list for columns with combo items, a text box otherwise.
class FlexGridDelegate : public QStyledItemDelegate {
  public:
    explicit FlexGridDelegate(FlexGrid* g) : QStyledItemDelegate(g), g_(g) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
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
                if (grid->editor_ == box)
                    emit self->closeEditor(box, QAbstractItemDelegate::RevertModelCache);
            });
            if (g_->isVisible()) QTimer::singleShot(0, box, &QComboBox::showPopup);
            editor = box;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        g_->editor_ = editor;
        return editor;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (g_->d->focusRect == 0) {
            QStyleOptionViewItem plain(option);
            plain.state &= ~QStyle::State_HasFocus;
            QStyledItemDelegate::paint(painter, plain, index);
        } else {
            QStyledItemDelegate::paint(painter, option, index);
        }
        const int r = index.row() + g_->d->hr(), c = index.column() + g_->d->hc();
        if (g_->CellComboCueAt(r, c) != 1) return;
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
    static QRect cueRect(const QRect& cell) {
        const int w = std::min(16, cell.width());
        return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (qobject_cast<QComboBox*>(editor)) return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

  private:
    FlexGrid* g_;
};

// The column header: header cells that merge (equal neighbours in a merging header row) are
// painted as one cell, each section drawing its own part of it.
class FlexHeader : public QHeaderView {
  public:
    FlexHeader(FlexGrid* g) : QHeaderView(Qt::Horizontal, g), g_(g) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        const int hc = g_->d->hc();
        FlexGrid::CellRange m{0, logicalIndex + hc, 0, logicalIndex + hc};
        skipOnFailure([&] { m = g_->MergedRange(0, logicalIndex + hc); });
        const int first = std::max(0, m.col - hc), last = m.colSel - hc;
        if (last <= first || first > logicalIndex)
            return QHeaderView::paintSection(painter, rect, logicalIndex);
        const int x1 = sectionViewportPosition(first);
        const int x2 = sectionViewportPosition(last) + sectionSize(last);
        painter->save();
        painter->setClipRect(rect);
        QHeaderView::paintSection(painter, QRect(x1, rect.top(), x2 - x1, rect.height()), first);
        painter->restore();
    }

  private:
    FlexGrid* g_;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), d(std::make_unique<Impl>()) {
    setHorizontalHeader(new FlexHeader(this));
    if (QScreen* s = screen()) twipsPerPixel_ = twipsPerPixelForDpi(s->logicalDotsPerInchX());
    d->defaultRowPx = QFontMetrics(font()).height() + 4;
    d->rows.resize(2);
    d->cols.resize(2);
    for (auto& r : d->rows)
        r.cells.resize(2);
    model_ = new FlexGridModel(this);
    delegate_ = new FlexGridDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setMouseTracking(true);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setMinimumSectionSize(0);
        h->setHighlightSections(false);
        h->setSectionsClickable(true);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->viewport()->installEventFilter(this);
    }
    horizontalHeader()->setDefaultSectionSize(DefaultColWidthPx);
    verticalHeader()->setDefaultSectionSize(d->defaultRowPx);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int s) { emit CellClick(0, s + d->hc(), 1); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int s) { emit CellClick(s + d->hr(), 0, 1); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int size) {
        if (syncing_ || (extendLastCol_ && s == model_->columnCount() - 1)) return;
        d->C(s + d->hc()).widthPx = size;
        emit AfterUserResize(-1, s + d->hc());
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int size) {
        if (syncing_) return;
        if (rowSizingMode_ == 1) {
            // All rows take the height the user gave one of them.
            QTimer::singleShot(0, this,
                               [this, size] { skipOnFailure([&] { setRowHeight(-1, toTwips(size)); }); });
            return;
        }
        d->R(s + d->hr()).heightPx = size;
        emit AfterUserResize(s + d->hr(), -1);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (syncing_) return;
        const QModelIndexList sel = selectionModel()->selectedIndexes();
        if (sel.isEmpty()) return;
        int r1 = sel.front().row(), r2 = r1, c1 = sel.front().column(), c2 = c1;
        for (const QModelIndex& i : sel) {
            r1 = std::min(r1, i.row()), r2 = std::max(r2, i.row());
            c1 = std::min(c1, i.column()), c2 = std::max(c2, i.column());
        }
        const QModelIndex cur = currentIndex();
        if (!cur.isValid()) return;
        d->rowSel = (cur.row() == r1 ? r2 : r1) + d->hr();
        d->colSel = (cur.column() == c1 ? c2 : c1) + d->hc();
    });
    setBorderStyle(1);
    syncView();
}

FlexGrid::~FlexGrid() = default;

// ---- conversions and checks ----

int FlexGrid::toPx(int twips) const {
    return static_cast<int>(roundHalfEven(double(twips) / twipsPerPixel_));
}
int FlexGrid::toTwips(int px) const {
    return px * twipsPerPixel_;
}
void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= d->nRows()) badIndex();
}
void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= d->nCols()) throw FailureError(381, u"Invalid Col value");
}
int FlexGrid::modelRowOf(int row) const {
    return row - d->hr();
}
int FlexGrid::modelColOf(int col) const {
    return col - d->hc();
}
int FlexGrid::gridRowOfModel(int modelRow) const {
    return modelRow + d->hr();
}
int FlexGrid::gridColOfModel(int modelCol) const {
    return modelCol + d->hc();
}

// A widget that is not shown gets its resize event only when it is shown; the geometry that
// the scroll position depends on is wanted before that.
static void flushPendingResize(QWidget* w) {
    if (!w->testAttribute(Qt::WA_PendingResizeEvent)) return;
    QResizeEvent e(w->size(), QSize());
    QCoreApplication::sendEvent(w, &e);
    w->setAttribute(Qt::WA_PendingResizeEvent, false);
}

void FlexGrid::ensureLayout() const {
    auto* self = const_cast<FlexGrid*>(this);
    flushPendingResize(self);
    self->updateGeometries();
}

// A hidden header still measures the scrolled rows: its viewport must follow its geometry.
void FlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    flushPendingResize(horizontalHeader());
    flushPendingResize(verticalHeader());
}

// ---- view synchronisation ----

void FlexGrid::cellsChanged(int row1, int col1, int row2, int col2) {
    if (d->mergeCellsOn()) d->mergesDirty = true;
    if (row1 == 0 && col1 == 0 && corner_) syncCorner();
    if (!redraw_) {
        d->dataDirty = true;
        return;
    }
    const int hr = d->hr(), hc = d->hc();
    if (row1 < hr && d->fixedRows > 0 && col2 >= hc)
        emit model_->headerDataChanged(Qt::Horizontal, std::max(0, col1 - hc), col2 - hc);
    if (col1 < hc && d->fixedCols > 0 && row2 >= hr)
        emit model_->headerDataChanged(Qt::Vertical, std::max(0, row1 - hr), row2 - hr);
    model_->cellsChanged(row1 - hr, col1 - hc, row2 - hr, col2 - hc);
    if (d->mergesDirty)
        QTimer::singleShot(0, this, [this] {
            if (redraw_ && d->mergesDirty) applyMerges();
        });
}

// Pushes one row's height and hidden flag to the view.
static void applyHeaderSection(QHeaderView* h, int section, int sizePx, bool hidden) {
    if (hidden) {
        if (!h->isSectionHidden(section)) {
            h->resizeSection(section, sizePx);
            h->setSectionHidden(section, true);
        }
        return;
    }
    if (h->isSectionHidden(section)) h->setSectionHidden(section, false);
    if (h->sectionSize(section) != sizePx) h->resizeSection(section, sizePx);
}

// The header row and column: shown unless hidden, sized as their grid row and column.
void FlexGrid::syncHeaders() {
    const bool showTop = d->fixedRows > 0 && !d->R(0).hidden;
    const bool showLeft = d->fixedCols > 0 && !d->C(0).hidden;
    horizontalHeader()->setVisible(showTop);
    verticalHeader()->setVisible(showLeft);
    if (d->fixedRows > 0) horizontalHeader()->setFixedHeight(d->rowPx(0));
    if (d->fixedCols > 0) verticalHeader()->setFixedWidth(d->colPx(0));
    syncCorner();
}

// Where the header row and column meet, the corner shows the text of cell (0, 0).
void FlexGrid::syncCorner() {
    const bool show = d->fixedRows > 0 && d->fixedCols > 0 && !d->R(0).hidden && !d->C(0).hidden;
    if (!show) {
        if (corner_) corner_->hide();
        return;
    }
    if (!corner_) {
        corner_ = new QLabel(this);
        corner_->setObjectName(QStringLiteral("cornerCell"));
        corner_->setAlignment(Qt::AlignCenter);
        corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    corner_->setText(d->cell(0, 0).text);
    corner_->setGeometry(frameWidth(), frameWidth(), d->colPx(0), d->rowPx(0));
    corner_->show();
    corner_->raise();
}

void FlexGrid::pushRow(int row) {
    if (!redraw_) {
        d->viewDirty = true;
        return;
    }
    if (row < d->hr()) return syncHeaders();
    const bool was = syncing_;
    syncing_ = true;
    applyHeaderSection(verticalHeader(), modelRowOf(row), d->rowPx(row), d->R(row).hidden);
    syncing_ = was;
}

void FlexGrid::pushCol(int col) {
    if (!redraw_) {
        d->viewDirty = true;
        return;
    }
    if (col < d->hc()) return syncHeaders();
    const bool was = syncing_;
    syncing_ = true;
    const int section = modelColOf(col);
    applyHeaderSection(horizontalHeader(), section, d->colPx(col), d->C(col).hidden);
    const bool stretched = extendLastCol_ && section == model_->columnCount() - 1;
    const auto mode =
        (userResizing_ & 1) && d->C(col).resizable ? QHeaderView::Interactive : QHeaderView::Fixed;
    if (!stretched && horizontalHeader()->sectionResizeMode(section) != mode)
        horizontalHeader()->setSectionResizeMode(section, mode);
    syncing_ = was;
}

void FlexGrid::resyncAll() {
    if (redraw_)
        syncView();
    else
        d->viewDirty = true;
}

void FlexGrid::syncView() {
    syncing_ = true;
    syncHeaders();
    for (int c = d->hc(); c < d->nCols(); ++c)
        pushCol(c);
    for (int r = d->hr(); r < d->nRows(); ++r)
        pushRow(r);
    syncing_ = false;
    d->viewDirty = false;
    if (d->mergesDirty || d->mergeCellsOn()) applyMerges();
    syncSelectionToView();
}

void FlexGrid::syncSelectionToView() {
    if (!redraw_) {
        d->viewDirty = true;
        return;
    }
    syncing_ = true;
    const int hr = d->hr(), hc = d->hc();
    const int r = d->row - hr, c = d->col - hc;
    QItemSelectionModel* sm = selectionModel();
    if (r >= 0 && c >= 0 && r < model_->rowCount() && c < model_->columnCount()) {
        const QModelIndex cur = model_->index(r, c);
        sm->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
        const int r1 = std::max(0, std::min(d->row, d->rowSel) - hr), r2 = std::max(d->row, d->rowSel) - hr;
        const int c1 = std::max(0, std::min(d->col, d->colSel) - hc), c2 = std::max(d->col, d->colSel) - hc;
        if (r2 >= 0 && c2 >= 0)
            sm->select(QItemSelection(model_->index(r1, c1), model_->index(r2, c2)),
                       QItemSelectionModel::ClearAndSelect);
    } else {
        sm->clearSelection();
    }
    syncing_ = false;
}

void FlexGrid::setRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (!on) {
        setUpdatesEnabled(false);
        return;
    }
    if (d->viewDirty) syncView();
    if (d->dataDirty) {
        model_->allChanged();
        d->dataDirty = false;
    }
    if (d->mergesDirty) applyMerges();
    syncSelectionToView();
    setUpdatesEnabled(true);
    viewport()->update();
}

void FlexGrid::afterShapeChange() {
    if (d->row >= d->nRows()) d->row = std::max(0, d->nRows() - 1);
    if (d->rowSel >= d->nRows()) d->rowSel = std::max(0, d->nRows() - 1);
    if (d->col >= d->nCols()) d->col = std::max(0, d->nCols() - 1);
    if (d->colSel >= d->nCols()) d->colSel = std::max(0, d->nCols() - 1);
    d->mergesDirty = d->mergeCellsOn();
    resyncAll();
}

// ---- shape ----

int FlexGrid::Rows() const {
    return d->nRows();
}
int FlexGrid::Cols() const {
    return d->nCols();
}
int FlexGrid::FixedRows() const {
    return d->fixedRows;
}
int FlexGrid::FixedCols() const {
    return d->fixedCols;
}

void FlexGrid::setRows(int n) {
    if (n < 0) badValue();
    const int old = d->nRows();
    if (n == old) return;
    const int hr = d->hr();
    if (n < d->fixedRows) {
        model_->beginReset();
        d->rows.resize(static_cast<std::size_t>(n));
        d->fixedRows = n;
        model_->endReset();
    } else if (n > old) {
        model_->beginInsRows(old - hr, n - hr - 1);
        d->rows.resize(static_cast<std::size_t>(n));
        for (int r = old; r < n; ++r)
            d->R(r).cells.resize(d->cols.size());
        model_->endInsRows();
    } else {
        model_->beginRemRows(n - hr, old - hr - 1);
        d->rows.resize(static_cast<std::size_t>(n));
        model_->endRemRows();
    }
    afterShapeChange();
}

void FlexGrid::setCols(int n) {
    if (n < 0) badValue();
    const int old = d->nCols();
    if (n == old) return;
    const int hc = d->hc();
    auto resizeAll = [&] {
        d->cols.resize(static_cast<std::size_t>(n));
        for (auto& r : d->rows)
            r.cells.resize(static_cast<std::size_t>(n));
    };
    if (n < d->fixedCols) {
        model_->beginReset();
        resizeAll();
        d->fixedCols = n;
        model_->endReset();
    } else if (n > old) {
        model_->beginInsCols(old - hc, n - hc - 1);
        resizeAll();
        model_->endInsCols();
    } else {
        model_->beginRemCols(n - hc, old - hc - 1);
        resizeAll();
        model_->endRemCols();
    }
    afterShapeChange();
}

void FlexGrid::setFixedRows(int n) {
    if (n < 0 || n > d->nRows()) badValue();
    if (n == d->fixedRows) return;
    model_->beginReset();
    d->fixedRows = n;
    model_->endReset();
    if (d->row < n) d->row = d->rowSel = std::min(n, d->nRows() - 1);
    afterShapeChange();
}

void FlexGrid::setFixedCols(int n) {
    if (n < 0 || n > d->nCols()) badValue();
    if (n == d->fixedCols) return;
    model_->beginReset();
    d->fixedCols = n;
    model_->endReset();
    if (d->col < n) d->col = d->colSel = std::min(n, d->nCols() - 1);
    afterShapeChange();
}

// ---- texts ----

Text FlexGrid::TextMatrix(int row, int col) const {
    checkRow(row);
    checkCol(col);
    if (dataSource_ && col >= d->fixedCols) {
        if (row >= d->fixedRows) return dataSource_->GetData(col - d->fixedCols, row - d->fixedRows);
        if (row == 0) return dataSource_->GetFieldName(col - d->fixedCols);
    }
    return fromQ(d->cell(row, col).text);
}

void FlexGrid::setTextMatrix(int row, int col, const Text& text) {
    checkRow(row);
    checkCol(col);
    if (dataSource_ && col >= d->fixedCols && row >= d->fixedRows) {
        dataSource_->SetData(col - d->fixedCols, row - d->fixedRows, text);
    } else {
        QString& t = d->cell(row, col).text;
        const QString q = toQ(text);
        if (t == q) return;
        t = q;
    }
    cellsChanged(row, col, row, col);
}

template <class F> void FlexGrid::forEachTargetCell(F&& f) {
    int r1 = d->row, r2 = d->row, c1 = d->col, c2 = d->col;
    if (fillStyle_ == 1) {
        r1 = std::min(d->row, d->rowSel), r2 = std::max(d->row, d->rowSel);
        c1 = std::min(d->col, d->colSel), c2 = std::max(d->col, d->colSel);
    }
    checkRow(r1);
    checkRow(r2);
    checkCol(c1);
    checkCol(c2);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            f(r, c);
    cellsChanged(r1, c1, r2, c2);
}

void FlexGrid::setText(const Text& text) {
    const QString q = toQ(text);
    forEachTargetCell([&](int r, int c) {
        if (dataSource_ && c >= d->fixedCols && r >= d->fixedRows)
            dataSource_->SetData(c - d->fixedCols, r - d->fixedRows, text);
        else
            d->cell(r, c).text = q;
    });
}

Text FlexGrid::Clip() const {
    const int r1 = std::min(d->row, d->rowSel), r2 = std::max(d->row, d->rowSel);
    const int c1 = std::min(d->col, d->colSel), c2 = std::max(d->col, d->colSel);
    Text out;
    for (int r = r1; r <= r2; ++r) {
        if (r > r1) out += u'\r';
        for (int c = c1; c <= c2; ++c) {
            if (c > c1) out += u'\t';
            out += TextMatrix(r, c);
        }
    }
    return out;
}

void FlexGrid::setClip(const Text& text) {
    const int r1 = std::min(d->row, d->rowSel), r2 = std::max(d->row, d->rowSel);
    const int c1 = std::min(d->col, d->colSel), c2 = std::max(d->col, d->colSel);
    checkRow(r1);
    checkRow(r2);
    checkCol(c1);
    checkCol(c2);
    std::vector<Text> lines = split(text, u"\r");
    const bool wasRedraw = redraw_;
    if (wasRedraw) setRedraw(false);
    int r = r1;
    for (std::size_t i = 0; i < lines.size() && r <= r2; ++i, ++r) {
        Text line = lines[i];
        if (i > 0 && !line.empty() && line[0] == u'\n') line.erase(0, 1);
        std::vector<Text> cells = split(line, u"\t");
        int c = c1;
        for (std::size_t j = 0; j < cells.size() && c <= c2; ++j, ++c)
            setTextMatrix(r, c, cells[j]);
    }
    if (wasRedraw) setRedraw(true);
}

void FlexGrid::Clear(int where, int what) {
    if (where < 0 || where > 2 || what < 0 || what > 2) badValue();
    int r1 = 0, r2 = d->nRows() - 1, c1 = 0, c2 = d->nCols() - 1;
    if (where == 1) r1 = d->fixedRows, c1 = d->fixedCols;
    if (where == 2) {
        r1 = std::min(d->row, d->rowSel), r2 = std::max(d->row, d->rowSel);
        c1 = std::min(d->col, d->colSel), c2 = std::max(d->col, d->colSel);
    }
    for (int r = r1; r <= r2; ++r) {
        RowData& rd = d->R(r);
        for (int c = c1; c <= c2; ++c) {
            Cell& cell = rd.cells[static_cast<std::size_t>(c)];
            if (what != 1) cell.text.clear();
            if (what == 2) continue;
            cell.style = 0;
            if (rd.extra) {
                rd.extra->tips.erase(c);
                rd.extra->pictures.erase(c);
                rd.extra->checked.erase(c);
                rd.extra->cues.erase(c);
            }
        }
    }
    if (r1 <= r2 && c1 <= c2) cellsChanged(r1, c1, r2, c2);
}

int FlexGrid::FindItem(const Text& text, int startRow, int col, bool caseSensitive, bool fullMatch,
                       bool skipHidden) const {
    if (startRow < 0) startRow = d->fixedRows;
    if (col < 0) col = d->col;
    checkCol(col);
    const std::u16string_view want(text);
    for (int r = startRow; r < d->nRows(); ++r) {
        if (skipHidden && d->R(r).hidden) continue;
        const Text t = TextMatrix(r, col);
        std::u16string_view have(t);
        if (!fullMatch) have = have.substr(0, std::min(have.size(), want.size()));
        if (have.size() != want.size()) continue;
        const bool eq = caseSensitive ? have == want : grid_sort::compareNoCase(have, want) == 0;
        if (eq) return r;
    }
    return -1;
}

Text FlexGrid::dumpTexts() const {
    Text out;
    for (int r = 0; r < d->nRows(); ++r) {
        if (r) out += u'\n';
        for (int c = 0; c < d->nCols(); ++c) {
            if (c) out += u'\t';
            out += TextMatrix(r, c);
        }
    }
    return out;
}

// ---- current cell and selection ----

int FlexGrid::Row() const {
    return d->row;
}
int FlexGrid::Col() const {
    return d->col;
}
int FlexGrid::RowSel() const {
    return d->rowSel;
}
int FlexGrid::ColSel() const {
    return d->colSel;
}

void FlexGrid::setRow(int row) {
    checkRow(row);
    d->row = d->rowSel = row;
    d->colSel = d->col;
    syncSelectionToView();
}
void FlexGrid::setCol(int col) {
    checkCol(col);
    d->col = d->colSel = col;
    d->rowSel = d->row;
    syncSelectionToView();
}
void FlexGrid::setRowSel(int row) {
    checkRow(row);
    d->rowSel = row;
    syncSelectionToView();
}
void FlexGrid::setColSel(int col) {
    checkCol(col);
    d->colSel = col;
    syncSelectionToView();
}
void FlexGrid::Select(int row, int col, int rowSel, int colSel) {
    checkRow(row);
    checkCol(col);
    if (rowSel < 0) rowSel = row;
    if (colSel < 0) colSel = col;
    checkRow(rowSel);
    checkCol(colSel);
    d->row = row, d->col = col, d->rowSel = rowSel, d->colSel = colSel;
    syncSelectionToView();
}

int FlexGrid::SelectionMode() const {
    return selectionMode_;
}
void FlexGrid::setSelectionMode(int mode) {
    if (mode < 0 || mode > 3) badValue();
    selectionMode_ = mode;
    setSelectionBehavior(mode == 1 ? SelectRows : mode == 2 ? SelectColumns : SelectItems);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    d->row = d->rowSel = gridRowOfModel(current.row());
    d->col = d->colSel = gridColOfModel(current.column());
    emit RowColChange();
}

// ---- scrolling ----

int FlexGrid::TopRow() const {
    ensureLayout();
    // The scroll bar counts whole shown rows; at its end the view aligns the last row with the
    // bottom edge, so the pixel offset would name a row above the top one.
    int skip = verticalScrollBar()->value();
    for (int r = d->hr(); r < d->nRows(); ++r) {
        if (d->R(r).hidden) continue;
        if (skip-- <= 0) return std::max(r, d->fixedRows);
    }
    return d->fixedRows;
}

void FlexGrid::setTopRow(int row) {
    checkRow(row);
    ensureLayout();
    // The scroll bar counts the shown data rows above the top one.
    int shown = 0;
    for (int r = d->hr(); r < row; ++r)
        if (!d->R(r).hidden) ++shown;
    verticalScrollBar()->setValue(shown);
}

int FlexGrid::LeftCol() const {
    ensureLayout();
    const int mc = horizontalHeader()->logicalIndexAt(0);
    return mc < 0 ? d->fixedCols : std::max(d->fixedCols, gridColOfModel(mc));
}

void FlexGrid::setLeftCol(int col) {
    checkCol(col);
    ensureLayout();
    const int mc = modelColOf(col);
    if (mc >= 0) horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(mc));
}

bool FlexGrid::RowIsVisible(int row, int mode) const {
    checkRow(row);
    if (d->R(row).hidden) return false;
    const int mr = modelRowOf(row);
    if (mr < 0) return horizontalHeader()->isVisibleTo(const_cast<FlexGrid*>(this)) || !isVisible();
    ensureLayout();
    const int y = verticalHeader()->sectionViewportPosition(mr);
    const int h = verticalHeader()->sectionSize(mr);
    const int vh = viewport()->height();
    if (mode == 1) return y >= 0 && y + h <= vh;
    return y + h > 0 && y < vh;
}

bool FlexGrid::ColIsVisible(int col) const {
    checkCol(col);
    if (d->C(col).hidden) return false;
    const int mc = modelColOf(col);
    if (mc < 0) return true;
    ensureLayout();
    const int x = horizontalHeader()->sectionViewportPosition(mc);
    const int w = horizontalHeader()->sectionSize(mc);
    return x + w > 0 && x < viewport()->width();
}

void FlexGrid::CellEnsureVisible() {
    const int mr = modelRowOf(d->row), mc = modelColOf(d->col);
    if (mr < 0 || mc < 0) return;
    ensureLayout();
    scrollTo(model_->index(mr, mc), EnsureVisible);
}

// ---- hidden rows and columns ----

bool FlexGrid::RowHidden(int row) const {
    checkRow(row);
    return d->R(row).hidden;
}

void FlexGrid::setRowHidden(int row, bool hidden) {
    checkRow(row);
    RowData& rd = d->R(row);
    if (rd.hidden == hidden) return;
    rd.hidden = hidden;
    pushRow(row);
}

bool FlexGrid::ColHidden(int col) const {
    checkCol(col);
    return d->C(col).hidden;
}

void FlexGrid::setColHidden(int col, bool hidden) {
    checkCol(col);
    ColData& cd = d->C(col);
    if (cd.hidden == hidden) return;
    cd.hidden = hidden;
    pushCol(col);
}

// ---- geometry ----

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    return toTwips(d->colPx(col));
}

void FlexGrid::setColWidth(int col, int twips) {
    auto one = [&](int c) { d->C(c).widthPx = twips < 0 ? -1 : toPx(twips); };
    if (col == -1) {
        for (int c = 0; c < d->nCols(); ++c)
            one(c);
    } else {
        checkCol(col);
        one(col);
    }
    if (col == -1) {
        if (redraw_)
            syncView();
        else
            d->viewDirty = true;
        return;
    }
    pushCol(col);
}

int FlexGrid::RowHeight(int row) const {
    if (row == -1) return toTwips(std::max(d->rowHeightMinPx, d->defaultRowPx));
    checkRow(row);
    return toTwips(d->rowPx(row));
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (row == -1) {
        // Every row: a new default, and no row keeps a height of its own.
        if (twips >= 0) d->defaultRowPx = toPx(twips);
        for (auto& r : d->rows)
            r.heightPx = -1;
        syncing_ = true;
        verticalHeader()->setDefaultSectionSize(std::max(d->rowHeightMinPx, d->defaultRowPx));
        syncing_ = false;
    } else {
        checkRow(row);
        d->R(row).heightPx = twips < 0 ? -1 : toPx(twips);
        return pushRow(row);
    }
    resyncAll();
}

int FlexGrid::RowHeightMin() const {
    return toTwips(d->rowHeightMinPx);
}
void FlexGrid::setRowHeightMin(int twips) {
    d->rowHeightMinPx = std::max(0, toPx(twips));
    resyncAll();
}

int FlexGrid::Width() const {
    return toTwips(width());
}
void FlexGrid::setWidth(int twips) {
    resize(std::max(0, toPx(twips)), height());
}
int FlexGrid::Height() const {
    return toTwips(height());
}
void FlexGrid::setHeight(int twips) {
    resize(width(), std::max(0, toPx(twips)));
}
int FlexGrid::Left() const {
    return toTwips(x());
}
void FlexGrid::setLeft(int twips) {
    move(toPx(twips), y());
}
int FlexGrid::Top() const {
    return toTwips(y());
}
void FlexGrid::setTop(int twips) {
    move(x(), toPx(twips));
}

// The current cell's rectangle in pixels within the grid widget.
// The current cell's rectangle in pixels within the grid widget.
QRect FlexGrid::currentCellRectPx() const {
    ensureLayout();
    const int mr = modelRowOf(d->row), mc = modelColOf(d->col);
    const QWidget* vp = viewport();
    const int x = mc < 0 ? frameWidth() : horizontalHeader()->sectionViewportPosition(mc) + vp->x();
    const int y = mr < 0 ? frameWidth() : verticalHeader()->sectionViewportPosition(mr) + vp->y();
    return {x, y, d->colPx(d->col), d->rowPx(d->row)};
}

int FlexGrid::CellLeft() const {
    return toTwips(currentCellRectPx().x());
}
int FlexGrid::CellTop() const {
    return toTwips(currentCellRectPx().y());
}
int FlexGrid::CellWidth() const {
    return ColWidth(d->col);
}
int FlexGrid::CellHeight() const {
    return RowHeight(d->row);
}

int FlexGrid::TextWidth(const Text& text) const {
    QFontMetrics fm(font());
    int w = 0;
    for (const QString& line : toQ(text).split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return toTwips(w);
}

int FlexGrid::TextHeight(const Text& text) const {
    QFontMetrics fm(font());
    const int lines = static_cast<int>(toQ(text).count(QLatin1Char('\n'))) + 1;
    return toTwips(fm.height() * lines);
}

void FlexGrid::AutoSize(int first, int last, int mode, int scope, bool equal, int extraSpace,
                        bool excludeHidden) {
    if (last < 0) last = first;
    if (first > last) std::swap(first, last);
    const int extraPx = toPx(extraSpace);
    std::vector<std::optional<QFontMetrics>> metrics(d->styles.size());
    auto fm = [&](const Cell& cell) -> const QFontMetrics& {
        auto& m = metrics[cell.style];
        if (!m) {
            const CellStyle& st = d->styles[cell.style];
            QFont font = this->font();
            if (!st.fontName.isEmpty()) font.setFamily(st.fontName);
            if (st.fontSize > 0) font.setPointSizeF(st.fontSize);
            if (st.bold >= 0) font.setBold(st.bold != 0);
            if (st.italic >= 0) font.setItalic(st.italic != 0);
            m.emplace(font);
        }
        return *m;
    };
    auto inScope = [&](int r, int c) {
        const bool fixed = r < d->fixedRows || c < d->fixedCols;
        return scope == 0 || (scope == 1 && fixed) || (scope == 2 && !fixed);
    };
    const bool wasRedraw = redraw_;
    if (wasRedraw) setRedraw(false);
    int largest = 0;
    std::vector<int> sizes;
    if (mode == 0) {
        checkCol(first);
        checkCol(last);
        for (int c = first; c <= last; ++c) {
            int w = 0;
            for (int r = 0; r < d->nRows(); ++r) {
                const RowData& rd = d->R(r);
                if ((excludeHidden && rd.hidden) || !inScope(r, c)) continue;
                const Cell& cell = rd.cells[static_cast<std::size_t>(c)];
                const QString t = dataSource_ ? toQ(TextMatrix(r, c)) : cell.text;
                if (t.isEmpty()) continue;
                int tw = 0;
                for (const QString& line : t.split(QLatin1Char('\n')))
                    tw = std::max(tw, fm(cell).horizontalAdvance(line));
                w = std::max(w, tw + 8);
            }
            sizes.push_back(w + extraPx);
            largest = std::max(largest, w + extraPx);
        }
        for (int c = first; c <= last; ++c)
            d->C(c).widthPx = equal ? largest : sizes[static_cast<std::size_t>(c - first)];
    } else {
        checkRow(first);
        checkRow(last);
        for (int r = first; r <= last; ++r) {
            const RowData& rd = d->R(r);
            int h = d->defaultRowPx;
            for (int c = 0; c < d->nCols(); ++c) {
                if ((excludeHidden && d->C(c).hidden) || !inScope(r, c)) continue;
                const Cell& cell = rd.cells[static_cast<std::size_t>(c)];
                if (cell.text.isEmpty()) continue;
                const int lines = static_cast<int>(cell.text.count(QLatin1Char('\n'))) + 1;
                h = std::max(h, fm(cell).height() * lines + 4);
            }
            sizes.push_back(h + extraPx);
            largest = std::max(largest, h + extraPx);
        }
        for (int r = first; r <= last; ++r)
            d->R(r).heightPx = equal ? largest : sizes[static_cast<std::size_t>(r - first)];
    }
    d->viewDirty = true;
    if (wasRedraw) setRedraw(true);
}

// ---- sorting and moving rows ----

int FlexGrid::ColSort(int col) const {
    checkCol(col);
    return d->C(col).sort;
}
void FlexGrid::setColSort(int col, int code) {
    checkCol(col);
    if (code < 0 || code > 15) badValue();
    d->C(col).sort = code;
}
int FlexGrid::ColSortArrow(int col) const {
    checkCol(col);
    return d->C(col).sortArrow;
}
void FlexGrid::setColSortArrow(int col, int state) {
    checkCol(col);
    if (state < 0 || state > 2) badValue();
    d->C(col).sortArrow = state;
    if (d->fixedRows > 0 && col >= d->hc() && redraw_) {
        horizontalHeader()->setSortIndicatorShown(false);
        emit model_->headerDataChanged(Qt::Horizontal, modelColOf(col), modelColOf(col));
    }
}

// <0, 0, >0 for two texts under one sort code; 0 for codes that do not order.
static int compareByCode(int code, const QString& a, const QString& b) {
    using namespace grid_sort;
    switch (code) {
    case flex_sort::GenericAscending:
    case flex_sort::GenericDescending:
        return compareGeneric(view16(a), view16(b));
    case flex_sort::NumericAscending:
    case flex_sort::NumericDescending:
    case 11:
    case 12:
        return compareNumbers(leadingNumber(view16(a)), leadingNumber(view16(b)));
    case flex_sort::NoCaseAscending:
    case flex_sort::NoCaseDescending:
        return compareNoCase(view16(a), view16(b));
    case flex_sort::TextAscending:
    case flex_sort::TextDescending:
    case 13:
    case 14:
        return compareText(view16(a), view16(b));
    default:
        return 0;
    }
}
static bool descendingCode(int code) {
    return code == 2 || code == 4 || code == 6 || code == 8 || code == 12 || code == 14;
}

void FlexGrid::setSort(int code) {
    if (code < 0 || code > 15) badValue();
    if (code == flex_sort::None || code == 15 || dataSource_) return;
    int r1 = std::min(d->row, d->rowSel), r2 = std::max(d->row, d->rowSel);
    if (r1 == r2) r1 = d->fixedRows, r2 = d->nRows() - 1;
    r1 = std::max(r1, d->fixedRows);
    if (r2 - r1 < 1) return;
    const int c1 = std::min(d->col, d->colSel), c2 = std::max(d->col, d->colSel);
    checkCol(c1);
    checkCol(c2);
    std::vector<int> order(static_cast<std::size_t>(r2 - r1 + 1));
    std::iota(order.begin(), order.end(), r1);
    auto cellText = [&](int r, int c) -> const QString& { return d->cell(r, c).text; };
    auto less = [&](int a, int b) {
        if (code == flex_sort::Custom) return customCompare_ ? customCompare_(a, b) < 0 : false;
        for (int c = c1; c <= c2; ++c) {
            const int k = code == flex_sort::UseColSort ? d->C(c).sort : code;
            int cmp = compareByCode(k, cellText(a, c), cellText(b, c));
            if (descendingCode(k)) cmp = -cmp;
            if (cmp) return cmp < 0;
        }
        return false;
    };
    std::stable_sort(order.begin(), order.end(), less);
    model_->beginLayout();
    std::vector<RowData> sorted;
    sorted.reserve(order.size());
    for (int r : order)
        sorted.push_back(std::move(d->R(r)));
    std::move(sorted.begin(), sorted.end(), d->rows.begin() + r1);
    model_->endLayout();
    d->mergesDirty = d->mergeCellsOn();
    if (redraw_)
        syncView();
    else
        d->viewDirty = true, d->dataDirty = true;
}

void FlexGrid::setRowPosition(int row, int position) {
    checkRow(row);
    checkRow(position);
    if (row == position) return;
    model_->beginLayout();
    auto first = d->rows.begin();
    if (row < position)
        std::rotate(first + row, first + row + 1, first + position + 1);
    else
        std::rotate(first + position, first + row, first + row + 1);
    model_->endLayout();
    d->mergesDirty = d->mergeCellsOn();
    if (redraw_)
        syncView();
    else
        d->viewDirty = true, d->dataDirty = true;
}

// ---- frame and scroll bars ----

void FlexGrid::setScrollBars(int value) {
    if (value < 0 || value > 3) badValue();
    scrollBars_ = value;
    setHorizontalScrollBarPolicy((value & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((value & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int FlexGrid::borderPixels() const {
    switch (borderStyle_) {
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

void FlexGrid::setBorderStyle(int value) {
    if (value < 0 || value > 4) badValue();
    borderStyle_ = value;
    switch (value) {
    case 0:
        setFrameStyle(QFrame::NoFrame);
        break;
    case 1:
    case 2:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    case 3:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    default:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    }
    setLineWidth(std::max(1, borderPixels()));
}

int FlexGrid::FixedAlignment(int col) const {
    checkCol(col);
    return d->C(col).fixedAlign;
}
void FlexGrid::setFixedAlignment(int col, int code) {
    checkCol(col);
    if (code < -1 || code > 9) badValue();
    d->C(col).fixedAlign = code;
    cellsChanged(0, col, d->nRows() - 1, col);
}

bool FlexGrid::ColResizable(int col) const {
    checkCol(col);
    return d->C(col).resizable;
}
void FlexGrid::setColResizable(int col, bool on) {
    checkCol(col);
    d->C(col).resizable = on;
    pushCol(col);
}

int FlexGrid::ColWidthMin() const {
    return toTwips(d->colMinPx);
}
void FlexGrid::setColWidthMin(int twips) {
    d->colMinPx = std::max(0, toPx(twips));
    resyncAll();
}
int FlexGrid::ColWidthMax() const {
    return toTwips(d->colMaxPx);
}
void FlexGrid::setColWidthMax(int twips) {
    d->colMaxPx = std::max(0, toPx(twips));
    resyncAll();
}

void FlexGrid::setFontFixed(const QFont& f) {
    d->fontFixed = f;
    cellsChanged(0, 0, d->nRows() - 1, d->nCols() - 1);
}
void FlexGrid::setFocusRect(int kind) {
    if (kind < 0 || kind > 2) badValue();
    d->focusRect = kind;
    viewport()->update();
}
int FlexGrid::FocusRect() const {
    return d->focusRect;
}
void FlexGrid::setShowInfoTips(bool on) {
    d->showInfoTips = on;
}
bool FlexGrid::ShowInfoTips() const {
    return d->showInfoTips;
}

int FlexGrid::BottomRow() const {
    int last = TopRow();
    for (int r = last; r < d->nRows(); ++r) {
        if (d->R(r).hidden) continue;
        if (!RowIsVisible(r, 0)) break;
        last = r;
    }
    return last;
}

void FlexGrid::setRowSizingMode(int mode) {
    if (mode < 0 || mode > 1) badValue();
    rowSizingMode_ = mode;
}

void FlexGrid::setExtendLastCol(bool on) {
    extendLastCol_ = on;
    syncing_ = true;
    horizontalHeader()->setStretchLastSection(on);
    syncing_ = false;
    if (!on) syncView();
}

void FlexGrid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() != QEvent::FontChange) return;
    // Rows without a height of their own follow the font.
    d->defaultRowPx = QFontMetrics(font()).height() + 4;
    for (auto& f : d->fontCache)
        f.reset();
    syncing_ = true;
    verticalHeader()->setDefaultSectionSize(d->defaultRowPx);
    syncing_ = false;
    resyncAll();
}

void FlexGrid::setAllowUserResizing(int mode) {
    if (mode < 0 || mode > 3) badValue();
    userResizing_ = mode;
    verticalHeader()->setSectionResizeMode((mode & 2) ? QHeaderView::Interactive : QHeaderView::Fixed);
    for (int c = d->hc(); c < d->nCols(); ++c)
        pushCol(c);
}

// ---- cell properties ----

void FlexGrid::setFillStyle(int value) {
    if (value < 0 || value > 1) badValue();
    fillStyle_ = value;
}

#define KV_CURRENT_STYLE d->styles[d->cell(d->row, d->col).style]

Text FlexGrid::CellFontName() const {
    checkRow(d->row);
    checkCol(d->col);
    const QString n = KV_CURRENT_STYLE.fontName;
    return fromQ(n.isEmpty() ? font().family() : n);
}
void FlexGrid::setCellFontName(const Text& name) {
    const QString q = toQ(name);
    forEachTargetCell([&](int r, int c) { d->restyle(r, c, [&](CellStyle& s) { s.fontName = q; }); });
}
double FlexGrid::CellFontSize() const {
    checkRow(d->row);
    checkCol(d->col);
    const double s = KV_CURRENT_STYLE.fontSize;
    return s > 0 ? s : font().pointSizeF();
}
void FlexGrid::setCellFontSize(double points) {
    if (!(points > 0) || points > 2048) badValue();
    forEachTargetCell([&](int r, int c) { d->restyle(r, c, [&](CellStyle& s) { s.fontSize = points; }); });
}
bool FlexGrid::CellFontBold() const {
    return CellFontBoldAt(d->row, d->col);
}
void FlexGrid::setCellFontBold(bool bold) {
    forEachTargetCell([&](int r, int c) { d->restyle(r, c, [&](CellStyle& s) { s.bold = bold ? 1 : 0; }); });
}
bool FlexGrid::CellFontItalic() const {
    checkRow(d->row);
    checkCol(d->col);
    const int i = KV_CURRENT_STYLE.italic;
    return i >= 0 ? i != 0 : font().italic();
}
void FlexGrid::setCellFontItalic(bool italic) {
    forEachTargetCell(
        [&](int r, int c) { d->restyle(r, c, [&](CellStyle& s) { s.italic = italic ? 1 : 0; }); });
}
QColor FlexGrid::CellForeColor() const {
    return CellForeColorAt(d->row, d->col);
}
void FlexGrid::setCellForeColor(const QColor& color) {
    forEachTargetCell([&](int r, int c) { d->restyle(r, c, [&](CellStyle& s) { s.fore = color; }); });
}
QColor FlexGrid::CellBackColor() const {
    return CellBackColorAt(d->row, d->col);
}
void FlexGrid::setCellBackColor(const QColor& color) {
    forEachTargetCell([&](int r, int c) { d->restyle(r, c, [&](CellStyle& s) { s.back = color; }); });
}
int FlexGrid::CellAlignment() const {
    checkRow(d->row);
    checkCol(d->col);
    const int a = KV_CURRENT_STYLE.align;
    return a >= 0 ? a : d->C(d->col).align;
}
void FlexGrid::setCellAlignment(int code) {
    if (code < 0 || code > 9) badValue();
    forEachTargetCell([&](int r, int c) { d->restyle(r, c, [&](CellStyle& s) { s.align = code; }); });
}
#undef KV_CURRENT_STYLE

Text FlexGrid::CellToolTipText() const {
    return CellToolTipTextAt(d->row, d->col);
}
void FlexGrid::setCellToolTipText(const Text& text) {
    const QString q = toQ(text);
    forEachTargetCell([&](int r, int c) {
        auto& tips = d->R(r).ex().tips;
        if (q.isEmpty())
            tips.erase(c);
        else
            tips[c] = q;
    });
}
QPixmap FlexGrid::CellPicture() const {
    checkRow(d->row);
    checkCol(d->col);
    const RowData& rd = d->R(d->row);
    if (!rd.extra) return {};
    auto it = rd.extra->pictures.find(d->col);
    return it == rd.extra->pictures.end() ? QPixmap() : it->second;
}
void FlexGrid::setCellPicture(const QPixmap& picture) {
    forEachTargetCell([&](int r, int c) {
        auto& pics = d->R(r).ex().pictures;
        if (picture.isNull())
            pics.erase(c);
        else
            pics[c] = picture;
    });
}
int FlexGrid::CellChecked() const {
    return CellCheckedAt(d->row, d->col);
}
void FlexGrid::setCellChecked(int state) {
    if (state < 0 || state > 2) badValue();
    forEachTargetCell([&](int r, int c) { d->R(r).ex().checked[c] = state; });
}
int FlexGrid::CellComboCue() const {
    return CellComboCueAt(d->row, d->col);
}
void FlexGrid::setCellComboCue(int cue) {
    forEachTargetCell([&](int r, int c) { d->R(r).ex().cues[c] = cue; });
}

void FlexGrid::setCellForeColorAt(int row, int col, const QColor& color) {
    checkRow(row);
    checkCol(col);
    d->restyle(row, col, [&](CellStyle& s) { s.fore = color; });
    cellsChanged(row, col, row, col);
}
void FlexGrid::setCellBackColorAt(int row, int col, const QColor& color) {
    checkRow(row);
    checkCol(col);
    d->restyle(row, col, [&](CellStyle& s) { s.back = color; });
    cellsChanged(row, col, row, col);
}
void FlexGrid::setCellFontBoldAt(int row, int col, bool bold) {
    checkRow(row);
    checkCol(col);
    d->restyle(row, col, [&](CellStyle& s) { s.bold = bold ? 1 : 0; });
    cellsChanged(row, col, row, col);
}
void FlexGrid::setCellCheckedAt(int row, int col, int state) {
    checkRow(row);
    checkCol(col);
    if (state < 0 || state > 2) badValue();
    d->R(row).ex().checked[col] = state;
    cellsChanged(row, col, row, col);
}
int FlexGrid::CellCheckedAt(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const RowData& rd = d->R(row);
    if (!rd.extra) return 0;
    auto it = rd.extra->checked.find(col);
    return it == rd.extra->checked.end() ? 0 : it->second;
}
void FlexGrid::setCellComboCueAt(int row, int col, int cue) {
    checkRow(row);
    checkCol(col);
    d->R(row).ex().cues[col] = cue;
    cellsChanged(row, col, row, col);
}
int FlexGrid::CellComboCueAt(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const RowData& rd = d->R(row);
    if (!rd.extra) return 0;
    auto it = rd.extra->cues.find(col);
    return it == rd.extra->cues.end() ? 0 : it->second;
}
void FlexGrid::setCellToolTipTextAt(int row, int col, const Text& text) {
    checkRow(row);
    checkCol(col);
    auto& tips = d->R(row).ex().tips;
    if (text.empty())
        tips.erase(col);
    else
        tips[col] = toQ(text);
}
Text FlexGrid::CellToolTipTextAt(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const RowData& rd = d->R(row);
    if (!rd.extra) return {};
    auto it = rd.extra->tips.find(col);
    return it == rd.extra->tips.end() ? Text() : fromQ(it->second);
}
QColor FlexGrid::CellBackColorAt(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const QVariant v = model_->cellData(row, col, Qt::BackgroundRole);
    if (v.isValid()) return v.value<QColor>();
    const bool fixed = row < d->fixedRows || col < d->fixedCols;
    return palette().color(fixed ? QPalette::Button : QPalette::Base);
}
QColor FlexGrid::CellForeColorAt(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const QVariant v = model_->cellData(row, col, Qt::ForegroundRole);
    if (v.isValid()) return v.value<QColor>();
    const bool fixed = row < d->fixedRows || col < d->fixedCols;
    return palette().color(fixed ? QPalette::ButtonText : QPalette::Text);
}
bool FlexGrid::CellFontBoldAt(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const int b = d->styles[d->cell(row, col).style].bold;
    return b >= 0 ? b != 0 : font().bold();
}

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return d->C(col).align;
}
void FlexGrid::setColAlignment(int col, int code) {
    checkCol(col);
    if (code < 0 || code > 9) badValue();
    d->C(col).align = code;
    cellsChanged(0, col, d->nRows() - 1, col);
}

void FlexGrid::setBackColor(const QColor& c) {
    d->backColor = c;
    cellsChanged(0, 0, d->nRows() - 1, d->nCols() - 1);
}
void FlexGrid::setForeColor(const QColor& c) {
    d->foreColor = c;
    cellsChanged(0, 0, d->nRows() - 1, d->nCols() - 1);
}
void FlexGrid::setBackColorFixed(const QColor& c) {
    d->backColorFixed = c;
    cellsChanged(0, 0, d->nRows() - 1, d->nCols() - 1);
}
void FlexGrid::setForeColorFixed(const QColor& c) {
    d->foreColorFixed = c;
    cellsChanged(0, 0, d->nRows() - 1, d->nCols() - 1);
}
QColor FlexGrid::fromBgr(unsigned long bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// ---- merged cells ----

void FlexGrid::setMergeCells(int mode) {
    if (mode < 0 || mode > 4) badValue();
    mergeCells_ = mode;
    d->mergeOn = mode != 0;
    d->mergesDirty = true;
    if (redraw_) applyMerges();
}
bool FlexGrid::MergeRow(int row) const {
    checkRow(row);
    return d->R(row).merge;
}
void FlexGrid::setMergeRow(int row, bool on) {
    checkRow(row);
    d->R(row).merge = on;
    d->mergesDirty = true;
    if (redraw_) applyMerges();
}
bool FlexGrid::MergeCol(int col) const {
    checkCol(col);
    return d->C(col).merge;
}
void FlexGrid::setMergeCol(int col, bool on) {
    checkCol(col);
    d->C(col).merge = on;
    d->mergesDirty = true;
    if (redraw_) applyMerges();
}

// Equal, non-empty neighbours merge: first along a merging row, then down a merging column
// among the cells that no row merge took. Fixed and data cells never merge with each other.
FlexGrid::CellRange FlexGrid::MergedRange(int row, int col) const {
    checkRow(row);
    checkCol(col);
    CellRange one{row, col, row, col};
    if (!d->mergeOn) return one;
    auto text = [&](int r, int c) -> const QString& { return d->cell(r, c).text; };
    const QString& t = text(row, col);
    if (t.isEmpty()) return one;
    const bool fixedRow = row < d->fixedRows, fixedCol = col < d->fixedCols;
    auto sameRowRegion = [&](int r) { return (r < d->fixedRows) == fixedRow; };
    auto sameColRegion = [&](int c) { return (c < d->fixedCols) == fixedCol; };
    auto horizontalRun = [&](int r, int c, int& c1, int& c2) {
        c1 = c2 = c;
        if (!d->R(r).merge) return;
        const QString& s = text(r, c);
        while (c1 > 0 && sameColRegion(c1 - 1) && text(r, c1 - 1) == s)
            --c1;
        while (c2 + 1 < d->nCols() && sameColRegion(c2 + 1) && text(r, c2 + 1) == s)
            ++c2;
    };
    int c1 = col, c2 = col;
    horizontalRun(row, col, c1, c2);
    if (c1 != c2) return {row, c1, row, c2};
    if (!d->C(col).merge) return one;
    auto free = [&](int r) {
        int a = col, b = col;
        horizontalRun(r, col, a, b);
        return a == b;
    };
    int r1 = row, r2 = row;
    while (r1 > 0 && sameRowRegion(r1 - 1) && text(r1 - 1, col) == t && free(r1 - 1))
        --r1;
    while (r2 + 1 < d->nRows() && sameRowRegion(r2 + 1) && text(r2 + 1, col) == t && free(r2 + 1))
        ++r2;
    return {r1, col, r2, col};
}

void FlexGrid::applyMerges() {
    d->mergesDirty = false;
    clearSpans();
    if (!d->mergeOn) return;
    const int hr = d->hr(), hc = d->hc();
    // Row merges of the data rows.
    for (int r = hr; r < d->nRows(); ++r) {
        if (!d->R(r).merge) continue;
        for (int c = hc; c < d->nCols();) {
            const CellRange m = MergedRange(r, c);
            if (m.colSel > m.col) setSpan(r - hr, m.col - hc, 1, m.colSel - m.col + 1);
            c = m.colSel + 1;
        }
    }
    // Column merges.
    for (int c = hc; c < d->nCols(); ++c) {
        if (!d->C(c).merge) continue;
        for (int r = hr; r < d->nRows();) {
            const CellRange m = MergedRange(r, c);
            if (m.rowSel > m.row && m.col == m.colSel && m.row >= hr)
                setSpan(m.row - hr, c - hc, m.rowSel - m.row + 1, 1);
            r = std::max(r, m.rowSel) + 1;
        }
    }
}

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
    QTableView::closeEditor(editor, hint);
    if (!ours || d->editRow < 0) return;
    const int r = d->editRow, c = d->editCol;
    d->editRow = d->editCol = -1;
    bool changed = false;
    skipOnFailure([&] { changed = d->editCommitted && toQ(TextMatrix(r, c)) != d->editStartText; });
    emit AfterEdit(r, c, changed);
}

// ---- mouse ----

static int vbButton(Qt::MouseButtons b) {
    return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) |
           ((b & Qt::MiddleButton) ? 4 : 0);
}
static int vbShift(Qt::KeyboardModifiers m) {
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
    emit MouseDown(vbButton(e->button()), vbShift(e->modifiers()), toTwips(g.x()), toTwips(g.y()));
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    cellAtPoint(e->position().toPoint(), mouseRow_, mouseCol_);
    QTableView::mouseMoveEvent(e);
    const QPoint g = viewport()->mapTo(this, e->position().toPoint());
    emit MouseMove(vbButton(e->buttons()), vbShift(e->modifiers()), toTwips(g.x()), toTwips(g.y()));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    cellAtPoint(e->position().toPoint(), mouseRow_, mouseCol_);
    QTableView::mouseReleaseEvent(e);
    const QPoint g = viewport()->mapTo(this, e->position().toPoint());
    const int button = vbButton(e->button());
    emit MouseUp(button, vbShift(e->modifiers()), toTwips(g.x()), toTwips(g.y()));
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
    if (mouseRow_ >= 0 && mouseCol_ >= 0) emit CellDblClick(mouseRow_, mouseCol_, vbButton(e->button()));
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
        emit MouseMove(vbButton(me->buttons()), vbShift(me->modifiers()), toTwips(g.x()), toTwips(g.y()));
    }
    return QTableView::eventFilter(watched, event);
}

// ---- data source ----

void FlexGrid::setFlexDataSource(FlexDataSource* source) {
    model_->beginReset();
    dataSource_ = source;
    if (source) {
        const int fields = std::max(0, source->GetFieldCount());
        const int records = std::max(0, source->GetRecordCount());
        const std::size_t nc = static_cast<std::size_t>(d->fixedCols + fields);
        d->cols.resize(nc);
        d->rows.resize(static_cast<std::size_t>(d->fixedRows + records));
        for (auto& r : d->rows)
            r.cells.resize(nc);
    }
    model_->endReset();
    afterShapeChange();
}

} // namespace kv::widgets

#include "flex_grid.moc"
