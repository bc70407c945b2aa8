#include "translit_tools/ui/neo_transliterator_window.h"

#include "base/failure.h"
#include "platform/qt/qt_text.h"
#include "translit_tools/neo_transliteration.h"
#include "translit_tools/ui/tool_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/rich_text_helpers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>

namespace kv::translit {

using platform::fromQ;
using platform::toQ;

namespace {

// The character code a key press delivers to the box, as a key-press event carries it: control
// characters for Ctrl with a letter, 13 for Enter, 8 for Backspace. None for keys that type no
// character (arrows, Delete, function keys) and for Alt shortcuts.
std::optional<std::uint32_t> keyCharacter(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }
    if ((mods & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return std::uint32_t(e->key() - Qt::Key_A + 1);
    const QString text = e->text();
    if (text.isEmpty()) return std::nullopt;
    return text.at(0).unicode();
}

// Serves the message loop before the first key of a word and then now and then: serving it for
// every key of a long pasted run would cost more than the conversion.
class BoxRunView : public NeoRunView {
  public:
    void characterStarting() override {
        if (clock_.isValid() && clock_.elapsed() < 50) return;
        QCoreApplication::processEvents();
        clock_.start();
    }

  private:
    QElapsedTimer clock_;
};

} // namespace

kobest::kobest() {
    QWidget* client = setUpToolWindow(this, QStringLiteral("kobest"), QStringLiteral("Neo Transliteration"));
    rtbnw = new widgets::RichTextBox(client);
    rtbnw->setObjectName(QStringLiteral("rtbnw"));
    rtbnw->setFont(tamilPaneFont(9.75));
    placeTwips(rtbnw, 120, 120, 16455, 5055);
    keepLongParagraphLayouts(rtbnw);
    rtbnw->installEventFilter(this);
    rtbnw->viewport()->installEventFilter(this);
    resize(twips(16680), twips(5280));
    setWindowState(Qt::WindowMaximized);
}

kobest::~kobest() = default;

void kobest::load() {
    skipOnFailure([&] { SetUpFormIconCaption(this); });
    skipOnFailure([&] { centreOnOwner(this); });
}

void kobest::rtbnw_KeyPress(std::uint32_t key) {
    if (converting_) return;
    converting_ = true;
    QPointer<kobest> self(this);
    const bool done = skipOnFailure([&] {
        const QTextCursor caret = rtbnw->textCursor();
        const int c = caret.selectionStart();
        const QTextBlock block = rtbnw->document()->findBlock(c);
        const Text beforeCaret = fromQ(block.text().left(c - block.position()));
        BoxRunView view;
        const std::optional<NeoEdit> edit = neoWordEdit(beforeCaret, key, &view);
        if (!self) return;
        if (!edit) return;
        // The box's line break for Enter goes in after this edit, with the key: one break follows the
        // word. The range follows any edit made while the engine served the message loop.
        QTextCursor run(rtbnw->document());
        run.setPosition(c - int(edit->length));
        run.setPosition(c, QTextCursor::KeepAnchor);
        run.insertText(toQ(edit->replacement));
        // Ctrl with a letter copies, cuts or pastes what the user chose, after the word.
        const bool control = key < 32 && key != 8 && key != 9 && key != 13;
        if (control && caret.hasSelection()) {
            const int moved = int(edit->replacement.size()) - int(edit->length);
            QTextCursor kept(rtbnw->document());
            kept.setPosition(caret.anchor() + moved);
            kept.setPosition(caret.position() + moved, QTextCursor::KeepAnchor);
            rtbnw->setTextCursor(kept);
        } else {
            rtbnw->setTextCursor(run);
        }
    });
    if (!self) return;
    if (!done) outputPause_.emplace();
    converting_ = false;
    replayHeldKeys();
    if (closeAfterConversion_) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool kobest::eventFilter(QObject* watched, QEvent* e) {
    if (watched == rtbnw) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(e);
            if (converting_) {
                heldKeys_.emplace_back(new QKeyEvent(key->type(), key->key(), key->modifiers(), key->text(),
                                                     key->isAutoRepeat(), key->count()));
                return true;
            }
            if (const std::optional<std::uint32_t> k = keyCharacter(key)) {
                QPointer<kobest> self(this);
                rtbnw_KeyPress(*k);
                if (!self) return true;
            }
            break;
        }
        case QEvent::FocusIn:
            outputPause_.emplace();
            break;
        case QEvent::FocusOut:
            outputPause_.reset();
            break;
        default:
            break;
        }
    } else if (watched == rtbnw->viewport() && e->type() == QEvent::MouseButtonPress) {
        outputPause_.emplace();
    }
    return QMainWindow::eventFilter(watched, e);
}

void kobest::replayHeldKeys() {
    // Posted, so they follow the key in hand, which the box types after its key-press handler.
    for (auto& key : heldKeys_)
        QCoreApplication::postEvent(rtbnw, key.release());
    heldKeys_.clear();
}

void kobest::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    const int width = centralWidget()->width() - 2 * rtbnw->x();
    const int height = centralWidget()->height() - 2 * rtbnw->y();
    if (width >= 0 && height >= 0) rtbnw->resize(width, height);
}

void kobest::closeEvent(QCloseEvent* e) {
    // A conversion serving the message loop is still on the stack: the window goes when it ends.
    if (converting_) {
        closeAfterConversion_ = true;
        e->ignore();
        return;
    }
    outputPause_.reset();
    QMainWindow::closeEvent(e);
}

} // namespace kv::translit
