#include "lfk/ui/finalizer_window.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/list_search.h"
#include "core/twips_cache.h"
#include "lfk/lfk_views.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/screen_metrics.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QThread>

#include <algorithm>

namespace kv::lfk {

using platform::toQ;

namespace {

const char16_t* const ColumnHeaders[MasterListColumns] = {
    u"No.",     u"Language", u"Font Encoding", u"Keyboard Layout", u"Move To", u"Top?",
    u"Bottom?", u"Up",       u"Down",          u"HotKey",          u"HotKey",  u"HELP"};

const char16_t* const ListOfMenuEntry[] = {nullptr, u"Sorted", u"Original", u"Finalized"};

// Places a control at its designed place, given in twips.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

QComboBox* comboAt(QWidget* parent, int left, int top, int width, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setGeometry(twips(left), twips(top), twips(width), combo->sizeHint().height());
    return combo;
}

QLabel* labelAt(QWidget* parent, const char* caption, int left, int top) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setAlignment(Qt::AlignCenter);
    label->adjustSize();
    label->move(twips(left), twips(top));
    return label;
}

Text choiceListName(int index) {
    return u"Choices-" + numberText(index);
}

} // namespace

koAllXmls::koAllXmls() {
    setWindowTitle(QStringLiteral("LFK (Language + Font + Keyboard) Settings (and) Finalizer"));
    setFont(arialFont(9));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // The filter row's frame starts at the top of the window, its controls where they were designed.
    constexpr int Fra1Top = 120;
    fra1 = new QFrame(central);
    place(fra1, 0, -120 + Fra1Top, 10560, 675 - Fra1Top);
    fra2 = new QFrame(central);
    place(fra2, 0, 360, 10575, 855);
    labFilterSearch[1] = labelAt(fra1, "Filter By", 120, 300 - Fra1Top);
    labFilterSearch[2] = labelAt(fra2, "Find Lfk", 120, 300);
    const int comboLefts[] = {840, 3120, 5400};
    for (std::size_t i = 1; i <= 3; ++i) {
        cbxFilters[i] = comboAt(fra1, comboLefts[i - 1], 240 - Fra1Top, 2175, "cbxFilters");
        cbxFinders[i] = comboAt(fra2, comboLefts[i - 1], 240, 2175, "cbxFinders");
    }
    labUpTo = labelAt(fra1, "Show Upto", 8130, 300 - Fra1Top);
    labUpTo->setToolTip(QStringLiteral("Hide LFKs After"));
    cbxUpto = comboAt(fra1, 9240, 240 - Fra1Top, 855, "cbxUpto");
    labGoTo = labelAt(fra2, "Go To LFK", 8160, 300);
    cbxGoTo = comboAt(fra2, 9240, 240, 855, "cbxGoTo");

    cmdFinalize = new QPushButton(QStringLiteral("Finalize the LFKs List"), central);
    cmdFinalize->setObjectName(QStringLiteral("cmdFinalize"));
    cmdFinalize->setFont(arialFont(9, true));
    cmdFinalize->setDefault(true);
    place(cmdFinalize, 10680, 105, 2625, 855);

    flx1 = new widgets::FlexGrid(central);
    flx1->setObjectName(QStringLiteral("flx1"));
    place(flx1, 120, 1320, 12540, 5655);
    flx1->setWordWrap(true);
    flx1->setExtendLastCol(true);

    Label1 = new QLabel(central);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::Box);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1->move(twips(120), twips(7560));
    Label1->hide();

    buildMenus();
    // The smallest size holds for the user's resizing too, not only for the opening size.
    setMinimumSize(FinalizerMinWidthPx, FinalizerMinHeightPx);
    resize(twips(14145), twips(7905));
    // The Filter row, then the Find row, each left to right; the button beside them; the grid.
    setTabOrderChain({cbxFilters[1], cbxFilters[2], cbxFilters[3], cbxUpto, cbxFinders[1], cbxFinders[2],
                      cbxFinders[3], cbxGoTo, cmdFinalize, flx1});

    grid_ = std::make_unique<FlexLfkGrid>(*flx1);
    upto_ = std::make_unique<ComboLfkCombo>(*cbxUpto);
    goTo_ = std::make_unique<ComboLfkCombo>(*cbxGoTo);
    list_ = std::make_unique<LfkMasterList>(*grid_, *upto_, *goTo_);
    for (std::size_t i = 0; i < 3; ++i) {
        filterCombos_[i] = std::make_unique<ComboLfkCombo>(*cbxFilters[i + 1]);
        finderCombos_[i] = std::make_unique<ComboLfkCombo>(*cbxFinders[i + 1]);
    }
    filters_ = std::make_unique<LfkFilters>(
        *list_,
        std::array<LfkCombo*, 3>{filterCombos_[0].get(), filterCombos_[1].get(), filterCombos_[2].get()},
        std::array<LfkCombo*, 3>{finderCombos_[0].get(), finderCombos_[1].get(), finderCombos_[2].get()});
    editing_ = std::make_unique<LfkGridEditing>(*list_);
    editing_->pause = [](int milliseconds, bool processEvents) {
        if (processEvents) QCoreApplication::processEvents();
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    };

    // Combos answer the user's own choice only; code selects their items quietly.
    for (std::size_t i = 1; i <= 3; ++i) {
        connect(cbxFilters[i], &QComboBox::activated, this, [this] { cbxFilters_Click(); });
        connect(cbxFinders[i], &QComboBox::activated, this, [this] { cbxFinders_Click(); });
    }
    connect(cbxUpto, &QComboBox::activated, this, [this] { cbxUpto_Click(); });
    connect(cbxGoTo, &QComboBox::activated, this, [this] { cbxGoTo_Click(); });
    connect(cmdFinalize, &QPushButton::clicked, this, [this] { cmdFinalize_Click(); });
    connect(flx1, &widgets::FlexGrid::BeforeEdit, this,
            [this](int row, int col, int, bool& cancel) { cancel = !editing_->BeforeEdit(row, col); });
    connect(flx1, &widgets::FlexGrid::AfterEdit, this,
            [this](int row, int col, bool) { editing_->AfterEdit(row, col); });
    connect(flx1, &widgets::FlexGrid::CellCheck, this,
            [this](int row, int col) { editing_->CellCheck(row, col); });
    connect(flx1, &widgets::FlexGrid::CellClick, this,
            [this](int row, int col, int) { editing_->CellClick(row, col); });
    connect(flx1, &widgets::FlexGrid::MouseDown, this, [this](int, int, int, int) { flx1_MouseDown(); });
    connect(flx1, &widgets::FlexGrid::MouseMove, this,
            [this](int button, int, int, int) { flx1_MouseMove(button); });
    connect(flx1, &widgets::FlexGrid::MouseUp, this, [this](int, int, int, int) { flx1_MouseUp(); });
    connect(flx1, &widgets::FlexGrid::MouseLeave, this, [this] { flx1_MouseLeave(); });
}

koAllXmls::~koAllXmls() = default;

void koAllXmls::buildMenus() {
    QMenuBar* bar = menuBar();
    // The entries stand on the window's own menu bar, also where the desktop has a global one.
    bar->setNativeMenuBar(false);
    auto entry = [&](int index, const char* caption) {
        mnuLoad[std::size_t(index)] = bar->addAction(QString::fromLatin1(caption));
        return mnuLoad[std::size_t(index)];
    };
    auto separator = [&](int index) { entry(index, "|")->setEnabled(false); };
    for (int i = 1; i <= 3; ++i)
        connect(entry(i, i == 1   ? "Load Sorted"
                         : i == 2 ? "Load Original"
                                  : "Load Finalized"),
                &QAction::triggered, this, [this, i] { mnuLoad_Click(i); });
    separator(4);
    QMenu* loadChoices = bar->addMenu(QStringLiteral("Load Choices"));
    mnuLoad[5] = loadChoices->menuAction();
    QMenu* saveChoices = bar->addMenu(QStringLiteral("Save Choices"));
    mnuLoad[6] = saveChoices->menuAction();
    for (int i = 1; i <= 5; ++i) {
        const QString caption = QStringLiteral("My Choice %1").arg(i);
        mniLoadChoice[std::size_t(i)] = loadChoices->addAction(caption);
        connect(mniLoadChoice[std::size_t(i)], &QAction::triggered, this,
                [this, i] { mniLoadChoice_Click(i); });
        mniSaveChoice[std::size_t(i)] = saveChoices->addAction(caption);
        connect(mniSaveChoice[std::size_t(i)], &QAction::triggered, this,
                [this, i] { mniSaveChoice_Click(i); });
    }
    separator(7);
    connect(entry(8, "FINALIZE"), &QAction::triggered, this, [this] { mnuLoad_Click(8); });
    separator(9);
    connect(entry(10, "Go to Top"), &QAction::triggered, this, [this] { mnuLoad_Click(10); });
    connect(entry(11, "Go to Bottom"), &QAction::triggered, this, [this] { mnuLoad_Click(11); });
}

void koAllXmls::setUpMasterListGrid() {
    flx1->setCols(MasterListColumns);
    flx1->setRows(2);
    flx1->setFixedRows(1);
    flx1->setFixedCols(0);
    for (int c = 0; c < MasterListColumns; ++c)
        flx1->setTextMatrix(0, c, ColumnHeaders[c]);
    for (int c = LanguageColumn; c <= KeyboardLayoutColumn; ++c)
        flx1->setColSortArrow(c, 1);
    flx1->setMergeCells(1);
    flx1->setMergeRow(0, true);
    flx1->setAllowUserEditing(true);
    flx1->setColComboItems(MoveToColumn, u"1");
    flx1->setColComboItems(HotkeyDigitColumn, Text(HotkeyDigitItems));
    flx1->setFillStyle(1);
}

void koAllXmls::load() {
    skipOnFailure([&] { SetUpFormIconCaption(this); });
    skipOnFailure([] { CacheTwipsPerPixel(); });
    HotkeyDigitColumn = 10;
    LoadSettingsLfks(screen);
    skipOnFailure([&] {
        fra1->setFrameShape(QFrame::NoFrame);
        fra2->setFrameShape(QFrame::NoFrame);
    });
    skipOnFailure([&] { setUpMasterListGrid(); });
    list_->LoadLfkList(u"Finalized");
    filters_->FillLfkFilterCombos();
    skipOnFailure([&] { placeFilterCombos(); });
    skipOnFailure([&] {
        if (screen.maximizedState == 1) {
            setWindowState(windowState() | Qt::WindowMaximized);
        } else {
            const PixelSize size = finalizerOpeningSize(screen, TwipsPerPixelX(), TwipsPerPixelY());
            resize(size.width, size.height);
        }
    });
    skipOnFailure([&] {
        std::vector<Text> languages;
        for (int i = 0; i < cbxFilters[1]->count(); ++i)
            languages.push_back(platform::fromQ(cbxFilters[1]->itemText(i)));
        list_->WriteAllTheLangNames(languages);
    });
}

void koAllXmls::placeFilterCombos() {
    const int gap = twips(120);
    for (std::size_t i = 1; i <= 3; ++i) {
        const int width = flx1->ColWidth(int(i)) / flx1->twipsPerPixel() + 23;
        cbxFilters[i]->resize(width, cbxFilters[i]->height());
        cbxFinders[i]->resize(width, cbxFinders[i]->height());
        if (i > 1) {
            const QComboBox* before = cbxFilters[i - 1];
            cbxFilters[i]->move(before->x() + before->width() + gap, cbxFilters[i]->y());
            cbxFinders[i]->move(cbxFilters[i]->x(), cbxFinders[i]->y());
        }
    }
    labUpTo->move(cbxFinders[3]->x() + cbxFinders[3]->width() + gap, labUpTo->y());
    labGoTo->move(labUpTo->x(), labGoTo->y());
    cbxUpto->move(labUpTo->x() + labUpTo->width() + gap, cbxUpto->y());
    cbxGoTo->move(cbxUpto->x(), cbxGoTo->y());
    // Wide columns must not push the choices out of their rows.
    for (QFrame* frame : {fra1, fra2})
        frame->resize(std::max(frame->width(), frame->childrenRect().right() + gap), frame->height());
}

void koAllXmls::fitGrid() {
    const QWidget* inner = centralWidget();
    flx1->resize(std::max(inner->width() - twips(240), 0),
                 std::max(inner->height() - flx1->y() - twips(120), 0));
}

void koAllXmls::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    skipOnFailure([&] { fitGrid(); });
    // The smallest size is only advice to a window manager; without one another client's resize
    // reaches the window as asked. It is undone, whoever asked; a size that comes back at once (a
    // window manager that tiles the window, a screen too small) is what governs the window, and
    // stays.
    const QSize smallest = minimumSize();
    if (!isVisible() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) ||
        (width() >= smallest.width() && height() >= smallest.height()))
        return;
    const auto now = std::chrono::steady_clock::now();
    if (size() == shrunkTo_ && now - grownBackAt_ < std::chrono::seconds(2)) return;
    shrunkTo_ = size();
    grownBackAt_ = now;
    QMetaObject::invokeMethod(
        this, [this] { resize(size().expandedTo(minimumSize())); }, Qt::QueuedConnection);
}

void koAllXmls::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shownOnce_) return;
    shownOnce_ = true;
    skipOnFailure([&] {
        if (isMaximized()) return;
        const QScreen* s = QGuiApplication::primaryScreen();
        if (s) move(s->availableGeometry().center() - rect().center());
    });
}

void koAllXmls::closeEvent(QCloseEvent* e) {
    if (!typingMainWindowClosing()) {
        e->ignore();
        hide();
        return;
    }
    skipOnFailure([&] {
        screen.lastScreenWidth = long(width()) * TwipsPerPixelX();
        screen.lastScreenHeight = long(height()) * TwipsPerPixelY();
    });
    const bool maximized = isMaximized();
    for (const LfkScreenKey& k : LfkScreenKeys)
        WriteSettingsLfksScreen(screen, k.key, maximized);
    setAttribute(Qt::WA_DeleteOnClose, true);
    e->accept();
}

void koAllXmls::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) RefreshLfkCopies();
}

void koAllXmls::loadList(TextView name, bool resetFilters) {
    if (resetFilters) filters_->resetFilters();
    list_->LoadLfkList(name);
    RefreshLfkViews();
}

void koAllXmls::mnuLoad_Click(int index) {
    switch (index) {
    case 1:
    case 2:
    case 3:
        loadList(ListOfMenuEntry[index], true);
        break;
    case 8:
        cmdFinalize_Click();
        break;
    case 10:
        skipOnFailure([&] { flx1->setTopRow(1); });
        break;
    case 11:
        skipOnFailure([&] { flx1->setTopRow(flx1->Rows() - 1); });
        break;
    default:
        break;
    }
}

void koAllXmls::mniLoadChoice_Click(int index) {
    // A choice never saved has no file: one plain word rather than the reader's problem reports.
    if (!fileExists(lfkListFilePath(choiceListName(index)))) {
        skipOnFailure([&] {
            platform::showMessageBox(u"'My Choice " + numberText(index) +
                                         u"' has not been saved yet.\r\n\r\nSave the LFKs list with "
                                         u"'Save Choices -> My Choice " +
                                         numberText(index) + u"' first; then it can be loaded.",
                                     AppTitle, platform::MsgButtons::Ok, platform::MsgIcon::Information);
        });
        return;
    }
    loadList(choiceListName(index), false);
}

void koAllXmls::mniSaveChoice_Click(int index) {
    list_->SaveLfkList(choiceListName(index));
}

void koAllXmls::cbxFilters_Click() {
    filters_->FilterBy();
}

void koAllXmls::cbxFinders_Click() {
    filters_->FindLfk();
}

void koAllXmls::cbxUpto_Click() {
    editing_->ShowUpto();
}

void koAllXmls::cbxGoTo_Click() {
    editing_->GoToLfk();
}

void koAllXmls::cmdFinalize_Click() {
    editing_->Finalize();
}

void koAllXmls::flx1_MouseDown() {
    editing_->MouseDown(flx1->MouseRow(), flx1->MouseCol());
}

void koAllXmls::dragImageOverRow(int row) {
    flx1->setCol(0);
    flx1->setRow(row);
    Label1->setGeometry(flx1->x() + flx1->CellLeft() / flx1->twipsPerPixel(),
                        flx1->y() + flx1->CellTop() / flx1->twipsPerPixel(), flx1->width(),
                        flx1->CellHeight() / flx1->twipsPerPixel());
    Label1->raise();
    Label1->show();
}

void koAllXmls::flx1_MouseMove(int button) {
    const int row = flx1->MouseRow(), col = flx1->MouseCol();
    if (editing_->dragInProgress && (button & 1) && row > 0) {
        skipOnFailure([&] { dragImageOverRow(row); });
        editing_->DragOver(row);
    }
    editing_->hoverCues(row, col);
    skipOnFailure([&] {
        if (col == HelpColumn) {
            flx1->viewport()->setCursor(Qt::PointingHandCursor);
            if (row > 0) flx1->setCellToolTipTextAt(row, HelpColumn, finalizerHelpAddress());
        } else {
            flx1->viewport()->unsetCursor();
        }
    });
}

void koAllXmls::flx1_MouseUp() {
    if (editing_->dragInProgress) {
        Label1->hide();
        flx1->Refresh();
    }
    editing_->MouseUp();
}

void koAllXmls::flx1_MouseLeave() {
    editing_->clearMoveToCues();
}

Text koAllXmls::lfkOfRow(int row) const {
    return list_->rowKey(row);
}

int koAllXmls::languageIndexOfRow(int row) const {
    return findItemExact(list_->lbxLangNames, flx1->TextMatrix(row, LanguageColumn));
}

} // namespace kv::lfk
