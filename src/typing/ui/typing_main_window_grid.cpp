// The typing main window's LFK grid: set up from the master list, painted as the floater shows its
// rows, its state kept across starts, and its clicks.
#include "typing/ui/typing_main_window.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "core/shell_open.h"
#include "lfk/floater_access.h"
#include "lfk/floater_options.h"
#include "lfk/ui/finalizer_window.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "typing/lfk_number_keys.h"
#include "typing/typing_state.h"
#include "winkit/form_controls.h"
#include "winkit/forms.h"

#include <algorithm>

namespace kv::typing {

using platform::toQ;

namespace {

// Splits a packed 0xRRGGBB value into its three bytes and ignores anything above bit 23, so
// 0xFFEFEF gives (255, 239, 239).
QColor rgbColour(std::uint32_t rgb) {
    return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

} // namespace

// Shapes the grid (rows, hidden columns, widths, headers, merging) only on the first call; copying
// the master list, styling the help column and widening columns happen on every call.
// gridSetUpCount_ is set after the guarded block, so a failure inside it still makes later calls
// skip the shaping.
void BelovedMirel::SetUpGrid() {
    const bool first = gridSetUpCount_ == 0;
    skipOnFailure([&] {
        const lfk::LfkGrid& master = forms::instance<lfk::koAllXmls>().masterList().flx1;
        if (first) {
            flx1->setRows(std::max(MainGridDesignRows, master.Rows()));
            flx1->setMergeCells(1);
            for (int c = lfk::MoveToColumn; c <= lfk::DownColumn; ++c)
                flx1->setColHidden(c, true);
            const widgets::FlexGrid& masterGrid = *forms::instance<lfk::koAllXmls>().flx1;
            for (int c = 0; c < MainGridColumns && c < masterGrid.Cols(); ++c)
                flx1->setColWidth(c, masterGrid.ColWidth(c));
            const char16_t* headers[MainGridColumns] = {
                u"No.",     u"Language", u"Font Encoding", u"Keyboard Layout", u"",       u"Top?",
                u"Bottom?", u"Up",       u"Down",          u"HotKey",          u"HotKey", u"HELP"};
            for (int c = 0; c < MainGridColumns; ++c)
                flx1->setTextMatrix(0, c, headers[c]);
            flx1->setMergeRow(0, true);
            for (int c = 9; c <= MainGridHelpColumn; ++c)
                flx1->setColAlignment(c, widgets::flex_align::CenterCenter);
            flx1->setColResizable(MainGridHelpColumn, false);
            flx1->setColResizable(0, false);
        }
        // Runs on every call, so a changed master list reaches the grid; the copy is told whether
        // this is the first call.
        copyMasterListToMainGrid(master, *gridCells_, first);
        // Redraw stays off while help cells are restyled and columns resized, and is turned back
        // on at the end of the block.
        flx1->setRedraw(false);
        flx1->setCellFontBoldAt(0, MainGridHelpColumn, true);
        // Rows 1 and 2 get red on pale rose, and row 12 gets green on pale green only when the
        // grid reaches it, so a short grid is never indexed past its end.
        for (int r = 1; r <= 2 && r < flx1->Rows(); ++r) {
            flx1->setCellFontBoldAt(r, MainGridHelpColumn, true);
            flx1->setCellForeColorAt(r, MainGridHelpColumn, QColor(192, 0, 0));
            flx1->setCellBackColorAt(r, MainGridHelpColumn, QColor(255, 239, 239));
        }
        if (flx1->Rows() > 12) {
            flx1->setCellFontBoldAt(12, MainGridHelpColumn, true);
            flx1->setCellForeColorAt(12, MainGridHelpColumn, QColor(0, 132, 0));
            flx1->setCellBackColorAt(12, MainGridHelpColumn, QColor(239, 255, 239));
        }
        if (first) flx1->setMergeCol(MainGridHelpColumn, true);
        // The master list's widths come from the finalizer's font: every text column is made at
        // least as wide as its texts here, the help column as its notes' longest line.
        for (int c : {0, 1, 2, 3, 9, 10, MainGridHelpColumn}) {
            const int before = flx1->ColWidth(c);
            flx1->AutoSize(c, c);
            // AutoSize can shrink a column, so the earlier width is put back and widths only grow:
            // a column 90 wide whose texts need 70 stays 90.
            if (flx1->ColWidth(c) < before) flx1->setColWidth(c, before);
        }
        flx1->setRedraw(true);
    });
    gridSetUpCount_ = 1;
    builtInTamilRow = findBuiltInTamilRow(*gridCells_);
}

// Any std::exception from the lookup gives 0, so a 0 result can also mean the lookup failed.
long BelovedMirel::GetLfkIndex(long row) {
    try {
        return typing::GetLfkIndex(row, forms::instance<lfk::koAllXmls>().masterList());
    } catch (const std::exception&) {
        return 0;
    }
}

// Joins the row's language, font encoding and keyboard layout texts with hyphens, as in "A-B-C";
// rows with the same three texts get the same key.
Text BelovedMirel::rowKey(long row) {
    return flx1->TextMatrix(int(row), lfk::LanguageColumn) + u"-" +
           flx1->TextMatrix(int(row), lfk::FontEncodingColumn) + u"-" +
           flx1->TextMatrix(int(row), lfk::KeyboardLayoutColumn);
}

bool BelovedMirel::instantTypingTicked() {
    return checkValue(chbInstantTyping) == 1;
}

void BelovedMirel::paintFloaterLooks() {
    skipOnFailure([&] {
        lfk::FloaterWindow& floater = lfk::floaterWindow();
        // Every cell of every row is painted: the grid is told of them once, not cell by cell.
        struct RedrawBack {
            widgets::FlexGrid* grid;
            bool on;
            ~RedrawBack() {
                skipOnFailure([&] { grid->setRedraw(on); });
            }
        } redrawBack{flx1, flx1->Redraw()};
        flx1->setRedraw(false);
        for (int r = flx1->FixedRows(); r < flx1->Rows(); ++r)
            paintGridRow(r, lfk::rowColours(floater.look(r)).background);
    });
}

// Repaints every row first, then selects the row and scrolls it into view only when it is a data
// row; an out-of-range row still gets the repaint.
void BelovedMirel::floaterSelectionPainted(long row) {
    paintFloaterLooks();
    skipOnFailure([&] {
        if (row >= flx1->FixedRows() && row < flx1->Rows()) {
            flx1->setRow(int(row));
            flx1->CellEnsureVisible();
        }
    });
}

// Fixed rows and rows past the end are ignored. Columns run from the first non-fixed one to Cols()
// - 2, so the last column keeps its own colours: with 12 columns and 1 fixed, columns 1 to 10 are
// painted.
void BelovedMirel::paintGridRow(long row, std::uint32_t rgb) {
    if (row < flx1->FixedRows() || row >= flx1->Rows()) return;
    for (int c = flx1->FixedCols(); c <= flx1->Cols() - 2; ++c)
        flx1->setCellBackColorAt(int(row), c, rgbColour(rgb));
}

void BelovedMirel::SetTheStartingRowForLFKs(long lastUsedLfkRow, long startFlag) {
    typing::SetTheStartingRowForLFKs(lastUsedLfkRow, startFlag, *this);
}

// Only number 1 is known, and it reads the busy flag for choosing the starting row; any other
// number gives no value.
std::optional<bool> BelovedMirel::GetMeThatVVG_FrmBelovedMirel(long number) const {
    if (number == 1) return typingState().busy[Busy::SelectingStartingRow];
    return std::nullopt;
}

void BelovedMirel::SetMeThatVVG_FrmBelovedMirel(long number, bool value) {
    if (number == 1) typingState().busy.set(Busy::SelectingStartingRow, value);
}

MainGridState BelovedMirel::ReadMainGridState() {
    MainGridState state;
    typing::ReadMainGridState(mainGridStatePath(), state,
                              {long(Rovash1->count()), long(tabThemeNames().size())});
    return state;
}

void BelovedMirel::WriteMainGridState() {
    // Nothing is written until a state has been applied, and the applied state is the base, so
    // fields not refreshed here keep their applied values.
    if (!gridStateApplied_) return;
    skipOnFailure([&] {
        MainGridState state = *gridStateApplied_;
        state.lastLfkRow = flx1->Row();
        if (Rovash1->currentIndex() >= 0) state.tab = Rovash1->currentIndex();
        if (cmbThemes->currentIndex() >= 0) state.theme = cmbThemes->currentIndex();
        // A current index of -1 leaves the stored tab or theme as it was, and row height is read
        // from row 1 only when that row exists.
        if (flx1->Rows() > 1) state.rowHeight = flx1->RowHeight(1);
        typing::WriteMainGridState(mainGridStatePath(), state);
    });
}

void BelovedMirel::flx1_CellClick(int row, int col, int button) {
    skipOnFailure([&] {
        bool hookOption = false;
        // The option is read in its own guarded block, so if that read fails it counts as unticked
        // and the click is still handled.
        skipOnFailure([&] {
            hookOption = lfk::floaterWindow().isOptionTicked(lfk::floater_option::HookTheTypingWindow);
        });
        switch (mainGridClickAction(col, typingState().targets.HookingType, hookOption)) {
        case MainGridClick::OpenHelpPage:
            OpenUrl(Text(SiteAddress) + Text(MainGridHelpPage));
            break;
        case MainGridClick::ShowSingleApplicationMessage:
            platform::showMessageBox(GridInSingleApplicationMessage, AppTitle, platform::MsgButtons::Ok,
                                     platform::MsgIcon::Information);
            break;
        case MainGridClick::PassToFloater:
            lfk::floaterWindow().CellClick(row, col, button);
            break;
        }
    });
}

void BelovedMirel::flx1_MouseMove(int, int, int, int) {
    skipOnFailure([&] {
        // Over the help column the pointer becomes a hand and the tooltip shows the help page's
        // address; anywhere else the arrow comes back and the tooltip is cleared.
        const bool overHelp = flx1->MouseCol() == MainGridHelpColumn;
        flx1->setCursor(overHelp ? Qt::PointingHandCursor : Qt::ArrowCursor);
        flx1->setToolTip(overHelp ? toQ(Text(SiteAddress) + Text(MainGridHelpPage)) : QString());
    });
}

} // namespace kv::typing
