/*
 * Shows every character of one installed font at a time, picked from an editable font list that is
 * mirrored by a list view sharing its model, with a size stepper, layout check boxes and a panel
 * that describes the character at the caret. Picking a font runs ShowFontCharacters, or
 * LoadFontBytes in 8-bit mode, and hands a Detection adapter to detectFontCharacters so that it
 * can read the check boxes and report progress. The check boxes rerun convertLayout over the
 * current text through runConverter. Loads and conversions yield to the event loop, so busy_
 * counts them and closeEvent refuses to close while any is running. loadingCharacters silences the
 * font-list and caret handlers while a load is under way.
 */
#include "viewers/ui/font_viewer_window.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "platform/cursor.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "viewers/ui/viewer_controls.h"
#include "viewers/uni_fonts.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::viewers {

using platform::fromQ;
using platform::toQ;

namespace {

// Holds the opener that setFontConverterOpener installs; the Tools menu item reaches it only
// through ifInstalled, so with none installed the click does nothing.
ServiceSlot<FontConverterOpener> g_converterOpener{u"font converter opener"};

// Sorts the entries as a sorted list keeps them.
void sortComboItems(QComboBox* combo) {
    // The texts are rewritten row by row in sorted order while the item count stays the same; for
    // example "arial", "Zapf", "Book" becomes "arial", "Book", "Zapf".
    std::vector<Text> names;
    for (int i = 0; i < combo->count(); ++i)
        names.push_back(fromQ(combo->itemText(i)));
    sortIgnoringCase(names);
    for (int i = 0; i < int(names.size()); ++i)
        combo->setItemText(i, toQ(names[std::size_t(i)]));
}

// Passed as the yield callback to byte filling, detection and conversion, so clicks and close
// requests can arrive in the middle of them; busy_ and loadingCharacters exist to guard that.
void yieldToEvents() {
    QCoreApplication::processEvents();
}

} // namespace

// Returns whichever opener was installed before this call.
FontConverterOpener* setFontConverterOpener(FontConverterOpener* opener) {
    return g_converterOpener.install(opener);
}

// The window as the detection sees it.
class kopviewer::Detection : public DetectionView {
  public:
    // Holds a reference to the window, so it must not outlive it; ShowFontCharacters keeps it on
    // its own stack for the length of one detection.
    explicit Detection(kopviewer& w) : w_(w) {}
    // The "Show values" box decides whether each character comes with its value.
    bool showValues() override { return w_.chbAscii->isChecked(); }
    bool eachOnItsLine() override { return w_.chbVertical->isChecked(); }
    // Follows the tick on "Values upto 255 only".
    bool eightBit() override { return w_.eightBitMode(); }
    // The progress text goes into the yellow box, which is sized over the character area and
    // raised above it.
    void showProgress(TextView text) override { w_.showProgressBox(text); }
    void setProgressText(TextView text) override { w_.tInfo->setPlainText(toQ(text)); }
    void setCount(TextView text) override { w_.tCount->setText(toQ(text)); }
    void yield() override { yieldToEvents(); }

  private:
    kopviewer& w_;
};

kopviewer::kopviewer() {
    setWindowTitle(QStringLiteral("Font Viewer"));
    setFont(namedFont("Arial", 9));
    setWindowState(Qt::WindowMaximized);
    auto* central = new QWidget(this);
    setCentralWidget(central);

    chbVertical = new QCheckBox(QStringLiteral("Show each character in a separate line"), central);
    chbVertical->adjustSize();
    chbVertical->move(twips(120), twips(120));
    chbAscii = new QCheckBox(QStringLiteral("Show values"), central);
    chbAscii->adjustSize();
    chbAscii->move(twips(3330), twips(120));
    // Index 0 is "-" at 4920 twips and index 1 is "+" at 5280; the index also becomes the
    // direction that bplus_Click passes to NextFontSize.
    const char* signs[] = {"-", "+"};
    const int lefts[] = {4920, 5280};
    for (std::size_t i = 0; i < bplus.size(); ++i) {
        bplus[i] = new QPushButton(QString::fromLatin1(signs[i]), central);
        bplus[i]->setFont(namedFont("MS Sans Serif", 12));
        bplus[i]->setAutoDefault(true); // Enter presses it, as Space does
        placeTwips(bplus[i], lefts[i], 120, 300, 315);
        connect(bplus[i], &QPushButton::clicked, this, [this, i] { bplus_Click(int(i)); });
    }
    // The size box starts at 20 and is read-only: only the two buttons change it, and NextFontSize
    // reads its number back from it.
    tsize = new QLineEdit(QStringLiteral("20"), central);
    tsize->setAlignment(Qt::AlignCenter);
    tsize->setReadOnly(true);
    placeTwips(tsize, 5610, 120, 345, 315);
    // A caption wider here than as designed pushes the controls after it to the right.
    const int overlap = chbVertical->geometry().right() + twips(120) - chbAscii->x();
    // For example, if the first check box's right edge plus 120 twips lands 10 px past the second
    // box's left edge, that box, both buttons and the size box all move 10 px to the right.
    if (overlap > 0)
        for (QWidget* w : std::initializer_list<QWidget*>{chbAscii, bplus[0], bplus[1], tsize})
            w->move(w->x() + overlap, w->y());

    // The font list's box; its width is part of every minimum-width calculation and of
    // Form_Resize.
    fontListBox_ = new QWidget(central);
    auto* listLayout = new QVBoxLayout(fontListBox_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    cmbFonts = new QComboBox(fontListBox_);
    // Typed text is never inserted and no completer runs, so the only handling of typing is
    // eventFilter passing keys to cmbFonts_KeyPress.
    cmbFonts->setEditable(true);
    cmbFonts->setInsertPolicy(QComboBox::NoInsert);
    cmbFonts->setCompleter(nullptr);
    cmbFonts->lineEdit()->installEventFilter(this);
    cmbFontsList = new QListView(fontListBox_);
    // Because the list view uses the combo's own model, both always hold the same entries;
    // syncFontList keeps the highlighted row in step.
    cmbFontsList->setModel(cmbFonts->model());
    cmbFontsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listLayout->addWidget(cmbFonts);
    listLayout->addWidget(cmbFontsList, 1);
    placeTwips(fontListBox_, 0, 0, 2115, 3000);

    // Stays hidden until the first font has loaded.
    tChars = new widgets::RichTextBox(central);
    tChars->setFont(namedFont("Arial", 20.25));
    tChars->setReadOnly(true);
    tChars->setUndoRedoEnabled(false);
    tChars->setSelectionBar(true);
    tChars->setTabChangesFocus(true);
    tChars->move(twips(90), twips(600));
    tChars->hide();

    tCount = new QLineEdit(central);
    tCount->setFont(namedFont("MS Sans Serif", 9.75));
    tCount->setFrame(false);
    tCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tCount->setReadOnly(true);
    tCount->setStyleSheet(QStringLiteral("background: palette(button);"));
    tCount->resize(twips(1815), twips(315));

    // The progress box stays hidden until showProgressBox runs.
    tInfo = new QPlainTextEdit(central);
    tInfo->setFont(namedFont("MS Sans Serif", 9.75, true));
    tInfo->setReadOnly(true);
    tInfo->setStyleSheet(QStringLiteral("background: rgb(255, 255, 128);"));
    placeTwips(tInfo, 600, 2520, 6000, 700);
    tInfo->hide();

    // Holds the explanation text that load fills in.
    Text1 = new QPlainTextEdit(central);
    Text1->setFont(namedFont("MS Sans Serif", 9.75));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setGeometry(twips(90), 0, twips(6000), twips(1095));

    // Describes the character at the caret; tChars_SelChange fills it.
    tDisp = new QTextEdit(central);
    tDisp->setFont(namedFont("Arial", 14.25));
    tDisp->setReadOnly(true);
    tDisp->resize(twips(2115), twips(1095));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    mnuToolsFontConverter = tools->addAction(QStringLiteral("Font Encodings Converter (A Related Tool)"));
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    mnuOptionsAsciiOnly = options->addAction(QStringLiteral("Values upto 255 only "));
    mnuOptionsAsciiOnly->setCheckable(true);
    mnuOptionsEditableArea = options->addAction(QStringLiteral("Allow for editing of characters"));
    mnuOptionsEditableArea->setCheckable(true);
    mnuOptionsAscForAnsiPage = options->addAction(QStringLiteral("Consider code page values"));
    mnuOptionsAscForAnsiPage->setCheckable(true);
    mnuOptionsAscForAnsiPage->setChecked(true);
    // This option starts ticked and is never shown, so the user cannot change it.
    mnuOptionsAscForAnsiPage->setVisible(false);
    mnuOptionsNoVertical = options->addAction(QStringLiteral("Do not show vertically-oriented fonts"));
    mnuOptionsNoVertical->setCheckable(true);
    // Starts ticked; unticking it refills the list with every family, and ticking it again leaves
    // the list as it is.
    mnuOptionsNoVertical->setChecked(true);
    mnuCharacters = menuBar()->addAction(QStringLiteral("Copy Characters"));

    // The size it restores to: wide enough for the top row and two font lists, high enough for some
    // lines of characters above the explanation.
    resize(std::max(tsize->x() + tsize->width() + 2 * fontListBox_->width(), twips(9600)),
           twips(600 + 3000 + 120 + 1095 + 120) + menuBar()->sizeHint().height());
    // Smaller than that its boxes would overlap or vanish: the top row and two font lists across,
    // a few lines of characters above the explanation.
    setMinimumSize(tsize->x() + tsize->width() + 2 * fontListBox_->width(),
                   twips(600 + 1500 + 120 + 1095 + 120) + menuBar()->sizeHint().height());

    // The list highlight is synced before the load so that it follows the combo even when
    // cmbFonts_Click returns early during a load.
    connect(cmbFonts, &QComboBox::currentIndexChanged, this, [this] {
        syncFontList();
        cmbFonts_Click();
    });
    // A click in the list only sets the combo's index, which then runs the handler above.
    onListClick(cmbFontsList, [this](const QModelIndex& index) { cmbFonts->setCurrentIndex(index.row()); });
    onCheckClick(chbAscii, [this] { chbAscii_Click(); });
    onCheckClick(chbVertical, [this] { chbVertical_Click(); });
    // Both signals are connected because the caret can move without any change of selection.
    connect(tChars, &QPlainTextEdit::cursorPositionChanged, this, [this] { tChars_SelChange(); });
    connect(tChars, &QPlainTextEdit::selectionChanged, this, [this] { tChars_SelChange(); });
    connect(mnuToolsFontConverter, &QAction::triggered, this, [this] { mnuToolsFontConverter_Click(); });
    connect(mnuOptionsAsciiOnly, &QAction::triggered, this, [this] { mnuOptionsAsciiOnly_Click(); });
    connect(mnuOptionsEditableArea, &QAction::triggered, this, [this] { mnuOptionsEditableArea_Click(); });
    connect(mnuOptionsNoVertical, &QAction::triggered, this, [this] { mnuOptionsNoVertical_Click(); });
    connect(mnuCharacters, &QAction::triggered, this, [this] { mnuCharacters_Click(); });
    // The count box stands in the top row, before the font list.
    setTabOrderChain({chbVertical, chbAscii, bplus[0], bplus[1], tsize, tCount, cmbFonts, cmbFontsList,
                      tChars, Text1, tDisp});
}

kopviewer::~kopviewer() = default;

// The busy cursor covers the whole fill; a failure in any step skips the rest of the block.
void kopviewer::load() {
    const platform::BusyCursor busy;
    skipOnFailure([&] {
        SetUpFormIconCaption(this);
        tChars->clear();
        {
            // Filling selects nothing; the list keeps its entries sorted.
            const QSignalBlocker quiet(cmbFonts);
            FillFontCombo(cmbFonts);
            sortComboItems(cmbFonts);
            // With the signals blocked, resetting to -1 makes the unblocked setCurrentIndex(0) a
            // real change, so exactly one font loads, even if filling had already left row 0
            // current.
            cmbFonts->setCurrentIndex(-1);
        }
        cmbFonts->setCurrentIndex(0);
        Text1->setPlainText(toQ(fontViewerExplanation(shownDataFolder(LfkMapFolder))));
    });
}

Text kopviewer::charsText() const {
    Text text = fromQ(tChars->document()->toRawText());
    for (char16_t& c : text)
        if (c == u'\u2029' || c == u'\u2028' || c == u'\n') c = u'\r';
    return text;
}

void kopviewer::setCharsText(TextView text) {
    // The reverse of charsText: each CR becomes a newline, so each CR-ended line becomes its own
    // block.
    tChars->setPlainText(toQ(replaceAll(text, u"\r", u"\n")));
}

long kopviewer::NextFontSize(int direction) {
    // The box is read-only and only ever holds numbers written by this class.
    const long size = tsize->text().toLong();
    return viewers::NextFontSize(size, direction);
}

void kopviewer::showProgressBox(TextView text) {
    // The box takes tChars's width less twice its own left offset, and is raised so it sits above
    // tChars.
    tInfo->resize(tChars->width() - 2 * tInfo->x(), tInfo->height());
    tInfo->setPlainText(toQ(text));
    tInfo->show();
    tInfo->raise();
}

void kopviewer::caretToStart() {
    QTextCursor c = tChars->textCursor();
    c.movePosition(QTextCursor::Start);
    tChars->setTextCursor(c);
}

void kopviewer::syncFontList() {
    const int row = cmbFonts->currentIndex();
    // A current index of -1 clears the list's highlight instead of pointing at a stale row.
    cmbFontsList->setCurrentIndex(row >= 0 ? cmbFonts->model()->index(row, 0) : QModelIndex());
}

void kopviewer::RefreshCharsFont() {
    // Each step runs in its own skipOnFailure, so a failing step does not stop the later ones and
    // tChars is always shown again at the end. Hiding it first avoids redrawing a long text in the
    // old face, and moving the caret to the start before and after the change keeps the view at
    // the top.
    skipOnFailure([&] { tChars->hide(); });
    skipOnFailure([&] { caretToStart(); });
    skipOnFailure([&] {
        QFont f = tChars->font();
        f.setFamily(cmbFonts->currentText());
        // The face draws its own letters only.
        f.setStyleStrategy(QFont::NoFontMerging);
        tChars->setFont(f);
    });
    skipOnFailure([&] { caretToStart(); });
    skipOnFailure([&] { tChars->show(); });
}

void kopviewer::ShowFontCharacters(TextView faceName) {
    // BusyScope keeps busy_ raised until the method returns, including through the catch.
    const BusyScope busy(busy_);
    try {
        // Kept at 1 for the whole detection so that the yields inside it cannot start
        // cmbFonts_Click or tChars_SelChange again.
        loadingCharacters = 1;
        Detection view(*this);
        std::vector<Text> entries;
        // A result of 0 counts as a failure and is sent to the catch below, which restores the
        // boxes and reports.
        if (detectFontCharacters(faceName, charsText(), view, entries) == 0)
            throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
        const bool large = entries.size() > LargeLoadThreshold;
        tChars->hide();
        QFont f = tChars->font();
        f.setFamily(toQ(faceName));
        f.setStyleStrategy(QFont::NoFontMerging);
        // For a large result the box is emptied and given the new face before the big text
        // arrives, so the old text is never laid out in the new face.
        if (large) {
            tChars->clear();
            tChars->setFont(f);
        }
        setCharsText(join(entries, u""));
        tChars->setFont(f);
        tInfo->hide();
        caretToStart();
        tChars->show();
        loadingCharacters = 0;
        if (large) {
            // The list's scroll position is saved here and restored after the combo is reselected
            // quietly, so the list does not jump away from the font the user clicked.
            const int top = cmbFontsList->verticalScrollBar()->value();
            ComboSetCurSelQuiet(cmbFonts, cmbFonts->currentIndex());
            syncFontList();
            cmbFontsList->verticalScrollBar()->setValue(top);
            show();
            raise();
        }
    } catch (...) {
        // Whatever step failed, the progress box is hidden, the characters are shown and the flag
        // is cleared, so later clicks work again.
        skipOnFailure([&] { tInfo->hide(); });
        skipOnFailure([&] { tChars->show(); });
        loadingCharacters = 0;
        ReportProblem(u"GFM");
    }
}

void kopviewer::LoadFontBytes() {
    const BusyScope busy(busy_);
    // Neither layout applies to the byte view, so both boxes are unticked first.
    skipOnFailure([&] { chbAscii->setChecked(false); });
    skipOnFailure([&] { chbVertical->setChecked(false); });
    const Text face = fromQ(cmbFonts->currentText());
    // Value-initialised, so if fillByteTable throws, the report is shown and the row text is still
    // built from whatever the table holds.
    ByteTable table{};
    reportOnFailure(u"GFM255", [&] {
        // fillByteTable returns the count that is shown in tCount; it yields while it works.
        tCount->setText(toQ(characterCountText(fillByteTable(face, table, yieldToEvents))));
    });
    skipOnFailure([&] {
        const Text text = byteTableRowText(table);
        tChars->clear();
        setCharsText(text);
        RefreshCharsFont();
    });
}

void kopviewer::runConverter(LayoutConverter converter) {
    const BusyScope busy(busy_);
    Text text;
    // If the current text cannot be read, nothing is converted.
    if (!skipOnFailure([&] { text = charsText(); })) return;
    ConversionSteps steps;
    // The progress box takes the focus so that keys do not reach tChars during the conversion.
    steps.showProgress = [this] {
        showProgressBox(ConversionProgressText);
        tInfo->setFocus();
    };
    steps.yield = yieldToEvents;
    // The converter reads the values option and the 8-bit mode at this moment.
    const Text converted = convertLayout(converter, text, chbAscii->isChecked(), eightBitMode(), steps);
    // A Row becomes Lines while the box is hidden.
    const bool hidden = converter == LayoutConverter::MakeVertical && !chbAscii->isChecked();
    skipOnFailure([&] {
        if (hidden) tChars->hide();
        setCharsText(converted);
        if (hidden) tChars->show();
    });
    // Runs after the new text is in place, so the caret returns to the start and the face is
    // reapplied to it.
    RefreshCharsFont();
    skipOnFailure([&] { tChars->setFocus(); });
    skipOnFailure([&] { tInfo->hide(); });
}

void kopviewer::AddValuesVertical() {
    runConverter(LayoutConverter::AddValuesVertical);
}

void kopviewer::DropValuesVertical() {
    runConverter(LayoutConverter::DropValuesVertical);
}

void kopviewer::MakeVertical() {
    runConverter(LayoutConverter::MakeVertical);
}

void kopviewer::MakeHorizontal() {
    runConverter(LayoutConverter::MakeHorizontal);
}

void kopviewer::cmbFonts_Click() {
    // Index changes that happen during a load, such as the quiet reselect, do not start another
    // load.
    if (loadingCharacters == 1) return;
    try {
        if (eightBitMode()) {
            // Set to -1 for the length of the 8-bit reload and back to 0 afterwards, the catch
            // included.
            reloadFromFontList = -1;
            mnuOptionsAsciiOnly_Click();
            reloadFromFontList = 0;
        } else {
            ShowFontCharacters(fromQ(cmbFonts->currentText()));
            show();
            raise();
        }
    } catch (...) {
        reloadFromFontList = 0;
    }
}

bool kopviewer::cmbFonts_KeyPress(char16_t key) {
    // Only printable ASCII from 32 to 127 is handled here; any other key returns false and the
    // edit field handles it, for example Backspace or the arrow keys.
    if (key < 32 || key > 127) return false;
    skipOnFailure([&] {
        QLineEdit* edit = cmbFonts->lineEdit();
        const QString shown = edit->text();
        // The selected tail is the earlier completion, so the prefix is what the user typed. For
        // example, with "Ar" shown and no selection, 'i' gives "Ari"; if "Arial" is at row 3, row
        // 3 loads and the edit shows "Arial" with "al" selected from position 3 for 2 characters.
        const QString prefix =
            (edit->hasSelectedText() ? shown.left(edit->selectionStart()) : shown) + QChar(key);
        const int found = ComboFindPrefix(cmbFonts, fromQ(prefix));
        if (found < 0) return;
        // Changing the index loads that font, which can change the edit text, so the entry and its
        // selection are written afterwards.
        cmbFonts->setCurrentIndex(found);
        const QString entry = cmbFonts->itemText(found);
        edit->setText(entry);
        edit->setSelection(int(prefix.size()), int(entry.size() - prefix.size()));
    });
    // Returns true even when no entry matches, so a key that matches nothing is dropped.
    return true;
}

void kopviewer::chbAscii_Click() {
    // Ticked values with the vertical layout add the value column, and unticked values drop it;
    // the horizontal layout is rebuilt with MakeHorizontal either way, because the converter reads
    // the values box itself.
    if (chbAscii->isChecked())
        chbVertical->isChecked() ? AddValuesVertical() : MakeHorizontal();
    else
        chbVertical->isChecked() ? DropValuesVertical() : MakeHorizontal();
    skipOnFailure([&] {
        tChars->setFocus();
        caretToStart();
    });
}

void kopviewer::chbVertical_Click() {
    // After switching layouts, the focus and the caret return to the top of the characters.
    chbVertical->isChecked() ? MakeVertical() : MakeHorizontal();
    skipOnFailure([&] {
        tChars->setFocus();
        caretToStart();
    });
}

void kopviewer::bplus_Click(int index) {
    long n = 0;
    // Index 0 ("-") or 1 ("+") is the direction passed to NextFontSize; the result goes both to
    // the size box and to tChars's point size.
    skipOnFailure([&] { n = NextFontSize(index); });
    skipOnFailure([&] { tsize->setText(QString::number(n)); });
    skipOnFailure([&] {
        QFont f = tChars->font();
        f.setPointSizeF(double(n));
        tChars->setFont(f);
    });
    RefreshCharsFont();
}

void kopviewer::mnuToolsFontConverter_Click() {
    g_converterOpener.ifInstalled([](FontConverterOpener& o) { o.showConverter(); });
}

// A menu action's tick has already turned when triggered fires, so the mode tested here is the new
// one; cmbFonts_Click also calls this to reload in 8-bit mode.
void kopviewer::mnuOptionsAsciiOnly_Click() {
    if (eightBitMode())
        LoadFontBytes();
    else
        ShowFontCharacters(fromQ(cmbFonts->currentText()));
}

void kopviewer::mnuOptionsEditableArea_Click() {
    // The text is editable only while the menu item is ticked.
    tChars->setReadOnly(!mnuOptionsEditableArea->isChecked());
}

void kopviewer::mnuOptionsNoVertical_Click() {
    // Only unticking does anything.
    if (mnuOptionsNoVertical->isChecked()) return;
    // Signals are blocked, so refilling loads no font; the index ends at -1 and the list highlight
    // is cleared, so nothing is selected until the user picks a font.
    const QSignalBlocker quiet(cmbFonts);
    cmbFonts->clear();
    std::vector<Text> names;
    for (const platform::FontRecord& font : platform::fontSystem().enumerateFonts({}))
        if (std::find(names.begin(), names.end(), font.family) == names.end()) names.push_back(font.family);
    for (const Text& name : names)
        cmbFonts->addItem(toQ(name));
    sortComboItems(cmbFonts);
    cmbFonts->setCurrentIndex(-1);
    syncFontList();
}

void kopviewer::mnuCharacters_Click() {
    const QTextCursor c = tChars->textCursor();
    Text text;
    Text message;
    // The selection offsets index straight into charsText because it keeps one character per block
    // separator; the copied text keeps CR line ends.
    if (c.hasSelection()) {
        text = charsText().substr(std::size_t(c.selectionStart()),
                                  std::size_t(c.selectionEnd() - c.selectionStart()));
        message = u"Selected characters copied to clipboard";
    } else {
        text = charsText();
        message = u"All characters copied to clipboard";
    }
    skipOnFailure([&] { QGuiApplication::clipboard()->setText(toQ(text)); });
    // The message appears even if setting the clipboard failed.
    platform::showMessageBox(message, AppTitle, platform::MsgButtons::Ok, platform::MsgIcon::None);
}

void kopviewer::tChars_SelChange() {
    // During a load the caret moves many times, so this handler is skipped until the load has
    // finished.
    if (loadingCharacters == 1) return;
    skipOnFailure([&] {
        CharacterInfo info;
        // When characterInfo finds nothing for the caret position, the panel is emptied.
        if (!characterInfo(charsText(), std::size_t(tChars->textCursor().selectionStart()), eightBitMode(),
                           info)) {
            tDisp->clear();
            return;
        }
        tDisp->setPlainText(toQ(replaceAll(info.text, u"\r", u"\n")));
        // The whole panel is centred and set in Arial first; then only the span given by nameStart
        // and nameLength is set in the viewed face at 16 pt with no merging, so that span draws
        // with that font's own glyphs.
        QTextCursor all(tDisp->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        all.mergeBlockFormat(centred);
        QTextCharFormat arial;
        arial.setFontFamilies({QStringLiteral("Arial")});
        all.mergeCharFormat(arial);
        if (info.nameLength > 0) {
            QTextCursor name(tDisp->document());
            name.setPosition(int(info.nameStart));
            name.setPosition(int(info.nameStart + info.nameLength), QTextCursor::KeepAnchor);
            QTextCharFormat face;
            face.setFontFamilies({cmbFonts->currentText()});
            face.setFontPointSize(16);
            face.setFontStyleStrategy(QFont::NoFontMerging);
            name.mergeCharFormat(face);
        }
        // Putting the caret at the start keeps the panel scrolled to its top.
        QTextCursor start(tDisp->document());
        tDisp->setTextCursor(start);
    });
}

void kopviewer::Form_Resize() {
    QWidget* inner = centralWidget();
    // L is tChars's left margin (90 twips) and T is the top row's gap (120 twips); both come from
    // the constructor's positions and are reused as the gaps everywhere.
    const int L = tChars->x();
    const int T = chbVertical->y();
    skipOnFailure([&] {
        const int needed = tsize->x() + tsize->width() + 2 * fontListBox_->width();
        // The window grows back to the width that the top row and two font lists need.
        if (needed > width()) resize(needed, height());
    });
    // Text1 is pinned to the bottom with a gap of T, and must be placed before tChars, whose
    // height is measured down to Text1's top.
    skipOnFailure([&] { Text1->move(Text1->x(), inner->height() - Text1->height() - T); });
    skipOnFailure([&] {
        // tChars leaves room for the font list on the right plus three margins, 270 twips in all,
        // and ends T above Text1.
        tChars->resize(inner->width() - fontListBox_->width() - 3 * L, Text1->y() - tChars->y() - T);
    });
    skipOnFailure([&] { Text1->resize(tChars->width(), Text1->height()); });
    skipOnFailure([&] {
        const int top = T + 6;
        // The font list stands on the right, from 6 px below T down to tChars's bottom, so it must
        // be placed after tChars is sized.
        fontListBox_->setGeometry(inner->width() - fontListBox_->width() - L, top, fontListBox_->width(),
                                  tChars->y() + tChars->height() - top);
    });
    skipOnFailure([&] { tDisp->move(fontListBox_->x(), Text1->y()); });
    // The count box is right-aligned with tChars and level with the top of the list.
    skipOnFailure([&] { tCount->move(tChars->x() + tChars->width() - tCount->width(), fontListBox_->y()); });
}

void kopviewer::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Every resize, including the first one, lays the boxes out again.
    Form_Resize();
}

void kopviewer::closeEvent(QCloseEvent* e) {
    // A load or conversion lets events in while it runs; the window must outlive it.
    if (busy_ > 0) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

bool kopviewer::eventFilter(QObject* watched, QEvent* e) {
    // Only key presses in the combo's edit field are intercepted; a key taken by cmbFonts_KeyPress
    // is consumed and never reaches the field.
    if (watched == cmbFonts->lineEdit() && e->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(e)->text();
        if (typed.size() == 1 && cmbFonts_KeyPress(typed[0].unicode())) return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

} // namespace kv::viewers
