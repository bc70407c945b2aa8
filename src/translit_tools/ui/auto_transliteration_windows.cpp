#include "translit_tools/ui/auto_transliteration_windows.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/keyed_settings.h"
#include "core/shell_open.h"
#include "platform/cursor.h"
#include "platform/qt/qt_text.h"
#include "translit_tools/reverse_engine.h"
#include "translit_tools/ui/tool_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/rich_text_helpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPointer>
#include <QTextCursor>

#include <optional>

namespace kv::translit {

using platform::fromQ;
using platform::toQ;

AutoTransliterationWindow::AutoTransliterationWindow(AutoVariant variant) : variant_(variant) {
    QWidget* client = setUpToolWindow(
        this, variant == AutoVariant::Twin ? QStringLiteral("kopat2") : QStringLiteral("kopat"),
        QStringLiteral("Auto Transliteration - Tanglish to Tamil"));
    const auto place = placeTwips;
    const QFont paneFont = tamilPaneFont(9.75);
    teng = new widgets::RichTextBox(client);
    teng->setObjectName(QStringLiteral("teng"));
    teng->setFont(paneFont);
    place(teng, 120, 120, 11985, 2295);
    ttam = new widgets::RichTextBox(client);
    ttam->setObjectName(QStringLiteral("ttam"));
    ttam->setFont(paneFont);
    place(ttam, 120, 2520, 11985, 2655);
    keepLongParagraphLayouts(teng);
    keepLongParagraphLayouts(ttam);
    bAT = new widgets::CommandButton(QStringLiteral("Auto Transliterate"), client);
    bAT->setObjectName(QStringLiteral("bAT"));
    bAT->setFont(arialFont(9, true));
    place(bAT, 120, 5280, 1815, 375);
    auto statusBox = [&](const char* name, int left, int width) {
        auto* box = new QLineEdit(client);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        place(box, left, 5280, width, 375);
        return box;
    };
    txtPerc = statusBox("txtPerc", 2040, 1350);
    fitProgressBox(txtPerc);
    tChars = statusBox("tChars", 3480, 4950);
    chkBQ = new widgets::WrappingCheckBox(
        QStringLiteral("Use `(backquote) character to mark out texts which need not be processed"), client);
    chkBQ->setObjectName(QStringLiteral("chkBQ"));
    chkBQ->setChecked(true);
    place(chkBQ, 8640, 5280, 3495, 495);

    mnuTools = menuBar()->addMenu(QStringLiteral("Tools"));
    mnuToolsSample = mnuTools->addAction(QStringLiteral("Show Sample"));
    mnuRemoveBqs = mnuTools->addAction(QStringLiteral("Remove backquotes from output"));
    mnuToolsAlternate = mnuTools->addAction(QStringLiteral("Consider 'Use alternate mappings' when ticked"));
    mnuToolsAlternate->setCheckable(true); // toggled by each click
    mnuHelp = menuBar()->addAction(QStringLiteral("Help"));

    connect(bAT, &QPushButton::clicked, this, [this] { bAT_Click(); });
    connect(mnuToolsSample, &QAction::triggered, this, [this] { mnuToolsSample_Click(); });
    connect(mnuRemoveBqs, &QAction::triggered, this, [this] { mnuRemoveBqs_Click(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });

    resize(twips(12195), twips(5775) + menuBar()->sizeHint().height());
    setWindowState(Qt::WindowMaximized);
}

kopat::kopat() : AutoTransliterationWindow(AutoVariant::Window) {}

void kopat::load() {
    skipOnFailure([&] { SetUpFormCaption(this); });
    skipOnFailure([&] { teng->setFocus(Qt::OtherFocusReason); });
}

kopat2::kopat2() : AutoTransliterationWindow(AutoVariant::Twin) {}

void kopat2::load() {
    skipOnFailure([&] { SetUpForm(this, false, false); });
}

namespace {

// What the window shows while a run goes: the progress box, the locked panes, the wait pointer, and
// the message loop served now and then. Nothing is touched once the window is gone.
class WindowRunView : public AutoRunView {
  public:
    explicit WindowRunView(AutoTransliterationWindow& w) : w_(&w) { clock_.start(); }

    void conversionStarting() override {
        w_->txtPerc->clear();
        w_->txtPerc->setText(QStringLiteral("Please wait....."));
        QCoreApplication::processEvents();
        if (!w_) throw FailureError(failure_no::ObjectRequired, u"Object required");
        setLocked(true);
        busy_.emplace();
        w_->ttam->clear();
    }
    void tokenStarting(std::size_t done, std::size_t total) override {
        if (!w_) throw FailureError(failure_no::ObjectRequired, u"Object required");
        // Written when the share changes, not for every token.
        if (const long long percent = progressPercent(done, total); percent != shownPercent_) {
            w_->txtPerc->setText(toQ(progressText(done, total)));
            shownPercent_ = percent;
        }
        characterStarting();
    }
    void characterStarting() override {
        // Serving the message loop for every key would cost more than the conversion, and so would
        // reading the clock.
        if (++keys_ % 128 != 0 || clock_.elapsed() < 50) return;
        QCoreApplication::processEvents();
        clock_.restart();
    }
    void conversionEnded() override {
        if (w_) setLocked(false);
        busy_.reset();
    }

  private:
    void setLocked(bool locked) {
        w_->teng->setReadOnly(locked);
        w_->ttam->setReadOnly(locked);
    }

    QPointer<AutoTransliterationWindow> w_;
    QElapsedTimer clock_;
    unsigned keys_ = 0;
    long long shownPercent_ = -1;
    std::optional<platform::BusyCursor> busy_;
};

} // namespace

void AutoTransliterationWindow::bAT_Click() {
    if (running_) return;
    running_ = true;
    skipOnFailure([&] { runOnce(); });
    running_ = false;
    if (closeAfterRun_) close();
}

void AutoTransliterationWindow::runOnce() {
    const Text input = teng->text();
    if (input.empty()) return;
    AutoOptions options;
    options.variant = variant_;
    options.backquotes = checkValue(chkBQ) == 1;
    options.considerAlternate = mnuToolsAlternate->isChecked();
    WindowRunView view(*this);
    const AutoRunResult r = autoTransliterate(input, options, &view);
    if (r.end != AutoRunEnd::Converted) return;
    // Drawn once, when the whole text is in.
    ttam->setUpdatesEnabled(false);
    ttam->setText(r.output);
    ttam->setUpdatesEnabled(true);
    skipOnFailure([&] {
        QTextCursor caret = ttam->textCursor();
        caret.movePosition(teng->textCursor().position() != 0 ? QTextCursor::End : QTextCursor::Start);
        ttam->setTextCursor(caret);
    });
    if (variant_ == AutoVariant::Twin) return; // never shown: no focus and no counts
    skipOnFailure([&] { ttam->setFocus(Qt::OtherFocusReason); });
    tChars->setText(toQ(u"Input characters  = " + numberText(long(teng->text().size())) +
                        u"  |  Output characters = " + numberText(long(ttam->text().size()))));
}

void AutoTransliterationWindow::AutoIT(TextView text) {
    skipOnFailure([&] { teng->setText(text); });
    skipOnFailure([&] { bAT_Click(); });
}

Text AutoTransliterationWindow::AutoIT2(TextView text) {
    AutoIT(text);
    Text out;
    skipOnFailure([&] { out = ttam->text(); });
    skipOnFailure([&] { ttam->clear(); });
    return out;
}

void AutoTransliterationWindow::mnuToolsSample_Click() {
    skipOnFailure([&] { baseFolder = GetBaseFolder(u"Auto Transliterator"); });
    bool loaded = false;
    skipOnFailure([&] {
        const Text path = baseFolder + u"inps/sample-for-at.txt";
        Text text;
        long encoding = -1; // stays so when the file could not be read (already reported) or is empty
        ReadTextFileAnyEncoding(path, text, encoding, true, false);
        if (encoding == -1) { // what the user typed stays
            if (fileExists(path)) sayTheSampleFileIsEmpty(path);
            return;
        }
        teng->setText(text);
        loaded = true;
    });
    if (loaded) skipOnFailure([&] { bAT_Click(); });
}

void AutoTransliterationWindow::mnuRemoveBqs_Click() {
    skipOnFailure([&] {
        const Text text = ttam->text();
        if (contains(text, u"`")) ttam->setText(replaceAll(text, u"`", u""));
    });
}

void AutoTransliterationWindow::mnuHelp_Click() {
    skipOnFailure([&] { OpenUrl(sitePage(u"korvel-vek-at-auto-trans.php")); });
}

void AutoTransliterationWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    layoutControls();
}

void AutoTransliterationWindow::layoutControls() {
    const int innerW = centralWidget()->width();
    const int innerH = centralWidget()->height();
    const int top = teng->y();
    const int left = teng->x();
    // Each placement is skipped when the window is too small for it.
    const int rowTop = innerH - bAT->height() - top;
    if (rowTop >= 0)
        for (QWidget* w : std::initializer_list<QWidget*>{bAT, txtPerc, tChars, chkBQ})
            w->move(w->x(), rowTop);
    const int engHeight = innerH / 2 - 2 * top;
    const int tamHeight = innerH / 2 - bAT->height() - 2 * top;
    const int width = innerW - 2 * left;
    if (engHeight >= 0 && tamHeight >= 0 && width >= 0) {
        teng->resize(width, engHeight);
        ttam->setGeometry(left, top + engHeight + top, width, tamHeight);
    }
}

void AutoTransliterationWindow::closeEvent(QCloseEvent* e) {
    // A run that yields to the message loop is still on the stack: the window goes when it ends.
    if (running_) {
        closeAfterRun_ = true;
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

} // namespace kv::translit
