#include "lfk/ui/floater_window.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "lfk/lfk_master_list.h"
#include "lfk/ui/finalizer_window.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"
#include "winkit/grid_helpers.h"
#include "winkit/window_placement.h"
#include "winkit/window_text.h"

#include <QCloseEvent>
#include <QMenuBar>

#include <algorithm>

namespace kv::lfk {

namespace {

constexpr int Margin = 120;           // twips
constexpr int MinOptionsWidth = 2100; // twips
constexpr int SelectedColumn = 5;

QColor colourOf(std::uint32_t rgb) {
    return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

const char16_t* const HeaderTexts[MasterListColumns] = {
    u"No.",     u"Language", u"Font Encoding", u"Keyboard Layout", u"",       u"Selected",
    u"Bottom?", u"Up",       u"Down",          u"HotKey",          u"HotKey", u"HELP"};

} // namespace

BelovedMirelGrace::BelovedMirelGrace()
    : selection_(floaterTyping(), [this](long row) { return rowKey(row); }),
      options_(selection_, floaterTyping(), *this) {
    setWindowTitle(QStringLiteral("Lfks Floater"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFont(arialFont(9));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    flx1 = new widgets::FlexGrid(central);
    flx1->setObjectName(QStringLiteral("flx1"));
    flx1->setCols(MasterListColumns);
    flx1->setGeometry(twips(120), twips(120), twips(8800), twips(2880));
    flx1->setScrollBars(2);
    flx1->setAllowUserResizing(1);

    lbxOptions = new QListWidget(central);
    lbxOptions->setObjectName(QStringLiteral("lbxOptions"));
    lbxOptions->move(twips(120), twips(3120));

    menuBar()->setNativeMenuBar(false);
    mnuShowHide = menuBar()->addAction(QStringLiteral("Show/Hide Options"));
    mnuShowHide->setObjectName(QStringLiteral("mnuShowHide"));
    resize(twips(9150), twips(5580));

    selection_.painted = [this](long row) { paintRows(row); };
    connect(mnuShowHide, &QAction::triggered, this, [this] { mnuShowHide_Click(); });
    connect(lbxOptions, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (showingOption_) return;
        options_.setOption(lbxOptions->row(item), item->checkState() == Qt::Checked);
    });
    connect(flx1, &widgets::FlexGrid::MouseDown, this, [this](int, int, int, int) { checkHandled_ = false; });
    connect(flx1, &widgets::FlexGrid::CellCheck, this, [this](int row, int col) {
        checkHandled_ = true;
        flx1_CellClick(row, col, 1);
    });
    connect(flx1, &widgets::FlexGrid::CellClick, this, [this](int row, int col, int button) {
        if (!checkHandled_) flx1_CellClick(row, col, button);
        checkHandled_ = false;
        flx1_Click();
    });
    connect(flx1, &widgets::FlexGrid::AfterUserResize, this, [this](int, int) { Form_Resize(); });
}

BelovedMirelGrace::~BelovedMirelGrace() = default;

void BelovedMirelGrace::load() {
    skipOnFailure([&] { SetUpForm(this, true, false); });
    skipOnFailure([&] { floaterTyping().setFloaterWindow(WindowRef(windowHandleNumber(this))); });
    SetUpGrid();
    options_.FillFloaterOptions();
    skipOnFailure([&] {
        lbxOptions->resize(lbxOptions->sizeHintForColumn(0) + 2 * lbxOptions->frameWidth() + 4,
                           lbxOptions->sizeHintForRow(0) * lbxOptions->count() +
                               2 * lbxOptions->frameWidth());
    });
    skipOnFailure([&] { flx1->AutoSize(0, flx1->Cols() - 1, 0, 0, false, 30); });
    Form_Resize();
}

Text BelovedMirelGrace::rowKey(long row) const {
    return flx1->TextMatrix(int(row), LanguageColumn) + u"-" +
           flx1->TextMatrix(int(row), FontEncodingColumn) + u"-" +
           flx1->TextMatrix(int(row), KeyboardLayoutColumn);
}

void BelovedMirelGrace::SetUpGrid() {
    skipOnFailure([&] {
        widgets::FlexGrid& master = *forms::instance<koAllXmls>().flx1;
        flx1->setRedraw(false);
        flx1->setRows(master.Rows());
        flx1->setFixedRows(1);
        flx1->setFixedCols(1);
        flx1->setMergeCells(1);
        flx1->setFillStyle(1);
        for (int c = 4; c <= 8; ++c)
            flx1->setColHidden(c, true);
        flx1->setColHidden(SelectedColumn, false);
        flx1->setColHidden(flx1->Cols() - 1, true);
        for (int c = 0; c < flx1->Cols(); ++c)
            flx1->setColWidth(c, master.ColWidth(c));
        for (int c = 0; c < MasterListColumns; ++c)
            flx1->setTextMatrix(0, c, HeaderTexts[c]);
        flx1->setMergeRow(0, true);
        for (int c : {HotkeyKeyColumn, 10}) {
            flx1->setColAlignment(c, widgets::flex_align::CenterCenter);
            flx1->setFixedAlignment(c, widgets::flex_align::CenterCenter);
        }
        flx1->setColAlignment(SelectedColumn, widgets::flex_align::CenterCenter);
        flx1->setColResizable(SelectedColumn, false);
        flx1->setColResizable(0, false);
        for (int r = 1; r < master.Rows(); ++r) {
            flx1->setRowHidden(r, master.RowHidden(r));
            for (int c : {0, 1, 2, 3, 4, HotkeyKeyColumn, 10})
                flx1->setTextMatrix(r, c, master.TextMatrix(r, c));
            if (flx1->CellCheckedAt(r, SelectedColumn) == 0)
                flx1->setCellCheckedAt(r, SelectedColumn, look(r) == RowLook::Chosen ? 1 : 2);
        }
        flx1->AutoSize(0, flx1->Cols() - 1, 0, 0, false, 30);
        flx1->setRedraw(true);
    });
    flx1->setRedraw(true);
}

void BelovedMirelGrace::paintRow(int row, RowLook rowLook) {
    const RowColours colours = rowColours(rowLook);
    for (int c = flx1->FixedCols(); c <= flx1->Cols() - 2; ++c)
        flx1->setCellBackColorAt(row, c, colourOf(colours.background));
    flx1->setCellCheckedAt(row, SelectedColumn, colours.ticked ? 1 : 2);
    if (rowLook == RowLook::NoLongerChosen)
        flx1->setCellForeColorAt(row, SelectedColumn, QColor(0, 0, 0));
    else
        flx1->setCellBackColorAt(row, SelectedColumn, colourOf(colours.selectedCell));
}

void BelovedMirelGrace::paintLooks() {
    flx1->setRedraw(false);
    for (int r = 1; r < flx1->Rows(); ++r)
        skipOnFailure([&] { paintRow(r, look(r)); });
    flx1->setRedraw(true);
}

void BelovedMirelGrace::setRowLook(long row, RowLook rowLook) {
    selection_.setLook(row, rowLook);
    paintLooks();
}

void BelovedMirelGrace::paintRows(long chosenRow) {
    paintLooks();
    skipOnFailure([&] {
        if (chosenRow == 1)
            flx1->setTopRow(1);
        else if (!flx1->RowIsVisible(int(chosenRow)))
            flx1->setTopRow(int(chosenRow) - 1);
    });
    emit selectionPainted(chosenRow);
}

void BelovedMirelGrace::flx1_CellClick(long row, long col, long button) {
    selection_.CellClick(row, col, button);
}

void BelovedMirelGrace::flx1_CellClick_Independent(long row, long col, long button,
                                                   bool justChangeRowColorOnly) {
    selection_.CellClickIndependent(row, col, button, justChangeRowColorOnly);
}

std::optional<bool> BelovedMirelGrace::GetMeThatVVG_FrmBelovedMirelGrace(long number) const {
    return selection_.GetMeThatVVG(number);
}

void BelovedMirelGrace::SetMeThatVVG_FrmBelovedMirelGrace(long number, bool value) {
    selection_.SetMeThatVVG(number, value);
}

void BelovedMirelGrace::ResetTheScreen() {
    options_.ResetTheScreen();
}

void BelovedMirelGrace::mnuShowHide_Click() {
    options_.mnuShowHide_Click();
}

void BelovedMirelGrace::flx1_Click() {
    if (focusedTypingHintShown_) return;
    focusedTypingHintShown_ = true;
    if (!floaterTyping().singleApplicationMode() || options_.ticked(floater_option::HookTheTypingWindow))
        return;
    skipOnFailure([] {
        platform::showMessageBox(
            u"For Grid-based 'focused, single-application' typing using this floater, open (or revisit, if "
            u"already opened) the application, say 'A', in which you want to type focusedly.\r\n\r\n"
            u"Thereafter, check the 'Hook the Typing Window' option in the 'LFKs Floater'. You can then "
            u"proceed to focusedly type in 'A', seamlessly.",
            AppTitle, platform::MsgButtons::Ok, platform::MsgIcon::Information);
    });
}

void BelovedMirelGrace::showOption(int item, bool ticked, TextView text) {
    showingOption_ = true;
    skipOnFailure([&] {
        while (lbxOptions->count() <= item) {
            auto* added = new QListWidgetItem(lbxOptions);
            added->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            added->setCheckState(Qt::Unchecked);
        }
        QListWidgetItem* it = lbxOptions->item(item);
        it->setText(platform::toQ(text));
        it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    });
    showingOption_ = false;
}

void BelovedMirelGrace::setTopMost(bool on) {
    if (on)
        SetTopMost(this);
    else
        SetNotTopMost(this);
}

void BelovedMirelGrace::setColumnHidden(int column, bool hidden) {
    flx1->setColHidden(column, hidden);
}

void BelovedMirelGrace::showOptionsList(bool shown) {
    lbxOptions->setVisible(shown);
}

int BelovedMirelGrace::rowsShown() const {
    int shown = 1;
    int room = flx1->Height() - 2 * flx1->borderPixels() * flx1->twipsPerPixel() - flx1->RowHeight(0);
    for (int r = std::max(flx1->TopRow(), 1); r < flx1->Rows() && room > 0; ++r) {
        if (flx1->RowHidden(r)) continue;
        ++shown;
        room -= flx1->RowHeight(r);
    }
    return shown;
}

void BelovedMirelGrace::resizeTwips(int widthTwips, int heightTwips) {
    const int tpp = flx1->twipsPerPixel();
    const QSize size((widthTwips + tpp - 1) / tpp, (heightTwips + tpp - 1) / tpp);
    if (size != this->size()) resize(size);
}

void BelovedMirelGrace::Form_Resize() {
    if (widening_) return;
    skipOnFailure([&] {
        const int tpp = flx1->twipsPerPixel();
        const QWidget* client = centralWidget();
        const int windowWidth = width() * tpp, windowHeight = height() * tpp;
        const int f = windowWidth - client->width() * tpp;
        const int g = windowHeight - client->height() * tpp;
        const bool listShown = !lbxOptions->isHidden();
        const int listLeft = lbxOptions->x() * tpp;
        const int listHeight = listShown ? lbxOptions->height() * tpp : 0;
        if (listShown && f + listLeft + MinOptionsWidth + Margin > windowWidth) {
            widening_ = true;
            resizeTwips(f + listLeft + MinOptionsWidth + Margin, windowHeight);
            widening_ = false;
            return;
        }
        const int n = std::min(7, flx1->Rows() - 1);
        const int contentHeight = int(GridContentHeight(*flx1, n));
        int newHeight = windowHeight;
        int listTop = lbxOptions->y() * tpp;
        if (flx1->Height() > contentHeight) {
            flx1->setHeight(contentHeight);
            listTop = flx1->Top() + contentHeight + Margin;
            newHeight = listTop + g + listHeight + Margin;
        } else {
            const int before = flx1->Height();
            flx1->setHeight(std::max(
                client->height() * tpp - Margin - Margin - (listShown ? listHeight + Margin : 0), 0));
            const int shown = rowsShown();
            if (shown > n + 1 || shown < 2) {
                flx1->setHeight(before);
                newHeight =
                    listShown ? listTop + g + listHeight + Margin : flx1->Top() + flx1->Height() + g + Margin;
            } else {
                listTop = flx1->Top() + flx1->Height() + Margin;
                newHeight =
                    listShown ? listTop + g + listHeight + Margin : flx1->Top() + flx1->Height() + g + Margin;
            }
        }
        lbxOptions->move(lbxOptions->x(), listTop / tpp);
        const int gridWidth = int(GridContentWidth(*flx1));
        flx1->setWidth(gridWidth);
        int newWidth = flx1->Left() + f + gridWidth + Margin;
        if (listShown) {
            int listWidth = gridWidth;
            if (listWidth < MinOptionsWidth) {
                listWidth = MinOptionsWidth;
                newWidth = f + listLeft + MinOptionsWidth + Margin;
            }
            lbxOptions->resize(listWidth / tpp, lbxOptions->height());
        }
        resizeTwips(newWidth, newHeight);
        if (!columnsAutoSized_) {
            flx1->AutoSize(0, flx1->Cols() - 1, 0, 0, false, 30);
            columnsAutoSized_ = true;
        }
    });
}

void BelovedMirelGrace::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void BelovedMirelGrace::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shownOnce_) return;
    shownOnce_ = true;
    skipOnFailure([&] { centreOnOwner(this); });
}

void BelovedMirelGrace::closeEvent(QCloseEvent* e) {
    if (!typingMainWindowClosing()) {
        e->ignore();
        ResetTheScreen();
        hide();
        return;
    }
    setAttribute(Qt::WA_DeleteOnClose, true);
    e->accept();
}

void FloaterGridView::SetUpGrid() {
    forms::instance<BelovedMirelGrace>().SetUpGrid();
}

} // namespace kv::lfk
