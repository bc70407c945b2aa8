/*
 * Builds and runs the window that shows each code value in a grid cell. The constructor lays out
 * the top row of controls in twips and wires the signals. load then fills the font and size lists,
 * applies the stored settings and fills the grid. The grid reads its cells from a CellSource whose
 * only state is the number of characters a row: refill changes that count and reattaches the
 * source, and Form_Resize works out how many columns fit and calls refill when that changes. Font,
 * size and the held size buttons change the cell size and then rerun Form_Resize. Settings are
 * read through the UvSettings table and written back by storeSettings.
 */
#include "viewers/ui/all_unicode_window.h"

#include "base/failure.h"
#include "base/whole_number.h"
#include "core/app_info.h"
#include "core/unicode_helpers.h"
#include "core/unreadable_files.h"
#include "platform/cursor.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "viewers/all_unicode.h"
#include "viewers/ui/font_sample_delegate.h"
#include "viewers/ui/viewer_controls.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/grid_helpers.h"
#include "winkit/screen_metrics.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv::viewers {

using platform::fromQ;
using platform::toQ;

namespace {

// Smallest width and height, in pixels, that Form_Resize lets the window take; a smaller size is
// raised to it.
constexpr int MinSidePx = 225;
// Columns laid out at load: the hidden first one and 60 characters a row.
constexpr int DesignedColumns = 61;
// Bounds, in twips, put on the current minimum cell width before each step of the size buttons.
constexpr int SmallestCellTwips = 450, LargestCellTwips = 3000;

// The viewer's settings, in the order they are loaded and stored. A number's value must be a whole
// number from 0 to `highest` when it is there, and loads as 0 when it is not; a text (`highest` 0)
// is applied only when it is there. `current` gives nothing when there is nothing to store.
struct UvSettingRow {
    TextView key;
    long highest;
    void (*apply)(allUnicode& w, long number, const std::optional<Text>& text);
    std::optional<Text> (*current)(const allUnicode& w);
};

// Gives nothing when the list has no current item, so storeSettings writes nothing for that key.
std::optional<Text> currentText(const QListWidget* list) {
    if (!list->currentItem()) return std::nullopt;
    return fromQ(list->currentItem()->text());
}

// A missing number loads as 0. A missing ColWidth or RowHeight sets a minimum of 0, and a missing
// FontSize selects row -1, which leaves no size chosen. FontSize stores the chosen item's text and
// on load selects row n - 1, so a stored 16 selects row 15, the default that load picks. Cell
// sizes are stored from column 1 and row 1 as they are, and loaded back as minimums.
const UvSettingRow UvSettings[] = {
    {u"ColWidth", 1L << 30,
     [](allUnicode& w, long n, const std::optional<Text>&) { w.flx1->setColWidthMin(int(n)); },
     [](const allUnicode& w) { return std::optional<Text>(numberText(w.flx1->ColWidth(1))); }},
    {u"RowHeight", 1L << 30,
     [](allUnicode& w, long n, const std::optional<Text>&) { w.flx1->setRowHeightMin(int(n)); },
     [](const allUnicode& w) { return std::optional<Text>(numberText(w.flx1->RowHeight(1))); }},
    {u"FontSize", 72,
     [](allUnicode& w, long n, const std::optional<Text>&) { w.lSize->setCurrentRow(int(n) - 1); },
     [](const allUnicode& w) { return currentText(w.lSize); }},
    {u"FontName", 0,
     [](allUnicode& w, long, const std::optional<Text>& name) {
         // A missing name, or one no longer in the list, leaves the font chosen at load.
         if (!name) return;
         const int found = ListFindExact(w.lFont, *name);
         if (found >= 0) w.lFont->setCurrentRow(found);
     },
     [](const allUnicode& w) { return currentText(w.lFont); }},
};

// Rows as tall as a list one row tall: the chosen entry shows whole and no other entry shows cut in
// half beneath it, as a list of whole rows shows.
class OneRowTallList : public QStyledItemDelegate {
  public:
    explicit OneRowTallList(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The viewport's height, so each entry fills the whole visible list.
        size.setHeight(std::max(size.height(), list_->maximumViewportSize().height()));
        return size;
    }

  private:
    QListWidget* list_;
};

} // namespace

// The grid's data cells, computed from their places.
class allUnicode::CellSource : public widgets::FlexDataSource {
  public:
    // 60 until refill sets it, and at least 1 after refill.
    int perRow = 60;
    int GetFieldCount() override { return perRow; }
    // The grid's rows less the hidden first one, which GetData adds back.
    int GetRecordCount() override { return uvRowCount(perRow) - 1; }
    Text GetFieldName(int) override { return {}; }
    // Field and record count from 0 here, while grid rows and columns count from 1 past the hidden
    // first ones, hence the + 1.
    Text GetData(int field, int record) override { return uvCellText(record + 1, field + 1, perRow); }
    // The cells are computed, so edits are dropped.
    void SetData(int, int, const Text&) override {}
};

allUnicode::allUnicode() : source_(std::make_unique<CellSource>()) {
    setWindowTitle(QStringLiteral("All Unicode Characters Viewer"));
    setFont(namedFont("Arial", 9));
    setWindowState(Qt::WindowMaximized);
    resize(twips(20085), twips(8910));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    central->setMouseTracking(true);
    // The filter is installed before Timer1 exists, which is why eventFilter checks Timer1.
    central->installEventFilter(this);

    int left = 120;
    // Places controls left to right in twips, 120 apart and 120 from the top.
    auto place = [&](QWidget* w, int width, int top = 120, int height = 375) {
        placeTwips(w, left, top, width, height);
        left += width + 120;
    };
    // A caption wider in the font here than as designed widens its label and moves the rest along.
    auto placeLabel = [&](QLabel* label, int width) {
        // The hint is in pixels and is taken as 15 twips a pixel. A 100-pixel caption takes 1500
        // twips where 1300 were designed, so every later control moves 200 twips right.
        place(label, std::max(width, label->sizeHint().width() * 15));
    };
    cmdCopy = new QPushButton(QStringLiteral("Copy Characters"), central);
    cmdCopy->setAutoDefault(true); // Enter presses it, as Space does
    place(cmdCopy, 1500);
    chkCopyAll = new QCheckBox(QStringLiteral("All"), central);
    place(chkCopyAll, 600);
    const char* captions[] = {"Search by Value", "Search by Character", "Constituents", "Size", "W", "H"};
    for (std::size_t i = 0; i < labSrchByVal.size(); ++i)
        labSrchByVal[i] = new QLabel(QString::fromLatin1(captions[i]), central);
    placeLabel(labSrchByVal[0], 1300);
    tUnival = new QLineEdit(central);
    tUnival->setAlignment(Qt::AlignCenter);
    place(tUnival, 900);
    tUnival->installEventFilter(this);
    placeLabel(labSrchByVal[1], 1600);
    rtbUniChar = new QTextEdit(central);
    rtbUniChar->setFont(namedFont("Arial", 9.75));
    rtbUniChar->setAcceptRichText(false);
    // A search box for a character: Tab goes on to the next control rather than being searched for.
    rtbUniChar->setTabChangesFocus(true);
    place(rtbUniChar, 1200);
    rtbUniChar->installEventFilter(this);
    placeLabel(labSrchByVal[2], 1000);
    rtbUniCharHas = new QTextEdit(central);
    rtbUniCharHas->setFont(namedFont("Arial", 9.75));
    rtbUniCharHas->setReadOnly(true);
    place(rtbUniCharHas, 1200);
    lFont = new QListWidget(central);
    lFont->setSortingEnabled(true);
    place(lFont, 3000);
    placeLabel(labSrchByVal[3], 400);
    lSize = new QListWidget(central);
    place(lSize, 700);
    for (QListWidget* list : {lFont, lSize}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setItemDelegate(new OneRowTallList(list));
    }
    // The W and H labels stack in one 200-twip column, and the minus and plus buttons follow 240
    // twips on.
    const int wLeft = left;
    labSrchByVal[4]->setGeometry(twips(wLeft), twips(60), twips(200), twips(200));
    labSrchByVal[5]->setGeometry(twips(wLeft), twips(280), twips(200), twips(200));
    left += 240;
    const char* signs[] = {"-", "+"};
    for (std::size_t i = 0; i < cmdWh.size(); ++i) {
        cmdWh[i] = new QPushButton(QString::fromLatin1(signs[i]), central);
        place(cmdWh[i], 375);
        cmdWh[i]->installEventFilter(this);
    }
    // Widths and lefts are recorded as placed, before any fitting, so fitTopRow always starts from
    // them and never adds one shift to another.
    fontListWidth_ = lFont->width();
    for (QWidget* w : std::initializer_list<QWidget*>{labSrchByVal[3], lSize, labSrchByVal[4],
                                                      labSrchByVal[5], cmdWh[0], cmdWh[1]})
        afterFontList_.emplace_back(w, w->x());
    Timer1 = new QTimer(this);
    flx1 = new widgets::FlexGrid(central);
    flx1->setFont(namedFont("Arial", 15.75));
    // Below the top row: the 120 margin, the 375 row height and a 120 gap.
    flx1->move(twips(120), twips(120 + 375 + 120));
    flx1->setShowInfoTips(false);
    // A character the chosen font lacks shows as an empty cell, never as another font's glyph.
    flx1->setItemDelegate(new FontSampleDelegate(flx1, FontSampleDelegate::Lacking::Nothing));

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(lFont, &QListWidget::currentRowChanged, this, [this] { lFont_Click(); });
    connect(lSize, &QListWidget::currentRowChanged, this, [this] { lSize_Click(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(flx1, &widgets::FlexGrid::MouseMove, this,
            [this](int, int, int x, int y) { flx1_MouseMove(x, y); });
}

allUnicode::~allUnicode() {
    // The grid is a child of the window and is deleted only by the base destructor, after source_
    // has already been freed; detaching it here leaves it no pointer to the freed source.
    flx1->setFlexDataSource(nullptr);
}

void allUnicode::load() {
    platform::BusyCursor busy;
    reportOnFailure(u"UV-Load", [&] {
        CacheTwipsPerPixel();
        FillFontList(lFont);
        // With no fonts to choose, the load fails and is reported under UV-Load.
        if (lFont->count() == 0)
            throw FailureError(failure_no::InvalidCall, u"Invalid procedure call or argument");
        lFont->setCurrentRow(0);
        FillFontSizeList(lSize);
        lSize->setCurrentRow(15);
        SetUpFormIconCaption(this);
        // Row 0 and column 0 hold no characters; hiding them leaves only data cells in view.
        flx1->setRowHidden(0, true);
        flx1->setColHidden(0, true);
        // A value that is no number or out of range keeps its default; the file is named with
        // what is wrong once the window is shown.
        std::vector<Text> faults;
        for (const UvSettingRow& row : UvSettings) {
            const std::optional<Text> value = GetSettingUv(row.key);
            long n = 0;
            // Text settings (highest 0) skip both checks. Example: a stored FontSize of 80 is a
            // number but is over 72, so it is noted and the size stays at row 15.
            if (row.highest != 0 && value && !wholeNumberOf(*value, n)) {
                faults.push_back(u"the value of \"" + Text(row.key) + u"\" is no number: " + *value);
                continue;
            }
            if (row.highest != 0 && value && (n < 0 || n > row.highest)) {
                faults.push_back(u"the value of \"" + Text(row.key) + u"\" is out of range: " + *value);
                continue;
            }
            row.apply(*this, n, value);
        }
        noteUnreadableFile(uvSettingsPath(), faults);
        // 60 characters a row until Form_Resize fits the width.
        refill(DesignedColumns);
        // Set after refill: until now each resize skipped the column fitting, and the Form_Resize
        // that follows fits the columns to the window.
        characterCount = LastUnicodeValue;
        Form_Resize();
    });
    skipOnFailure([&] { lFont->setFocus(); });
}

void allUnicode::refill(int columns) {
    // The current character keeps the mark: it moves to another cell when a row holds more or fewer.
    const int oldPerRow = source_->perRow;
    const long long code =
        flx1->Row() >= 1 && flx1->Col() >= 1 ? (long long)(flx1->Row() - 1) * oldPerRow + flx1->Col() : 0;
    // A single column still holds one character a row.
    source_->perRow = std::max(1, columns - 1);
    flx1->setFlexDataSource(source_.get());
    sizeCells();
    // Nothing to carry over: either no current cell, or a trailing empty cell past the last code.
    if (code < 1 || code > LastUnicodeValue) return;
    int row = 0, col = 0;
    UvCellOfCode(std::int32_t(code), source_->perRow, row, col);
    skipOnFailure([&] { flx1->setRow(row); });
    skipOnFailure([&] { flx1->setCol(col); });
}

// Every cell square, a little larger than a line of the grid's font; the minimums and the maximum
// of the size buttons bound it.
void allUnicode::sizeCells() {
    // In twips: the font's line height in pixels plus 8, times the twips in a pixel. A 24-pixel
    // line at 15 twips a pixel gives 480.
    const int side = (QFontMetrics(flx1->font()).height() + 8) * flx1->twipsPerPixel();
    for (int c = 0; c < flx1->Cols(); ++c) {
        flx1->setColAlignment(c, widgets::flex_align::CenterCenter);
        flx1->setColWidth(c, side);
    }
    flx1->setRowHeight(-1, side);
}

void allUnicode::Form_Resize() {
    // The resize here comes back through resizeEvent, so the rest of this method runs then, at the
    // allowed size.
    if (width() < MinSidePx) {
        skipOnFailure([&] { resize(MinSidePx, height()); });
        return;
    }
    if (height() < MinSidePx) {
        skipOnFailure([&] { resize(width(), MinSidePx); });
        return;
    }
    skipOnFailure([&] { fitTopRow(); });
    skipOnFailure([&] { flx1->setRedraw(false); });
    QWidget* inner = centralWidget();
    skipOnFailure([&] {
        // Grid height is the area less the 120-twip margins above and below, the top row of
        // controls and the two 120-twip gaps around it.
        flx1->resize(inner->width() - twips(240),
                     inner->height() - twips(240) - tUnival->height() - twips(120) - twips(120));
    });
    // Zero until load has filled the grid, so resizes during construction and load do not refill
    // it.
    if (characterCount > 0) {
        skipOnFailure([&] {
            // Width in pixels the cells can use, after the vertical scroll bar and the grid's
            // borders.
            const double available = flx1->width() - ScrollBarSizePixels() - GridBorderWidth(*flx1, 2);
            const int w = std::max(1, flx1->ColWidth(1) / flx1->twipsPerPixel());
            // Starts at 1 for the hidden first column, then counts the columns in view from
            // LeftCol.
            int shown = 1;
            for (int c = flx1->LeftCol(); c < flx1->Cols(); ++c)
                if (flx1->ColIsVisible(c)) ++shown;
            // When the columns in view are narrower than the room, the count becomes as many as
            // fit plus the hidden one. Example: 1500 pixels, 30-pixel cells and 40 a row all in
            // view give 41 × 30 = 1230 < 1500, so 1500 / 30 + 1 = 51 columns, 50 a row. Otherwise
            // the count in view stays: with 31 columns showing of a wider row, refill(31) leaves
            // 30 a row.
            const int columns = shown * w < available ? int(available / w) + 1 : shown;
            // Refilled only when the count changes, and the current character is kept.
            if (columns != flx1->Cols()) refill(columns);
        });
    }
    skipOnFailure([&] { flx1->setRedraw(true); });
}

void allUnicode::fitTopRow() {
    // Empty only before the constructor has filled it.
    if (afterFontList_.empty()) return;
    const auto& [last, lastLeft] = afterFontList_.back();
    // Pixels by which the last control, at its placed left, would pass the 120-twip right margin.
    const int over = lastLeft + last->width() - (centralWidget()->width() - twips(120));
    // The list gives up at most two thirds of its width. With a 200-pixel list, 50 over leaves
    // 150; 500 over leaves 66, and the controls after it still pass the edge.
    const int given = std::clamp(over, 0, fontListWidth_ - fontListWidth_ / 3);
    lFont->resize(fontListWidth_ - given, lFont->height());
    for (const auto& [w, left] : afterFontList_)
        w->move(left - given, w->y());
}

void allUnicode::lFont_Click() {
    skipOnFailure([&] {
        // Size and style stay and only the family changes; the cells are then resized to the new
        // line height and refit to the window.
        QFont f = flx1->font();
        f.setFamily(lFont->currentItem()->text());
        flx1->setFont(f);
        sizeCells();
    });
    Form_Resize();
}

void allUnicode::lSize_Click() {
    skipOnFailure([&] {
        // No size chosen (none stored): the grid keeps its size.
        const QListWidgetItem* chosen = lSize->currentItem();
        if (!chosen) return;
        QFont f = flx1->font();
        // The item's text is read as the point size.
        f.setPointSizeF(chosen->text().toDouble());
        flx1->setFont(f);
        sizeCells();
    });
    Form_Resize();
}

void allUnicode::cmdWh_MouseDown(int index, int button) {
    // Only the left button (1) starts the timer; eventFilter passes 2 for any other button.
    if (button != 1) return;
    // Growing clears the column-width maximum that shrinking sets.
    if (index == 1 && flx1->ColWidthMax() != 0) flx1->setColWidthMax(0);
    pressedButton = index;
    // Steps every 30 milliseconds while held.
    Timer1->start(30);
}

void allUnicode::Timer1_Timer() {
    skipOnFailure([&] {
        const int pixel = flx1->twipsPerPixel();
        // Each step moves one pixel from the current minimum, clamped to 450..3000 twips: at 600
        // twips and 15 a pixel, minus gives 585. The clamp comes before the step, so minus at 450
        // keeps giving 435 and plus at 3000 keeps giving 3015.
        const int v = std::clamp(flx1->ColWidthMin(), SmallestCellTwips, LargestCellTwips);
        if (pressedButton == 0) {
            flx1->setColWidthMin(v - pixel);
            flx1->setRowHeightMin(v - pixel);
            // Caps the column width at twice the new minimum height, so the columns narrow along
            // with the rows.
            flx1->setColWidthMax(2 * flx1->RowHeightMin());
        } else {
            flx1->setColWidthMin(v + pixel);
            flx1->setRowHeightMin(v + pixel);
        }
    });
    Form_Resize();
}

void allUnicode::cmdWh_MouseUp(int index) {
    Timer1->stop();
    // Plus also clears the cap on release; then all settings, the cell size among them, are
    // stored.
    if (index == 1 && flx1->ColWidthMax() != 0) flx1->setColWidthMax(0);
    storeSettings();
}

void allUnicode::storeSettings(TextView onlyKey) const {
    // An empty key writes every row; a row whose current gives nothing writes nothing.
    for (const UvSettingRow& row : UvSettings)
        if (onlyKey.empty() || row.key == onlyKey)
            if (const std::optional<Text> value = row.current(*this)) WriteSettingUv(row.key, *value);
}

void allUnicode::flx1_MouseMove(int x, int y) {
    skipOnFailure([&] {
        const int n = perRow();
        // The column under the pointer is LeftCol - 1 plus x over the cell width, rounded away
        // from zero. At LeftCol 1 with 480-wide cells, x 1000 gives 2.08, so column 2.
        int c = flx1->LeftCol() - 1 + RoundAwayFromZero(double(x) / flx1->ColWidth(1));
        if (c >= flx1->Cols()) c = flx1->Cols() - 1;
        int r = flx1->TopRow() - 1 + RoundAwayFromZero(double(y) / flx1->RowHeight(1));
        if (r >= flx1->Rows()) r = flx1->Rows() - 1;
        // Over the hidden first row or column there is no tooltip.
        if (r < 1 || c < 1) return;
        // Trailing cells past the last code get an empty tooltip. At 60 a row, row 1093 column 16
        // is code 65536, one past 65535.
        if (static_cast<long long>(r - 1) * n + c > LastUnicodeValue) {
            flx1->setCellToolTipTextAt(r, c, {});
            return;
        }
        flx1->setCellToolTipTextAt(r, c, uvToolTip(CodePointOfText(flx1->TextMatrix(r, c)), r, c));
    });
}

void allUnicode::bringCurrentRowIntoView() {
    viewers::bringCurrentRowIntoView(*flx1);
}

void allUnicode::tUnival_KeyUp() {
    reportOnFailure(u"uv-tunival", [&] {
        long value = 0;
        // A number is taken as the code value, any other text as the code of its character, and
        // empty text as no search.
        if (!wholeNumberOf(fromQ(tUnival->text()), value)) {
            if (tUnival->text().isEmpty()) return;
            value = CodePointOfText(fromQ(tUnival->text()));
        }
        // Example: 70000 becomes 65535.
        value = std::clamp(value, 0L, long(LastUnicodeValue));
        // Rewritten only when it differs, so a number that is already right leaves the box and its
        // cursor alone.
        if (tUnival->text() != QString::number(value)) tUnival->setText(QString::number(value));
        int row = 0, col = 0;
        UvCellOfCode(std::int32_t(value), perRow(), row, col);
        // The found character's cell alone.
        skipOnFailure([&] { flx1->setRow(row); });
        skipOnFailure([&] { flx1->setCol(col); });
        // Scrolls the found row to the top, unless it is a fixed row.
        if (row >= flx1->FixedRows()) flx1->setTopRow(row);
        bringCurrentRowIntoView();
    });
}

void allUnicode::rtbUniChar_KeyUp() {
    skipOnFailure(
        [&] { findTypedCharacter(*rtbUniChar, *tUnival, *rtbUniCharHas, [this] { tUnival_KeyUp(); }); });
}

void allUnicode::cmdCopy_Click() {
    Text text;
    Text message;
    skipOnFailure([&] {
        // Selects all data cells and takes their text, then selects the old cell alone again.
        if (chkCopyAll->isChecked()) {
            const int row = flx1->Row(), col = flx1->Col();
            flx1->Select(1, 1, flx1->Rows() - 1, flx1->Cols() - 1);
            text = flx1->Clip();
            flx1->Select(row, col);
            message = u"All characters copied to clipboard";
        } else {
            text = flx1->Clip();
            message = u"Selected characters, if any, copied to clipboard";
        }
        // Each double quote goes to the clipboard as two apostrophes.
        QGuiApplication::clipboard()->setText(toQ(replaceAll(text, u"\"", u"''")));
    });
    // message stays empty, and no box shows, when a failure comes before it is set.
    if (!message.empty()) platform::showMessageBox(message, AppTitle);
}

void allUnicode::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void allUnicode::closeEvent(QCloseEvent* e) {
    // Stops the timer so no step runs on a closing window. Only the font name is stored here; the
    // other settings are stored when a size button is released.
    Timer1->stop();
    storeSettings(u"FontName");
    QMainWindow::closeEvent(e);
}

bool allUnicode::eventFilter(QObject* watched, QEvent* e) {
    // Timer1 is null while the constructor is still installing filters. Moving the mouse over the
    // window background ends a held step.
    if (watched == centralWidget() && e->type() == QEvent::MouseMove && Timer1) Timer1->stop();
    if (watched == tUnival && e->type() == QEvent::KeyRelease) tUnival_KeyUp();
    if (watched == rtbUniChar && e->type() == QEvent::KeyRelease) rtbUniChar_KeyUp();
    for (std::size_t i = 0; i < cmdWh.size(); ++i) {
        if (watched != cmdWh[i]) continue;
        if (e->type() == QEvent::MouseButtonPress)
            cmdWh_MouseDown(int(i), static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton ? 1 : 2);
        if (e->type() == QEvent::MouseButtonRelease) cmdWh_MouseUp(int(i));
        // Space held on the focused button is the mouse held on it.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(e);
            // Auto-repeats are skipped, so a held Space starts the timer once and stops it on the
            // real release.
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
                if (e->type() == QEvent::KeyPress)
                    cmdWh_MouseDown(int(i), 1);
                else
                    cmdWh_MouseUp(int(i));
            }
        }
    }
    // Events always go on to the base, so the controls still get their own clicks and keys.
    return QMainWindow::eventFilter(watched, e);
}

} // namespace kv::viewers
