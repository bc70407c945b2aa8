/*
 * Builds the koppset window, whose three-column grid shows each setting's number, prompt and
 * chosen value, and stores that choice column through GeneralSettingsStore. GridCells lets the
 * store read and write column 2 directly, so loading, writing and value lookups all go through the
 * grid. An edit is allowed only in the prompt column, which temporarily becomes a drop-down of
 * choices. AfterEdit then moves the pick into column 2, puts the prompt back, writes the row and
 * applies that row's effect through the installed SettingsWindowTypingAccess. Closing only hides
 * the window, unless the typing side reports that it is shutting down.
 */
#include "settings/ui/general_settings_window.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "base/twips.h"
#include "base/whole_number.h"
#include "core/keyed_settings.h"
#include "platform/qt/qt_text.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"
#include "winkit/grid_helpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QTimer>

#include <algorithm>

namespace kv {

using platform::fromQ;
using platform::toQ;
using widgets::FlexGrid;

namespace {

// Empty until start-up installs an access. Every typing-side effect below checks it first.
ServiceSlot<SettingsWindowTypingAccess> g_typing{u"settings window typing access"};

constexpr unsigned long ChoiceBack = 0xEFEFFF; // &HEFEFFF, as 0xBBGGRR
// Positions and widths are in twips. Pixel sizes come from dividing by the grid's twips per pixel.
constexpr int GridLeftTw = 120, GridTopTw = 120, GridWidthTw = 14160, WindowWidthTw = 14355;

// The grid's "Your choice" column as the store sees it.
class GridCells : public GeneralSettingsCells {
  public:
    // Row numbers are cast to int for the grid. Column 2 is the only column the store sees.
    explicit GridCells(FlexGrid& grid) : grid_(grid) {}
    long rowCount() const override { return grid_.Rows(); }
    Text choiceText(long row) const override { return grid_.TextMatrix(int(row), 2); }
    void setChoiceText(long row, const Text& text) override { grid_.setTextMatrix(int(row), 2, text); }

  private:
    FlexGrid& grid_;
};

QString gridFontFamily() {
    // Uses Consolas when it is installed, otherwise the system's fixed-width font.
    if (IsFontInstalled(u"Consolas")) return QStringLiteral("Consolas");
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

} // namespace

SettingsWindowTypingAccess* setSettingsWindowTypingAccess(SettingsWindowTypingAccess* access) {
    return g_typing.install(access);
}

long GeneralSettingsWindow::value(long n) {
    // Goes through the window's single instance, so the first read creates the window.
    return forms::instance<koppset>().GetSettingValueAt(n);
}

Text GeneralSettingsWindow::choiceText(long n) {
    FlexGrid& g = *forms::instance<koppset>().flx1;
    // A row outside the grid gives empty text instead of failing.
    return n >= 0 && n < g.Rows() ? g.TextMatrix(int(n), 2) : Text();
}

koppset::koppset() : QWidget(nullptr) {
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    flx1 = new FlexGrid(this);
    flx1->setObjectName(QStringLiteral("flx1"));
    QFont font(gridFontFamily());
    font.setPointSize(9);
    flx1->setFont(font);
    flx1->setCols(3);
    flx1->setFixedRows(1);
    flx1->setFixedCols(1);
    flx1->setAllowUserEditing(true);
    flx1->setAllowUserResizing(1);
    flx1->setLeft(GridLeftTw);
    flx1->setTop(GridTopTw);
    flx1->setWidth(GridWidthTw);
    // Both grid signals are forwarded to named handlers, which tests can call directly.
    connect(flx1, &FlexGrid::BeforeEdit, this, [this](int row, int col, int reason, bool& cancel) {
        flx1_BeforeEdit(row, col, reason, cancel);
    });
    connect(flx1, &FlexGrid::AfterEdit, this,
            [this](int row, int col, bool changed) { flx1_AfterEdit(row, col, changed); });
}

void koppset::load() {
    // Each step is guarded on its own, so one failing step does not skip the later ones. The
    // folder is set before the grid is built because the prompts and values come from the store.
    skipOnFailure([&] { SetUpForm(this, true, true); });
    skipOnFailure([&] { store.setFolder(GetBaseFolder(TypingDataFolderName)); });
    skipOnFailure([&] { SetUpSettingsGrid(); });
    skipOnFailure([&] { LoadSettingsGeneral(); });
}

void koppset::SetUpSettingsGrid() {
    std::vector<Text> prompts;
    const long longest = store.LoadSettingsPrompts(prompts);
    // There is always at least the header row. prompts[0] is never shown, since row n takes
    // prompts[n].
    const int rows = std::max<int>(1, int(prompts.size()));
    flx1->setRows(rows);
    for (int n = 1; n < rows; ++n) {
        flx1->setTextMatrix(n, 0, numberText(n));
        flx1->setCellComboCueAt(n, 1, 1);
        flx1->setTextMatrix(n, 1, prompts[std::size_t(n)]);
    }
    flx1->setTextMatrix(0, 0, u"No.");
    flx1->setTextMatrix(0, 1, u"Setting choices");
    flx1->setTextMatrix(0, 2, u"Your choice");

    const int tpp = flx1->twipsPerPixel();
    const int comboButtonTw = 16 * tpp;
    const int border = GridBorderWidth(*flx1, 2) * tpp;
    flx1->setColWidth(0, flx1->TextWidth(u"No.") + 120);
    // `longest` is the index of the longest prompt. When it is zero or below, the width is
    // measured on empty text.
    const Text& longestPrompt = longest > 0 ? prompts[std::size_t(longest)] : Text();
    // For example, with 15 twips per pixel and a 3000-twip prompt: 3000 × 1.32 + 240 + 90 = 4290
    // twips.
    flx1->setColWidth(1, int(roundHalfEven(flx1->TextWidth(longestPrompt) * 1.32 + comboButtonTw + 90)));
    // The choice column takes whatever width is left, but never less than one pixel.
    flx1->setColWidth(2, std::max(tpp, GridWidthTw - border - flx1->ColWidth(0) - flx1->ColWidth(1)));

    for (int n = 1; n < rows; ++n) {
        flx1->setCellFontBoldAt(n, 2, true);
        flx1->setCellBackColorAt(n, 2, FlexGrid::fromBgr(ChoiceBack));
    }
    // Rows 2 and 6 are coloured differently. The guards keep a short grid from touching rows it
    // lacks.
    if (rows > 2) {
        flx1->setCellBackColorAt(2, 2, FlexGrid::fromBgr(0xFFFFFF));
        flx1->setCellBackColorAt(2, 1, FlexGrid::fromBgr(0xEFFFEF));
    }
    if (rows > 6) {
        flx1->setCellBackColorAt(6, 2, FlexGrid::fromBgr(0xFFFFFF));
        flx1->setCellBackColorAt(6, 1, FlexGrid::fromBgr(0xE0FFFF));
    }

    // Every row visible without scrolling; the window fits the grid.
    flx1->setScrollBars(0);
    // Height is every row at the height of row 1 (row 0 when only the header exists), plus the
    // border. For example, 10 rows of 240 twips with a 30-twip border give 2430 twips.
    flx1->setHeight(rows * flx1->RowHeight(std::min(1, rows - 1)) + border);
    // The window's pixel size is derived from the twip layout.
    setFixedSize((WindowWidthTw - GridLeftTw / 2) / tpp, (GridTopTw * 2 + flx1->Height()) / tpp);
}

void koppset::LoadSettingsGeneral() {
    GridCells cells(*flx1);
    store.LoadSettingsGeneral(cells);
}

void koppset::WriteSettingsGeneralDirect(TextView header, TextView value) {
    store.WriteSettingsGeneralDirect(header, value);
}

void koppset::WriteSettingsGeneral(TextView header) {
    const GridCells cells(*flx1);
    store.WriteSettingsGeneral(header, cells);
}

long koppset::GetSettingValueAt(long n) const {
    const GridCells cells(*flx1);
    return kv::GetSettingValueAt(cells, n);
}

void koppset::flx1_BeforeEdit(int row, int col, int, bool& cancel) {
    // The edit is refused unless every check below passes. An early return or a failure therefore
    // leaves the cell closed.
    cancel = true;
    skipOnFailure([&] {
        if (col != 1) return; // numbers and chosen values are never edited
        const std::vector<Text> headers = store.headerLines();
        // Headers are indexed by row number, so only rows that have a header can be edited.
        if (row < 1 || std::size_t(row) >= headers.size()) return;
        const Text choices = store.LoadSettingChoices(headers[std::size_t(row)]);
        if (choices.empty()) return;
        // The combo editor overwrites column 1 with the pick. The prompt is saved here so that
        // AfterEdit can restore it.
        SavedPromptText = flx1->TextMatrix(row, 1);
        flx1->setColComboItems(1, choices);
        cancel = false;
        // The list opens on the present choice: the editor made now opens its list after this, in
        // the order the two were queued.
        QTimer::singleShot(0, flx1, [this, current = toQ(flx1->TextMatrix(row, 2))] {
            if (auto* box = qobject_cast<QComboBox*>(flx1->activeEditor()))
                box->setCurrentIndex(std::max(0, box->findText(current)));
        });
    });
}

void koppset::flx1_AfterEdit(int row, int col, bool changed) {
    if (col != 1 || !changed) return;
    skipOnFailure([&] {
        // The pick moves to the choice column and the prompt returns to column 1.
        flx1->setTextMatrix(row, 2, flx1->TextMatrix(row, 1));
        flx1->setTextMatrix(row, 1, SavedPromptText);
    });
    if (row == 1) {
        skipOnFailure([&] {
            const Text shown = flx1->TextMatrix(row, 2);
            long t = 0;
            Text toolLine;
            // In row 1, a whole number of at most five characters is replaced by the store's tool
            // line, when the store has one.
            if (shown.size() <= 5 && wholeNumberOf(shown, t) && store.toolLine(t, toolLine))
                flx1->setTextMatrix(row, 2, toolLine);
        });
    }
    skipOnFailure([&] {
        const std::vector<Text> headers = store.headerLines();
        // The choice is written under the row's header. A row with no header writes nothing.
        if (std::size_t(row) < headers.size()) WriteSettingsGeneral(headers[std::size_t(row)]);
    });
    skipOnFailure([&] { applyRowEffect(row); }); // a failed write still applies the effect
}

void koppset::applyRowEffect(int row) {
    const Text choice = flx1->TextMatrix(row, 2);
    auto selectKey = [](long slot, long key) {
        // Does nothing when no typing access is installed.
        g_typing.ifInstalled([&](SettingsWindowTypingAccess& t) { t.setLfkSelectKey(slot, key); });
    };
    switch (row) {
    case 2: {
        // 1 and 2 keep the link and every other value removes it, as the load does.
        const long v = GetSettingValueAt(2);
        if (v == 1 || v == 2)
            CreateStartupLink();
        else
            DeleteStartupLink();
        break;
    }
    case 10:
    case 11:
    case 12:
        // Rows 10, 11 and 12 map to slots 1, 2 and 3.
        selectKey(row - 9, lfkSelectKeyOfChoice(row, choice));
        break;
    case 22:
        g_typing.ifInstalled([this](SettingsWindowTypingAccess& t) {
            // Mode 1 is used only when setting 22 is exactly 1, and mode 0 otherwise.
            t.setMainGridRowSizingMode(GetSettingValueAt(22) == 1 ? 1 : 0);
        });
        break;
    default:
        break;
    }
}

void koppset::paintRow13(bool highlighted) {
    // Row 13 exists only when the grid has more than 13 rows.
    if (flx1->Rows() <= 13) return;
    const QPalette pal = QApplication::palette();
    for (int c = 1; c < flx1->Cols(); ++c) {
        flx1->setCellForeColorAt(13, c, highlighted ? QColor(Qt::white) : QColor(Qt::black));
        const QColor back =
            highlighted ? pal.color(QPalette::Highlight) : FlexGrid::fromBgr(c == 1 ? 0xFFFFFF : ChoiceBack);
        flx1->setCellBackColorAt(13, c, back);
    }
}

void koppset::ShowNoticesRow() {
    skipOnFailure([&] {
        show();
        if (flx1->Rows() > 13) {
            flx1->setRow(13);
            flx1->setCol(1);
        }
        paintRow13(true);
        show();
        raise();
        activateWindow();
    });
}

void koppset::closeEvent(QCloseEvent* e) {
    bool closing = false;
    skipOnFailure([&] {
        // Without an installed access, `closing` stays false and the window only hides.
        SettingsWindowTypingAccess* t = g_typing.getOrReport();
        closing = t && t->closingProcessStarted();
    });
    if (closing) {
        // A real close also deletes the window.
        setAttribute(Qt::WA_DeleteOnClose, true);
        e->accept();
        return;
    }
    // An ordinary close is refused and the window is hidden instead. The row 13 highlight from
    // ShowNoticesRow is cleared first.
    e->ignore();
    skipOnFailure([&] { paintRow13(false); });
    hide();
}

void koppset::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Centring happens only on the first show, so a window the user has moved keeps its place
    // across hide and show.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Centred on the owner (the typing main window), or on the screen when there is none.
    centreOnOwner(this);
}

} // namespace kv
