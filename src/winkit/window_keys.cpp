/*
 * Lets Ctrl+Tab and Ctrl+Shift+Tab, and optionally Escape, act on a whole window. An event filter
 * on the window sees only key presses the window itself receives: it swaps a control-tab for the
 * plain Tab or Backtab the window already handles, or closes the window on Escape.
 */
#include "winkit/window_keys.h"

#include "widgets/controls.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kv {

namespace {

class WindowKeys : public QObject {
  public:
    // The window is the filter's parent, so the filter is deleted together with the window.
    WindowKeys(QWidget* window, bool escapeCloses)
        : QObject(window), window_(window), escapeCloses_(escapeCloses) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != window_ || e->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(e);
        // A true direction becomes Tab and a false one becomes Shift+Backtab; returning true drops
        // the original key.
        if (const std::optional<bool> next = widgets::controlTabDirection(key)) {
            // The window moves the focus along its chain on a plain Tab.
            QKeyEvent tab(QEvent::KeyPress, *next ? Qt::Key_Tab : Qt::Key_Backtab,
                          *next ? Qt::NoModifier : Qt::ShiftModifier);
            QCoreApplication::sendEvent(window_, &tab);
            return true;
        }
        // The modifiers must be exactly none, so Shift+Escape is not caught here.
        if (escapeCloses_ && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            window_->close();
            return true;
        }
        return false;
    }

  private:
    QWidget* window_;
    bool escapeCloses_;
};

} // namespace

void installWindowKeys(QWidget* window, bool escapeCloses) {
    window->installEventFilter(new WindowKeys(window, escapeCloses));
}

} // namespace kv
