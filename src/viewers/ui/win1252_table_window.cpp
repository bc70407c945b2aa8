#include "viewers/ui/win1252_table_window.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/keyed_settings.h"
#include "core/unicode_helpers.h"
#include "platform/qt/qt_text.h"
#include "viewers/ui/viewer_controls.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/grid_helpers.h"
#include "winkit/screen_metrics.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

namespace kv::viewers {

using platform::toQ;

namespace {

constexpr int ByteRows = 256;
constexpr int FirstTintedRow = 129, LastTintedRow = 160;

} // namespace

QColor win1252UpperControlTint() {
    return QColor(255, 240, 240);
}

zireruWin1252::zireruWin1252() {
    setWindowTitle(QStringLiteral("Win1252 Table"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(namedFont("Arial", 9));
    resize(twips(7530), twips(6105));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    flx1 = new widgets::FlexGrid(central);
    placeTwips(flx1, 120, 120, 7335, 5895);
    flx1->setCols(5);
    flx1->setFixedCols(0);
    flx1->setFixedRows(1);
    flx1->setWordWrap(true);
    connect(flx1, &widgets::FlexGrid::CellClick, this,
            [this](int row, int col, int button) { flx1_CellClick(row, col, button); });
}

void zireruWin1252::load() {
    SetUpFormIconCaption(this);
    Text text;
    long encoding = 0;
    ReadTextFileAnyEncoding(GetBaseFolder(u"Techs") + u"inps/win1252.txt", text, encoding, false, false);
    text = join(splitLines(text), u"\r");
    for (int c = 0; c < 5; ++c)
        flx1->setColAlignment(c, widgets::flex_align::LeftCenter);
    flx1->setRows(ByteRows + 1);
    flx1->setRowHeight(0, flx1->RowHeight(0) * 3);
    flx1->setRedraw(false);
    GridPasteBlock(*flx1, 1, 2, text, ByteRows, 4);
    // The first field goes to column 1 (the byte in hexadecimal), leaving column 2 for its decimal.
    for (int r = 1; r <= ByteRows; ++r) {
        flx1->setTextMatrix(r, 1, flx1->TextMatrix(r, 2));
        flx1->setTextMatrix(r, 2, u"");
    }
    flx1->setCol(1);
    GridAutoSizeAll(*flx1, 0);
    // The two columns still empty keep the grid's default width.
    for (int c : {0, 2})
        flx1->setColWidth(c, -1);
    const Text headers[] = {u"Win1252\rCode Point", u"In Hex", u"Equivalent Unicode \rCode Point", u"In Hex",
                            u"Character Name"};
    for (int c = 0; c < 5; ++c)
        flx1->setTextMatrix(0, c, headers[c]);
    for (int c : {1, 3})
        flx1->AutoSize(c, c, 0, 0, false, 120);
    flx1->setRowHeight(0, flx1->RowHeight(0) * 3);
    fitHeaders();
    for (int r = 1; r <= ByteRows; ++r) {
        flx1->setTextMatrix(r, 0, numberText(HexToLong(flx1->TextMatrix(r, 1))));
        if (!trimSpaces(flx1->TextMatrix(r, 3)).empty()) {
            flx1->setTextMatrix(r, 2, numberText(HexToLong(trimSpaces(flx1->TextMatrix(r, 3)))));
        } else {
            flx1->setTextMatrix(r, 2, u"-");
            flx1->setTextMatrix(r, 3, u"-");
        }
    }
    flx1->Select(FirstTintedRow, 0, LastTintedRow, 4);
    flx1->setFillStyle(1);
    flx1->setCellBackColor(win1252UpperControlTint());
    flx1->setFillStyle(0);
    flx1->Select(1, 0);
    flx1->setRedraw(true);
    GridWidthFromColumns(*flx1);
    // Qt's window width leaves the frame out: the window is as wide as its table and margins.
    skipOnFailure([&] {
        CacheTwipsPerPixel();
        // Never so small that the table could not show a few rows and columns.
        tableWidth_ = flx1->width();
        setMinimumSize(twips(3000), twips(2000));
        resize(flx1->x() + flx1->width() + twips(120),
               std::max(int(WorkAreaHeightPixels()) - 250, twips(2000)));
        move(x(), 125);
    });
}

// Every header shows whole: the header draws each of its lines unwrapped, so its column is at least
// as wide as its longest line and the header row as high as its most lines.
void zireruWin1252::fitHeaders() {
    const QFontMetrics metrics(flx1->horizontalHeader()->font());
    const int tpp = flx1->twipsPerPixel();
    constexpr int Padding = 8; // pixels the header keeps clear around its text
    int mostLines = 1;
    for (int c = 0; c < flx1->Cols(); ++c) {
        const QStringList lines = toQ(flx1->TextMatrix(0, c)).split(QChar(u'\r'));
        mostLines = std::max(mostLines, int(lines.size()));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
        if (flx1->ColWidth(c) < (widest + 2 * Padding) * tpp)
            flx1->setColWidth(c, (widest + 2 * Padding) * tpp);
    }
    const int high = (mostLines * metrics.lineSpacing() + 2 * Padding) * tpp;
    if (flx1->RowHeight(0) < high) flx1->setRowHeight(0, high);
}

void zireruWin1252::flx1_CellClick(int row, int col, int button) {
    if (row != 0 || col != 2 || button != 1) return;
    skipOnFailure([&] {
        const bool lastGreater = flx1->TextMatrix(flx1->Rows() - 1, 2) > flx1->TextMatrix(1, 2);
        GridSortColumn(*flx1, 2,
                       lastGreater ? widgets::flex_sort::NumericDescending
                                   : widgets::flex_sort::NumericAscending);
    });
}

void zireruWin1252::Form_Resize() {
    // The table fills the window's height, and its width up to its own: narrower, it scrolls
    // rather than being cut at the window's edge.
    skipOnFailure([&] {
        const int width = centralWidget()->width() - flx1->x() - twips(120);
        flx1->resize(tableWidth_ > 0 ? std::min(tableWidth_, width) : flx1->width(),
                     centralWidget()->height() - flx1->y() - twips(120));
    });
    skipOnFailure([&] {
        const int needed = flx1->x() + (tableWidth_ > 0 ? tableWidth_ : flx1->width()) + twips(120);
        if (width() > needed) resize(needed, height());
    });
}

void zireruWin1252::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

} // namespace kv::viewers
