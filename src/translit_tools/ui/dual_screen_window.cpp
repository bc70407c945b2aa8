#include "translit_tools/ui/dual_screen_window.h"

#include "base/failure.h"
#include "core/keyed_settings.h"
#include "engine/the_engine.h"
#include "platform/qt/rich_text_document.h"
#include "translit_tools/ui/auto_transliteration_windows.h"
#include "translit_tools/ui/tool_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"
#include "winkit/rich_text_helpers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

#include <vector>

namespace kv::translit {

kopdst::kopdst() {
    QWidget* client =
        setUpToolWindow(this, QStringLiteral("kopdst"), QStringLiteral("Dual Screen Transliteration"));
    rtbeng = new widgets::RichTextBox(client);
    rtbeng->setObjectName(QStringLiteral("rtbeng"));
    rtbeng->setFont(tamilPaneFont(11.25));
    placeTwips(rtbeng, 120, 120, 11415, 3015);
    keepLongParagraphLayouts(rtbeng);
    rtbtam = new widgets::FormattedTextBox(client);
    rtbtam->setObjectName(QStringLiteral("rtbtam"));
    rtbtam->setFont(tamilPaneFont(9.75));
    placeTwips(rtbtam, 120, 3240, 11415, 2775);
    rtbtam->viewport()->installEventFilter(this);
    rtbtam->viewport()->setMouseTracking(true);
    rtbtam->installEventFilter(this);

    connect(rtbeng, &QPlainTextEdit::textChanged, this, [this] { rtbeng_Change(); });

    resize(twips(11625), twips(6090));
    setWindowState(Qt::WindowMaximized);
}

void kopdst::load() {
    skipOnFailure([&] { SetUpFormIconCaption(this); });
    skipOnFailure([&] { baseFolder = GetBaseFolder(u"Dual_Screen Transliterator"); });
    // A tip that cannot be read leaves the pane empty.
    skipOnFailure([&] {
        platform::loadRichTextFile(*rtbtam, baseFolder + u"tips/tip1.rtf");
        rtbtam->moveCursor(QTextCursor::Start);
    });
    skipOnFailure([&] {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    });
    skipOnFailure([&] { rtbeng->setFocus(Qt::OtherFocusReason); });
}

void kopdst::rtbeng_Change() {
    QPointer<kopdst> self(this);
    updates_.request([&] { return updateOnce(); });
    if (self && closeAfterUpdate_ && !updates_.busy())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool kopdst::updateOnce() {
    QPointer<kopdst> self(this);
    const bool done = skipOnFailure([&] {
        const Text tanglish = rtbeng->text();
        kopat2& converter = forms::instance<kopat2>();
        QPointer<kopat2> converterAlive(&converter);
        converter.AutoIT(dualScreenInput(tanglish));
        // The run served the message loop: either window may have gone meanwhile.
        if (!self || !converterAlive) return;
        const Text tamil = converter.ttam->text();
        converter.ttam->clear();
        // Drawn once, when the whole text is in.
        rtbtam->setUpdatesEnabled(false);
        rtbtam->setCurrentCharFormat(QTextCharFormat()); // nothing of the tip's looks and links stays
        rtbtam->setText(dualScreenOutput(tamil, tanglish.size()));
        rtbtam->moveCursor(QTextCursor::End);
        rtbtam->setUpdatesEnabled(true);
    });
    if (!self) return false;
    // The converter's run ended its pause of typing output, whatever became of it.
    if (!done) {
        skipOnFailure([&] { unsetCursor(); });
        skipOnFailure([] { engine::ResetPhoneticBuffer(); });
    }
    return true;
}

void kopdst::rtbtam_LinkClick(int position) {
    skipOnFailure([&] {
        // The link is the stretch of the paragraph around the position that carries one target.
        const QTextBlock block = rtbtam->document()->findBlock(position);
        std::vector<QTextFragment> pieces;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            pieces.push_back(it.fragment());
        std::size_t at = 0;
        while (at < pieces.size() && position >= pieces[at].position() + pieces[at].length())
            ++at;
        if (at == pieces.size() || position < pieces[at].position()) return;
        const QString target = pieces[at].charFormat().anchorHref();
        if (!pieces[at].charFormat().isAnchor() || target.isEmpty()) return;
        std::size_t first = at, last = at;
        while (first > 0 && pieces[first - 1].charFormat().anchorHref() == target)
            --first;
        while (last + 1 < pieces.size() && pieces[last + 1].charFormat().anchorHref() == target)
            ++last;
        OpenLinkAtSelection(rtbtam, pieces[first].position(),
                            pieces[last].position() + pieces[last].length());
    });
}

bool kopdst::eventFilter(QObject* watched, QEvent* e) {
    if (watched == rtbtam && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on a link of the tip opens it, as a click does; elsewhere it is typed.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QTextCursor next = rtbtam->textCursor();
            next.clearSelection();
            next.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            if (next.charFormat().isAnchor()) {
                rtbtam_LinkClick(next.selectionStart());
                return true;
            }
        }
    }
    if (watched == rtbtam->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        // Only a click, not the end of a selection.
        if (mouse->button() == Qt::LeftButton && !rtbtam->textCursor().hasSelection())
            rtbtam_LinkClick(rtbtam->cursorForPosition(mouse->position().toPoint()).position());
    }
    if (watched == rtbtam->viewport() && e->type() == QEvent::MouseMove) {
        const bool overLink = !rtbtam->anchorAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isEmpty();
        rtbtam->viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
    return QMainWindow::eventFilter(watched, e);
}

void kopdst::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    layoutControls();
}

void kopdst::layoutControls() {
    const int innerW = centralWidget()->width();
    const int innerH = centralWidget()->height();
    const int top = rtbeng->y();
    const int left = rtbeng->x();
    // A window too small for the panes leaves them as they are.
    const int engHeight = innerH / 2 - 2 * top;
    const int tamHeight = innerH / 2 - top;
    const int width = innerW - 2 * left;
    if (engHeight < 0 || tamHeight < 0 || width < 0) return;
    rtbeng->resize(width, engHeight);
    rtbtam->setGeometry(left, top + engHeight + top, width, tamHeight);
}

void kopdst::closeEvent(QCloseEvent* e) {
    // An update serving the message loop is still on the stack: the window goes when it ends.
    if (updates_.busy()) {
        closeAfterUpdate_ = true;
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

} // namespace kv::translit
