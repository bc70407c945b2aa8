/*
 * Converts the Unicode Tamil in the pane ttam into Tanglish in the pane teng and lays out the
 * window's controls. A click on Reverse Transliterate reads ttam and passes it, with the tick
 * boxes' options, to reverseTransliterate, while WindowRunStages shows progress, locks both panes
 * and serves the message loop. running_ refuses a second run while one is going, and
 * closeAfterRun_ holds back a close until the run returns. The search and replace buttons wrap
 * teng in an OutputPane, so the shared DualLetterSearch can read and move its selection.
 * layoutControls runs on every resize and on the Left Right box.
 */
#include "translit_tools/ui/reverse_transliteration_window.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/app_paths.h"
#include "core/shell_open.h"
#include "platform/cursor.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "translit_tools/reverse_transliteration.h"
#include "translit_tools/ui/tool_window.h"
#include "widgets/box_text.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/rich_text_helpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTextCursor>

#include <optional>

namespace kv::translit {

using platform::fromQ;
using platform::toQ;

namespace {

// The output pane as the dual-letter search sees it.
class OutputPane : public SearchPane {
  public:
    explicit OutputPane(widgets::RichTextBox* box) : box_(box) {}
    Text text() const override {
        // One character for each line break, as the caret counts them.
        return fromQ(box_->toPlainText());
    }
    // Selection start and length are given the same way whichever end the anchor is on, so a
    // selection made backwards still reports the lower end and a positive length.
    long selectionStart() const override { return box_->textCursor().selectionStart(); }
    long selectionLength() const override {
        const QTextCursor c = box_->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    void select(long start, long length) override {
        QTextCursor c = box_->textCursor();
        // The document counts one more character than the caret can reach, so the last position is
        // characterCount minus one: for "abc" the count is 4 and the end is 3, and select(2, 5)
        // selects just "c".
        const int end = box_->document()->characterCount() - 1;
        c.setPosition(std::clamp(int(start), 0, end));
        c.setPosition(std::clamp(int(start + length), 0, end), QTextCursor::KeepAnchor);
        box_->setTextCursor(c);
    }
    void replaceSelection(TextView with) override {
        QTextCursor c = box_->textCursor();
        const int start = c.selectionStart();
        // After the insert the new text is selected, not the caret left after it, so the search
        // sees the replacement as the current selection: replacing two letters at 10 with "ga"
        // selects 10 to 12.
        c.insertText(toQ(with));
        c.setPosition(start);
        c.setPosition(start + int(with.size()), QTextCursor::KeepAnchor);
        box_->setTextCursor(c);
    }
    void focus() override { box_->setFocus(Qt::OtherFocusReason); }

  private:
    widgets::RichTextBox* box_;
};

} // namespace

koprt::koprt() {
    QWidget* client = setUpToolWindow(this, QStringLiteral("koprt"),
                                      QStringLiteral("Reverse Transliteration - Tamil to Tanglish"));
    // All design positions below are in twips, taken relative to the client area that sits under
    // the menu bar.
    const auto place = placeTwips;

    // Tamil and Latin in one line height: a Tamil font leads the panes' families.
    QFont paneFont = arialFont(9.75);
    paneFont.setFamilies(tamilBoxFamilies(u"Arial"));
    ttam = new widgets::RichTextBox(client);
    ttam->setObjectName(QStringLiteral("ttam"));
    ttam->setFont(paneFont);
    place(ttam, 120, 120, 16215, 2295);
    teng = new widgets::RichTextBox(client);
    teng->setObjectName(QStringLiteral("teng"));
    teng->setFont(paneFont);
    place(teng, 120, 2520, 16215, 2175);
    // The found letters stay marked while the focus is on a button.
    QPalette keep = teng->palette();
    // Without this the inactive highlight would be used, so a found letter could look unmarked as
    // soon as a button takes the focus.
    keep.setColor(QPalette::Inactive, QPalette::Highlight, keep.color(QPalette::Active, QPalette::Highlight));
    keep.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  keep.color(QPalette::Active, QPalette::HighlightedText));
    teng->setPalette(keep);
    keepLongParagraphLayouts(ttam);
    keepLongParagraphLayouts(teng);

    constexpr int RowHeight = 615;
    bRT = new widgets::CommandButton(QStringLiteral("Reverse Transliterate"), client);
    bRT->setObjectName(QStringLiteral("bRT"));
    bRT->setFont(arialFont(9, true));
    place(bRT, 120, 4800, 1335, RowHeight);
    txtPerc = new QLineEdit(client);
    txtPerc->setObjectName(QStringLiteral("txtPerc"));
    txtPerc->setReadOnly(true);
    txtPerc->setAlignment(Qt::AlignCenter);
    // Set before the geometry, so the compact font and thin frame apply to the box's designed
    // width.
    fitProgressBox(txtPerc);
    place(txtPerc, 1560, 4800, 1230, RowHeight);
    tChars = new QTextEdit(client);
    tChars->setObjectName(QStringLiteral("tChars"));
    tChars->setAcceptRichText(false);
    tChars->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A text box of counts, not for typing: Tab goes on to the buttons after it.
    tChars->setTabChangesFocus(true);
    place(tChars, 2895, 4800, 2400, RowHeight);
    bSearch[1] = new widgets::CommandButton(
        QStringLiteral("Search for dual sounding letters (ka, sa, ta, pa, etc.)"), client);
    bSearch[1]->setObjectName(QStringLiteral("bSearch1"));
    place(bSearch[1], 5400, 4800, 2295, RowHeight);
    bReplace = new widgets::CommandButton(QStringLiteral("Replace dual sounding letters"), client);
    bReplace->setObjectName(QStringLiteral("bReplace"));
    place(bReplace, 7800, 4800, 1575, RowHeight);
    bSearch[2] = new widgets::CommandButton(QStringLiteral("Search Backward"), client);
    bSearch[2]->setObjectName(QStringLiteral("bSearch2"));
    place(bSearch[2], 9480, 4800, 1095, RowHeight);
    auto box = [&](const char* name, const QString& caption, int left, int width, bool ticked) {
        auto* b = new widgets::WrappingCheckBox(caption, client);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(ticked);
        place(b, left, 4800, width, RowHeight);
        return b;
    };
    chkNumerals = box("chkNumerals", QStringLiteral("Numerals"), 10680, 1095, true);
    chkSigns = box("chkSigns", QStringLiteral("Signs"), 11880, 735, false);
    chkLr = box("chkLr", QStringLiteral("Left Right"), 12720, 1095, false);
    chkBQ = box("chkBQ",
                QStringLiteral("Use backquote(`) character to mark out texts which need not be processed"),
                13890, 2535, true);

    // Read back after placing, in pixels: layoutControls always shifts from these design places,
    // so shifting the boxes again and again on resizes never moves them further.
    optionLefts_ = {chkNumerals->x(), chkSigns->x(), chkLr->x(), chkBQ->x()};

    mnuTools = menuBar()->addMenu(QStringLiteral("Tools"));
    mnuToolsSample = mnuTools->addAction(QStringLiteral("Show Sample "));
    mnuToolsSmallCase = mnuTools->addAction(QStringLiteral("Make All Output Small Case"));
    mnuRemoveBQ = mnuTools->addAction(QStringLiteral("Remove All Backquote Characters"));
    mnuHelp = menuBar()->addAction(QStringLiteral("Help"));
    mnuRovash = menuBar()->addMenu(QStringLiteral("Rovash"));
    // The Rovash menu stays in the menu bar but hidden.
    mnuRovash->menuAction()->setVisible(false);

    connect(bRT, &QPushButton::clicked, this, [this] { bRT_Click(); });
    connect(bSearch[1], &QPushButton::clicked, this, [this] { bSearch_Click(1); });
    connect(bSearch[2], &QPushButton::clicked, this, [this] { bSearch_Click(2); });
    connect(bReplace, &QPushButton::clicked, this, [this] { bReplace_Click(); });
    onCheckClick(chkNumerals, [this] { chkNumerals_Click(); });
    onCheckClick(chkSigns, [this] { chkSigns_Click(); });
    onCheckClick(chkLr, [this] { chkLr_Click(); });
    connect(mnuToolsSample, &QAction::triggered, this, [this] { mnuToolsSample_Click(); });
    connect(mnuToolsSmallCase, &QAction::triggered, this, [this] { mnuToolsSmallCase_Click(); });
    connect(mnuRemoveBQ, &QAction::triggered, this, [this] { mnuRemoveBQ_Click(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });

    // The design height covers only the client area, so the menu bar's height is added.
    resize(twips(16575), twips(5880) + menuBar()->sizeHint().height());
    setWindowState(Qt::WindowMaximized);
}

void koprt::load() {
    // Each step runs even when the one before it failed.
    skipOnFailure([&] { SetUpFormCaption(this); });
    skipOnFailure([&] { setAllCharsUnicode(Tables); });
    skipOnFailure([&] { rtspeech(Tables); });
    skipOnFailure([&] { LoadSyllableContexts(Tables); });
}

// chkLr is not among the run's options: it changes only the layout.
ReverseOptions koprt::options() const {
    ReverseOptions o;
    o.numerals = checkValue(chkNumerals) == 1;
    o.signs = checkValue(chkSigns) == 1;
    o.backquotes = checkValue(chkBQ) == 1;
    return o;
}

namespace {

// What the window shows while a run goes: the progress box, the locked panes, the wait pointer, and
// the message loop served now and then so the window stays responsive.
class WindowRunStages : public ReverseRunStages {
  public:
    explicit WindowRunStages(koprt& w) : w_(w) { clock_.start(); }

    // The message loop is served once, before the panes lock, so "Please wait....." is drawn
    // before the run takes over. The earlier alternate spellings are cleared, and the search
    // position goes back to 0 when the text is backquoted.
    void conversionStarting(bool backquoted) override {
        w_.txtPerc->setText(QStringLiteral("Please wait....."));
        QCoreApplication::processEvents();
        setLocked(true);
        w_.Search.AlternateSpelling.clear();
        if (backquoted) w_.Search.SearchPosition = 0;
        busy_.emplace();
        w_.teng->clear();
    }
    void tokenStarting(std::size_t done, std::size_t total) override {
        const QString shown = toQ(progressText(done, total));
        // The text is only set when it changes, so the box is not redrawn for every token.
        if (shown != w_.txtPerc->text()) w_.txtPerc->setText(shown);
        characterStarting();
    }
    void characterStarting() override {
        // Serving the message loop for every character would cost more than the conversion.
        if (clock_.elapsed() < 50) return;
        QCoreApplication::processEvents();
        clock_.restart();
    }
    void setLocked(bool locked) {
        w_.ttam->setReadOnly(locked);
        w_.teng->setReadOnly(locked);
    }
    // The busy pointer also goes when the stages object is destroyed, at the end of runOnce, in
    // cases where this is not called.
    void restorePointer() { busy_.reset(); }

  private:
    koprt& w_;
    QElapsedTimer clock_;
    std::optional<platform::BusyCursor> busy_;
};

} // namespace

void koprt::bRT_Click() {
    // Serving the message loop during a run lets a second click arrive here, so it is refused
    // rather than started inside the first run.
    if (running_) return;
    running_ = true;
    skipOnFailure([&] { runOnce(); });
    // Cleared before the deferred close, so that closeEvent sees no run going and lets the window
    // close.
    running_ = false;
    if (closeAfterRun_) close();
}

void koprt::runOnce() {
    const Text input = ttam->text();
    // With an empty input, nothing changes: there is no progress text, no lock and no busy
    // pointer.
    if (input.empty()) return;
    WindowRunStages stages(*this);
    const ReverseRunResult r = reverseTransliterate(Tables, RunState, options(), input, &stages);
    if (r.end == ReverseRunEnd::Converted) {
        // Drawn once, when the whole text is in.
        teng->setUpdatesEnabled(false);
        teng->setText(r.output);
        teng->setUpdatesEnabled(true);
    }
    // Unlocked whatever the run's end, even when no text was written.
    stages.setLocked(false);
    if (r.end == ReverseRunEnd::Converted || r.end == ReverseRunEnd::EngineFailed) {
        skipOnFailure([&] {
            // The input pane was locked, so its text is the one read: it is left as it stands, caret
            // and all, rather than written back.
            QTextCursor caret = teng->textCursor();
            // Where the caret was anywhere but the start of the input, the output caret goes to
            // its end, and otherwise to its start.
            caret.movePosition(ttam->textCursor().position() != 0 ? QTextCursor::End : QTextCursor::Start);
            teng->setTextCursor(caret);
            teng->setFocus(Qt::OtherFocusReason);
        });
        stages.restorePointer();
        // The counts are the texts' lengths after the run, and tChars is centred by selecting all
        // of it and then putting the caret back at the start.
        tChars->setPlainText(toQ(u"Input characters  = " + numberText(long(ttam->text().size())) +
                                 u"\nOutput characters = " + numberText(long(teng->text().size()))));
        tChars->selectAll();
        tChars->setAlignment(Qt::AlignCenter);
        tChars->moveCursor(QTextCursor::Start);
    }
}

void koprt::bSearch_Click(int index) {
    OutputPane pane(teng);
    skipOnFailure([&] {
        // Any other index does nothing.
        if (index == 1)
            Search.forward(pane);
        else if (index == 2)
            Search.backward(pane);
    });
}

void koprt::bReplace_Click() {
    OutputPane pane(teng);
    reportOnFailure(u"RT-repl", [&] { Search.replace(pane); });
}

namespace {
void showTakesEffectNextTime() {
    platform::showMessageBox(
        u"This will take effect the next time you process the above Tamil text for 'reverse transliteration'",
        AppTitle, platform::MsgButtons::Ok);
}
} // namespace

void koprt::chkNumerals_Click() {
    // When isTaggedIgnore holds for the box, no message is shown.
    if (isTaggedIgnore(chkNumerals)) return;
    skipOnFailure(showTakesEffectNextTime);
}

void koprt::chkSigns_Click() {
    if (isTaggedIgnore(chkSigns)) return;
    skipOnFailure(showTakesEffectNextTime);
}

void koprt::chkLr_Click() {
    if (isTaggedIgnore(chkLr)) return;
    // The panes change between side by side and stacked straight away, with no rerun.
    layoutControls();
}

void koprt::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    layoutControls();
}

void koprt::layoutControls() {
    const QWidget* client = centralWidget();
    const int innerW = client->width();
    const int innerH = client->height();
    // The pane margins (T from the top, M from the left) and the button height H come from the
    // current controls and are used as the spacing for the whole layout.
    const int T = ttam->y();
    const int M = ttam->x();
    const int H = bRT->height();
    // Each placement is skipped when the window is too small for it.
    auto setTop = [&](QWidget* w, int top) {
        if (top >= 0) w->move(w->x(), top);
    };
    auto setSize = [](QWidget* w, int width, int height) {
        if (width >= 0 && height >= 0) w->resize(width, height);
    };
    // The bottom row sits one top margin above the client's bottom edge: with innerH 700, H 41 and
    // T 8, rowTop is 651.
    const int rowTop = innerH - H - T;
    for (QWidget* w : std::initializer_list<QWidget*>{bRT, bSearch[1], bSearch[2], bReplace, txtPerc, tChars})
        setTop(w, rowTop);
    // Where the window is narrower than the row, the option boxes stand in a row of their own above
    // the buttons.
    const std::array<QWidget*, 4> options{chkNumerals, chkSigns, chkLr, chkBQ};
    // For example, with M 8, the boxes at 712, 792, 848 and 926 and chkBQ 169 wide, they get their
    // own row when innerW is below 1103; the shift of 704 then starts them at 8, 88, 144 and 222.
    const bool ownRow = optionLefts_[3] + chkBQ->width() > innerW - M;
    const int shift = ownRow ? optionLefts_[0] - M : 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        options[i]->move(optionLefts_[i] - shift, options[i]->y());
        setTop(options[i], ownRow ? rowTop - H : rowTop);
    }
    const int rows = ownRow ? 2 * H : H;
    if (checkValue(chkLr) == 1) {
        // Side by side: with innerW 1000 and M 8, each width is 484, ttam keeps its left at M, and
        // teng starts at 500 and is 492 wide, ending one margin from the right edge.
        const int width = innerW / 2 - 2 * M;
        const int height = innerH - rows - 3 * T;
        setSize(ttam, width, height);
        if (width >= 0 && height >= 0) teng->setGeometry(2 * M + width, T, M + width, height);
    } else {
        // Stacked: with innerH 700, T 8 and one row of 41, ttam is 334 high, teng starts at 350
        // and is 293 high, and ends 8 above the row at 651.
        const int tamHeight = innerH / 2 - 2 * T;
        const int engHeight = innerH / 2 - rows - 2 * T;
        setSize(ttam, innerW - 2 * M, tamHeight);
        if (tamHeight >= 0 && engHeight >= 0 && innerW - 2 * M >= 0)
            teng->setGeometry(M, 2 * T + tamHeight, innerW - 2 * M, engHeight);
    }
}

void koprt::closeEvent(QCloseEvent* e) {
    // A run that yields to the message loop is still on the stack: the window goes when it ends.
    if (running_) {
        closeAfterRun_ = true;
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void koprt::mnuToolsSample_Click() {
    skipOnFailure([&] {
        // The data folder: this window's own folder variable is never set.
        const Text path = rizuFolder() + u"inps/sample-for-rt.txt";
        Text text;
        // An empty file and a file that failed to read both leave the encoding at -1, and
        // fileExists tells the two apart, so the message is only shown for an empty file.
        long encoding = -1; // stays so when the file could not be read (already reported) or is empty
        ReadTextFileAnyEncoding(path, text, encoding, false, false);
        if (encoding == -1) {
            if (fileExists(path)) sayTheSampleFileIsEmpty(path);
            return;
        }
        ttam->setText(text);
        // The sample is converted at once, through the same guard as a click.
        bRT_Click();
    });
}

void koprt::mnuToolsSmallCase_Click() {
    // The text goes through QString so that toLower follows Unicode case rules.
    skipOnFailure([&] { teng->setText(fromQ(toQ(teng->text()).toLower())); });
}

void koprt::mnuRemoveBQ_Click() {
    skipOnFailure([&] {
        const Text text = teng->text();
        // When there is no backquote, the pane is left as it stands.
        if (contains(text, u"`")) teng->setText(replaceAll(text, u"`", u""));
    });
}

void koprt::mnuHelp_Click() {
    skipOnFailure([&] { OpenUrl(sitePage(u"korvel-vek-rt-reverse-trans.php")); });
}

} // namespace kv::translit
