/*
 * Lists the installed fonts and their styles in two grids with the same columns, Grouped and
 * Individual, which sit on the same rectangle; hiding the Grouped grid reveals the Individual one.
 * load writes the headers, fills both grids through ListFontsAndStyles by way of the GridPair
 * sink, then sizes columns, sorts by Font, numbers rows, sets row heights and rewraps file names;
 * the REFRESH panel repeats the build and the layout. MinFileNameWidth, shared by both grids, is
 * the narrowest the File Name column may be: a drag below it snaps back, and a per-grid timer
 * rewraps and tells the user once. A header click sorts, switching direction each time.
 */
#include "viewers/ui/fonts_and_styles_window.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "core/unicode_helpers.h"
#include "platform/cursor.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "viewers/fonts_and_styles.h"
#include "viewers/ui/viewer_controls.h"
#include "widgets/controls.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/grid_helpers.h"
#include "winkit/screen_metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kv::viewers {

using platform::fromQ;
using platform::toQ;

namespace {

// Column 0 holds row numbers and column 1 the Font name, which is the sort key; MinWidthPx is the
// window's minimum width in pixels, kept by Form_Resize.
constexpr int FileNameCol = 4, SizeCol = 5, PreviewCol = 6;
constexpr int MinWidthPx = 1000;

// The two grids as the walk writes them.
class GridPair : public StyleGridsSink {
  public:
    // The StyleGrid value is the index into grids_: the first entry is the grouped grid, the
    // second the individual one.
    GridPair(widgets::FlexGrid& grouped, widgets::FlexGrid& individual) : grids_{&grouped, &individual} {}
    int rows(StyleGrid g) override { return grids_[g]->Rows(); }
    void setRows(StyleGrid g, int n) override { grids_[g]->setRows(n); }
    void setText(StyleGrid g, int r, int c, TextView t) override { grids_[g]->setTextMatrix(r, c, Text(t)); }
    void setToolTip(StyleGrid g, int r, int c, TextView t) override {
        grids_[g]->setCellToolTipTextAt(r, c, Text(t));
    }
    void setFontName(StyleGrid g, int r, int c, TextView name) override {
        // The cell is selected first because setCellFontName applies to the selected cell.
        grids_[g]->Select(r, c);
        grids_[g]->setCellFontName(Text(name));
    }

  private:
    std::array<widgets::FlexGrid*, 2> grids_;
};

// The widest line of a cell's text in the grid's font, in twips.
int textWidthTwips(widgets::FlexGrid& grid, TextView text) {
    // Each CR-separated line is measured in pixels and the widest one is scaled; for example,
    // lines of 40 and 65 px at 15 twips per pixel give 975.
    const QFontMetrics fm(grid.font());
    int widest = 0;
    for (const QString& line : toQ(Text(text)).split(QChar(u'\r')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest * grid.twipsPerPixel();
}

// A Size text's sort key: KB as they are, any other unit as 1024 of them; empty when no number.
Text sizeKey(TextView sizeText) {
    // Only the first line counts. The last two characters are the unit and the three before them
    // are dropped: "1,234 KB" returns "1,234" unchanged, and "2.5 MB" parses 2.5 in the current
    // locale and returns "2560". Text shorter than 3 characters, or a number that will not parse,
    // gives an empty key.
    const Text first(sizeText.substr(0, std::min(sizeText.find(u'\r'), sizeText.size())));
    if (first.size() < 3) return {};
    const Text number = first.substr(0, first.size() - 3);
    if (toLowerAscii(first.substr(first.size() - 2)) == u"kb") return number;
    bool ok = false;
    const double value = QLocale().toDouble(toQ(number), &ok);
    if (!ok) return {};
    return fromQ(QString::number(value * 1024, 'g', 15));
}

// A file name's lines in a column of `widthPx`: broken after a hyphen or an underscore, or at a
// space, where the line is full; only a part without any of them that is wider than the column
// itself is broken where the line is full.
QStringList fileNameLines(const QString& name, const QFontMetrics& fm, int widthPx) {
    QStringList parts;
    QString part;
    // Each part ends with its separator; for example, "my_font-bold.ttf" gives "my_", "font-" and
    // "bold.ttf".
    for (QChar ch : name) {
        part += ch;
        if (ch == u'-' || ch == u'_' || ch == u' ') {
            parts += part;
            part.clear();
        }
    }
    if (!part.isEmpty()) parts += part;
    QStringList lines;
    QString line;
    // A space that ends a line is dropped, and fits measures without it, so it never counts
    // against the width.
    const auto endLine = [&] {
        if (line.endsWith(u' ')) line.chop(1);
        lines += line;
        line.clear();
    };
    const auto fits = [&](const QString& text) {
        QString shown = text;
        if (shown.endsWith(u' ')) shown.chop(1);
        return fm.horizontalAdvance(shown) <= widthPx;
    };
    for (const QString& p : parts) {
        // If the next part does not fit after what the line already holds, the line is ended
        // first.
        if (!line.isEmpty() && !fits(line + p)) endLine();
        if (fits(p)) {
            line += p;
            continue;
        }
        // Only a part too wide even on a line of its own is split, one character at a time.
        for (QChar ch : p) {
            if (!line.isEmpty() && !fits(line + ch)) endLine();
            line += ch;
        }
    }
    if (!line.isEmpty()) endLine();
    return lines;
}

// Added to the current listing's caption, and stripped before it is added again so it never
// doubles.
const QString CheckMark = QStringLiteral("\u2713 ");

} // namespace

kostylish::kostylish() {
    setWindowTitle(QStringLiteral("Fonts and Styles Info"));
    setFont(namedFont("Arial", 9));
    setWindowState(Qt::WindowMaximized);
    // At its smallest width from the start: a desktop with no window manager leaves it unmaximised,
    // and a width set while it is first shown would come after its grids were laid out.
    resize(std::max(twips(11400), MinWidthPx), twips(7680));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // The grids follow the client area, which the status bar and menu bar also size.
    central->installEventFilter(this);
    // The Individual grid lies beneath the Grouped one and shows when that one hides.
    for (widgets::FlexGrid** grid : {&flxStylesIndiv, &flxStylesGroup}) {
        auto* g = *grid = new widgets::FlexGrid(central);
        placeTwips(g, 120, 120, 11000, 6500);
        g->setCols(7);
        // A starting row count; the build resets the rows through the sink.
        g->setRows(400);
        g->setAllowUserResizing(3);
        g->setRowHeightMin(16);
        g->setWordWrap(true);
        g->setShowInfoTips(true);
        connect(g, &widgets::FlexGrid::CellClick, this,
                [this, g](int row, int col, int button) { flxStyles_CellClick(*g, row, col, button); });
        // Only signals with a negative row reach AfterUserResize, along with the column's new
        // width.
        connect(g, &widgets::FlexGrid::AfterUserResize, this, [this, g](int row, int col) {
            if (row < 0) AfterUserResize(*g, col, g->ColWidth(col));
        });
    }
    rtbWrap = new QTextEdit(central);
    // Only a measuring aid, never shown (beneath the grids it showed below a short window's grid).
    rtbWrap->setFocusPolicy(Qt::NoFocus);
    placeTwips(rtbWrap, 7800, 6360, 1155, 495);
    rtbWrap->hide();
    // One timer per grid; AfterUserResize starts it when a drag goes below the minimum width.
    TimerGroup = new QTimer(this);
    TimerIndiv = new QTimer(this);
    connect(TimerGroup, &QTimer::timeout, this, [this] { Timer_Timer(*flxStylesGroup); });
    connect(TimerIndiv, &QTimer::timeout, this, [this] { Timer_Timer(*flxStylesIndiv); });

    sbrInfo = new QStatusBar(this);
    setStatusBar(sbrInfo);
    sbrInfo->setSizeGripEnabled(false);
    // The panels are numbered from 1 to 5, as in the status texts. Panel 4 is the clickable
    // REFRESH label; the others are plain labels whose mouse presses reach eventFilter, where only
    // panel 4 acts.
    for (std::size_t i = 1; i < panels.size(); ++i) {
        if (i == 4) {
            // REFRESH is a Tab stop that Space or Enter clicks, as the mouse does.
            auto* refresh = new widgets::ClickLabel(sbrInfo);
            connect(refresh, &widgets::ClickLabel::clicked, this, [this] { sbrInfo_PanelClick(4); });
            panels[i] = refresh;
        } else {
            panels[i] = new QLabel(sbrInfo);
            panels[i]->installEventFilter(this);
        }
        panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Panel 5 is the only one that stretches.
        sbrInfo->addWidget(panels[i], i == 5 ? 1 : 0);
    }
    panels[4]->setAlignment(Qt::AlignCenter);
    // The long last panel takes what width is left without widening the window, and wraps onto a
    // second line where that is too little for it to show whole.
    panels[5]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panels[5]->setWordWrap(true);
    // Tall enough for two lines of text inside its frame.
    panels[5]->setMinimumHeight(2 * panels[5]->fontMetrics().lineSpacing() + 2 * panels[5]->frameWidth());
    QFont bold = panels[4]->font();
    bold.setBold(true);
    panels[4]->setFont(bold);

    // Entries 1 and 3 switch between the Grouped and Individual listings; entry 0 is a caption and
    // entry 2 a divider.
    const char* listing[] = {"Styles Listing Mode    -->", "Grouped ", "|", "Individual "};
    for (std::size_t i = 0; i < mnuStylesListingMode.size(); ++i) {
        mnuStylesListingMode[i] = menuBar()->addAction(QString::fromLatin1(listing[i]));
        connect(mnuStylesListingMode[i], &QAction::triggered, this,
                [this, i] { mnuStylesListingMode_Click(int(i)); });
    }
    // The font-size entries exist but stay hidden.
    const char* sizes[] = {"A0", "A-", "A+ "};
    for (std::size_t i = 0; i < mnuFontSize.size(); ++i) {
        mnuFontSize[i] = menuBar()->addAction(QString::fromLatin1(sizes[i]));
        mnuFontSize[i]->setVisible(false);
    }
}

void kostylish::load() {
    const platform::BusyCursor busy;
    const bool done = reportOnFailure(u"styles-Load", [&] {
        SetUpFormIconCaption(this);
        CacheTwipsPerPixel();
        // The minimum is reset to the limit so that fitFileNameColumn can work it out again from
        // the autosized width.
        MinFileNameWidth = FileNameWidthLimit;
        flxStylesGroup->setCols(7);
        const char* headers[] = {"", "Font", "Styles", "Type", "File Name", "Size", "Preview"};
        for (int c = 1; c < 7; ++c)
            flxStylesGroup->setTextMatrix(0, c, fromQ(QString::fromLatin1(headers[c])));
        // The header row is copied, so BuildStyleGrids can then write "No." into column 0 of both
        // grids.
        flxStylesIndiv->setCols(flxStylesGroup->Cols());
        for (int c = 0; c < 7; ++c)
            flxStylesIndiv->setTextMatrix(0, c, flxStylesGroup->TextMatrix(0, c));
        BuildStyleGrids();
        SetStatusPanels();
        // The listing opens in Grouped mode.
        SetMenuItemBold(1);
        ListingModeState[1] = 1;
        ListingModeState[3] = 0;
        ListingModeState[5] = 0;
        flxStylesGroup->setRedraw(false);
        flxStylesIndiv->setRedraw(false);
        autoSizeColumns(*flxStylesGroup);
        fitFileNameColumn(*flxStylesGroup);
        autoSizeColumns(*flxStylesIndiv);
        fitFileNameColumn(*flxStylesIndiv);
        // Grouped row heights come from the File Name column and Individual ones from the Preview
        // column.
        sortAndNumber(*flxStylesGroup, FileNameCol);
        sortAndNumber(*flxStylesIndiv, PreviewCol);
        RightJustifyMenuItem(this, 4);
        GridFitLastColumn(*flxStylesGroup);
        GridFitLastColumn(*flxStylesIndiv);
        RewrapFileNames(*flxStylesGroup);
        RewrapFileNames(*flxStylesIndiv);
        for (widgets::FlexGrid* g : {flxStylesGroup, flxStylesIndiv})
            if (g->Rows() > 1) {
                // The building left the last row current: the list opens at its first row instead.
                g->setRow(1);
                g->setTopRow(1);
            }
        shownGrid().setFocus();
    });
    // If the work fails, redrawing is turned back on so that the grids do not stay frozen.
    if (!done) {
        flxStylesGroup->setRedraw(true);
        flxStylesIndiv->setRedraw(true);
    }
}

void kostylish::autoSizeColumns(widgets::FlexGrid& grid) {
    // Sizes every column from the first non-fixed one to the last.
    grid.AutoSize(grid.FixedCols(), grid.Cols() - 1, 0, 2);
}

// Sorts by Font, numbers the rows and sets their heights from a column's text; the Individual
// grid's previews are larger.
// The File Name column as wide as its widest name, up to the limit, so that each name stands on its
// style's line; that width is also the narrowest the user may make it.
void kostylish::fitFileNameColumn(widgets::FlexGrid& grid) {
    // The minimum is shared, so the order matters. For example, with a 3000-twip limit, if the
    // Grouped grid autosizes to 2200, that becomes the minimum; if the Individual grid then
    // autosizes to 2600, it is cut to 2200, and if it autosizes to 1800, the minimum drops to
    // 1800.
    if (MinFileNameWidth < grid.ColWidth(FileNameCol))
        grid.setColWidth(FileNameCol, int(MinFileNameWidth));
    else
        MinFileNameWidth = grid.ColWidth(FileNameCol);
}

void kostylish::sortAndNumber(widgets::FlexGrid& grid, int heightColumn) {
    // Sorts by column 1, Font, ascending, then writes row numbers into column 0.
    GridSortColumn(grid, 1, widgets::flex_sort::TextAscending);
    GridNumberRows(grid, 0, std::nullopt, 1);
    if (heightColumn == PreviewCol) GridFormatColumn(grid, PreviewCol, 14.0, 14);
    // Heights are measured at the width of the grid's current column, and each row gets 200 twips
    // of padding.
    const float width = float(grid.ColWidth(grid.Col()));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.setRowHeight(
            r, int(std::lround(GetGridCellTextHeight(grid, grid.TextMatrix(r, heightColumn), width) + 200)));
}

void kostylish::BuildStyleGrids() {
    const platform::BusyCursor busy;
    reportOnFailure(u"Styles-BG", [&] {
        for (widgets::FlexGrid* g : {flxStylesGroup, flxStylesIndiv}) {
            g->setRedraw(false);
            // Column 0 is as wide as the text of the highest row number in the grid's current row
            // count, plus 200 twips.
            g->setColWidth(0, textWidthTwips(*g, numberText(g->Rows() - 1)) + 200);
            g->setTextMatrix(0, 0, u"No.");
        }
        // The Individual grid takes the Grouped grid's rectangle, so hiding one reveals the other
        // in the same place.
        flxStylesIndiv->setGeometry(flxStylesGroup->geometry());
        GridPair grids(*flxStylesGroup, *flxStylesIndiv);
        MultiStyleFontCount = ListFontsAndStyles(grids);
    });
    // Runs after the block even if it failed, so redrawing always resumes.
    flxStylesGroup->setRedraw(true);
    flxStylesIndiv->setRedraw(true);
}

void kostylish::LayOutStyleGrids() {
    const platform::BusyCursor busy;
    reportOnFailure(u"styles-pbuild", [&] {
        flxStylesGroup->setRedraw(false);
        // Same order as in load, so every rebuild recalculates the minimum from scratch.
        MinFileNameWidth = FileNameWidthLimit;
        autoSizeColumns(*flxStylesGroup);
        fitFileNameColumn(*flxStylesGroup);
        sortAndNumber(*flxStylesGroup, FileNameCol);
        flxStylesIndiv->setRedraw(false);
        autoSizeColumns(*flxStylesIndiv);
        fitFileNameColumn(*flxStylesIndiv);
        sortAndNumber(*flxStylesIndiv, PreviewCol);
        GridFitLastColumn(*flxStylesGroup);
        GridFitLastColumn(*flxStylesIndiv);
        RewrapFileNames(*flxStylesGroup);
        RewrapFileNames(*flxStylesIndiv);
    });
    flxStylesGroup->setRedraw(true);
    flxStylesIndiv->setRedraw(true);
}

float kostylish::GetGridCellTextHeight(widgets::FlexGrid& grid, TextView text, float width) {
    // Returns 0 if the measurement fails.
    return reportOnFailure(u"styles-ggcth", 0.0f, [&] {
        // Measured in the screen's own font, as a drawing context without a font of the grid measures.
        const QFontMetrics fm(QApplication::font());
        // Twips become pixels for the measurement, and the height is turned back into twips; for
        // example, 1500 twips at 15 twips per pixel gives a 100 px width.
        const int widthPx = int(std::nearbyint(width / float(grid.twipsPerPixel())));
        const QString shown = toQ(Text(text))
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QChar(u'\r'), QChar(u'\n'));
        const QRect box = fm.boundingRect(QRect(0, 0, std::max(1, widthPx), 0), Qt::TextWordWrap, shown);
        return float(box.height() * grid.twipsPerPixel());
    });
}

void kostylish::RewrapFileNames(widgets::FlexGrid& grid) {
    skipOnFailure([&] {
        // A column that has been dragged or cut below the minimum is put back at the minimum
        // first.
        if (grid.ColWidth(FileNameCol) <= MinFileNameWidth)
            grid.setColWidth(FileNameCol, int(MinFileNameWidth));
    });
    const int width = grid.ColWidth(FileNameCol);
    // Measured in the font the grid draws the cell in, inside the cell's text margins, so that the
    // grid's own wrapping keeps each line as it is.
    const QFontMetrics fm(grid.font());
    // Each side loses at least 5 px of margin.
    const int margins = 2 * std::max(int(rtbWrap->document()->documentMargin()), 5);
    const int widthPx = std::max(1, width / grid.twipsPerPixel() - margins);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        skipOnFailure([&] {
            const Text cell = grid.TextMatrix(r, FileNameCol);
            // A cell whose widest line plus 105 twips fits the column keeps its text and height.
            if (textWidthTwips(grid, cell) + 105 <= width) return;
            QStringList lines;
            // Each existing line is rebroken on its own and empty lines are skipped; the pieces
            // are joined with CR again.
            for (const QString& name : toQ(cell).split(QChar(u'\r'), Qt::SkipEmptyParts))
                lines += fileNameLines(name, fm, widthPx);
            const Text broken = fromQ(lines.join(QChar(u'\r')));
            // The row takes whichever is taller: the line count times the line spacing plus 6 px,
            // or the measured height plus 200 twips.
            const int tall = (int(lines.size()) * fm.lineSpacing() + 6) * grid.twipsPerPixel();
            grid.setRowHeight(
                r, std::max(tall, int(std::lround(GetGridCellTextHeight(grid, broken, float(width)) + 200))));
            grid.setTextMatrix(r, FileNameCol, broken);
        });
    }
}

void kostylish::SetStatusPanels() {
    reportOnFailure(u"styles-SetPnls", [&] {
        // Each count subtracts the header row.
        panels[1]->setText(QStringLiteral("Total fonts = ") + QString::number(flxStylesGroup->Rows() - 1));
        panels[2]->setText(QStringLiteral("Fonts with multiple styles = ") +
                           QString::number(MultiStyleFontCount));
        panels[3]->setText(QStringLiteral("Total styles = ") + QString::number(flxStylesIndiv->Rows() - 1));
        panels[4]->setText(QStringLiteral("REFRESH"));
        panels[5]->setText(
            QStringLiteral("Some valuable extra info (for multi-styled fonts) than what you see in your "
                           "'Fonts' folder have been provided above"));
    });
}

// The current listing carries a check mark in its caption: a menu bar draws neither an entry's own
// font nor a check box.
void kostylish::SetMenuItemBold(int position) {
    for (std::size_t i = 0; i < mnuStylesListingMode.size(); ++i) {
        QAction* item = mnuStylesListingMode[i];
        // Only the current entry is made checkable, so the -1 that mnuStylesListingMode_Click
        // passes clears every mark.
        const bool current = int(i) == position;
        item->setCheckable(current);
        item->setChecked(current);
        QString caption = item->text();
        if (caption.startsWith(CheckMark)) caption.remove(0, CheckMark.size());
        item->setText(current ? CheckMark + caption : caption);
    }
}

int kostylish::checkedMenuItem() const {
    for (std::size_t i = 0; i < mnuStylesListingMode.size(); ++i)
        if (mnuStylesListingMode[i]->isChecked()) return int(i);
    // Returns -1 when no entry is marked.
    return -1;
}

void kostylish::flxStyles_CellClick(widgets::FlexGrid& grid, int row, int col, int button) {
    // Only a button-1 click on the header row sorts.
    if (row != 0 || button != 1) return;
    const int last = grid.Rows() - 1, first = grid.FixedRows();
    if (last < first) return;
    // If the last row's text is greater than the first row's, the column is taken to be ascending
    // and is sorted descending, so each click flips the order; for example, rows numbered 1 to 12
    // compare "12" > "1".
    const auto descending = [&](int c) { return grid.TextMatrix(last, c) > grid.TextMatrix(first, c); };
    if (col == 0) {
        skipOnFailure([&] {
            GridSortColumn(grid, 0,
                           descending(0) ? widgets::flex_sort::NumericDescending
                                         : widgets::flex_sort::NumericAscending);
        });
        // A sort by the number column returns early, because renumbering would undo it.
        return;
    }
    // Size is sorted through two hidden zero-width columns: column 7 receives each row's sizeKey,
    // the grid sorts numerically on it, and then drops back to 7 columns.
    if (col == SizeCol) {
        skipOnFailure([&] {
            grid.setCols(9);
            grid.setColWidth(7, 0);
            grid.setColWidth(8, 0);
        });
        for (int r = first; r <= last; ++r)
            skipOnFailure([&] { grid.setTextMatrix(r, 7, sizeKey(grid.TextMatrix(r, SizeCol))); });
        skipOnFailure([&] {
            GridSortColumn(grid, 7,
                           descending(7) ? widgets::flex_sort::NumericDescending
                                         : widgets::flex_sort::NumericAscending);
        });
        skipOnFailure([&] { grid.setCols(7); });
        if (&grid == flxStylesGroup) skipOnFailure([&] { grid.setCol(SizeCol); });
    } else {
        skipOnFailure([&] {
            GridSortColumn(grid, col,
                           descending(col) ? widgets::flex_sort::TextDescending
                                           : widgets::flex_sort::TextAscending);
        });
    }
    // After any other sort the rows are numbered again in their new order.
    skipOnFailure([&] { GridNumberRows(grid, 0, 0L, 1); });
}

void kostylish::mnuStylesListingMode_Click(int index) {
    reportOnFailure(u"styles-slmc", [&] {
        SetMenuItemBold(-1);
        const auto mark = [&](int i) {
            SetMenuItemBold(i);
            ListingModeState[1] = ListingModeState[3] = 0;
            ListingModeState[std::size_t(i)] = 1;
        };
        // Index 1 is Grouped and 3 is Individual; both branches mark the entry, and only a change
        // of mode shows or hides the Grouped grid.
        if (index == 1 || index == 3) {
            if (ListingModeState[std::size_t(index)] == 1) {
                mark(index);
            } else {
                mark(index);
                flxStylesGroup->setVisible(index == 1);
            }
        } else if (index == 5) {
            flxStylesGroup->show();
            BuildStyleGrids();
            LayOutStyleGrids();
            SetStatusPanels();
            mark(1);
        }
        // The keyboard goes to whichever grid is now showing.
        shownGrid().setFocus();
    });
}

void kostylish::sbrInfo_PanelClick(int panel) {
    // Only panel 4 (REFRESH) acts on a click.
    if (panel == 4) mnuStylesListingMode_Click(5);
}

void kostylish::AfterUserResize(widgets::FlexGrid& grid, int col, int newSize) {
    // Only the File Name column has a minimum.
    if (col != FileNameCol) return;
    skipOnFailure([&] {
        if (newSize < MinFileNameWidth) {
            // The column snaps back at once; after 100 ms the timer rewraps the names and may
            // explain why.
            grid.setColWidth(FileNameCol, int(MinFileNameWidth));
            (&grid == flxStylesGroup ? TimerGroup : TimerIndiv)->start(100);
        } else {
            RewrapFileNames(grid);
        }
    });
}

void kostylish::Timer_Timer(widgets::FlexGrid& grid) {
    const bool group = &grid == flxStylesGroup;
    reportOnFailure(group ? u"styles-timer-group" : u"styles-timer-indiv", [&] {
        // The message shows when the count reaches 1; each later tick finds 2 and sets it back to
        // 1, so the message does not show again for that grid.
        long& count = MinWidthNoticeCount[std::size_t(gridIndex(grid))];
        ++count;
        if (grid.ColWidth(FileNameCol) <= MinFileNameWidth)
            grid.setColWidth(FileNameCol, int(MinFileNameWidth));
        RewrapFileNames(grid);
        if (count == 1)
            platform::showMessageBox(
                u"This column is at its optimal minimum width. So, you are allowed to only expand "
                u"it and not shrink it.",
                AppTitle);
        else
            count = 1;
        (group ? TimerGroup : TimerIndiv)->stop();
    });
}

void kostylish::Form_Resize() {
    if (width() < MinWidthPx) {
        // This resize starts another resize event, which fits the grids at the new width.
        skipOnFailure([&] { resize(MinWidthPx, height()); });
        return;
    }
    fitGridsToClientArea();
}

void kostylish::fitGridsToClientArea() {
    skipOnFailure([&] {
        QWidget* inner = centralWidget();
        // The grids start at 120 twips from the left and top, so taking 240 twips off each
        // dimension leaves the same margin on the right and at the bottom.
        flxStylesGroup->resize(inner->width() - twips(240), inner->height() - twips(240));
        flxStylesIndiv->setGeometry(flxStylesGroup->geometry());
    });
    skipOnFailure([&] { GridFitLastColumn(*flxStylesGroup); });
    skipOnFailure([&] { GridFitLastColumn(*flxStylesIndiv); });
}

widgets::FlexGrid& kostylish::shownGrid() const {
    return flxStylesGroup->isHidden() ? *flxStylesIndiv : *flxStylesGroup;
}

void kostylish::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

bool kostylish::eventFilter(QObject* watched, QEvent* e) {
    // Resizes of the central widget and mouse presses on the panels are handled here, and the
    // event is always passed on as well.
    if (watched == centralWidget() && e->type() == QEvent::Resize) fitGridsToClientArea();
    if (e->type() == QEvent::MouseButtonPress)
        for (std::size_t i = 1; i < panels.size(); ++i)
            if (watched == panels[i]) sbrInfo_PanelClick(int(i));
    return QMainWindow::eventFilter(watched, e);
}

} // namespace kv::viewers
