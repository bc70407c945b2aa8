#include "platform/x11/qt/x11_keys_on_close.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kv::platform::x11 {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// A window manager names itself on the root window; asked at each close, as one may start or end.
bool windowManagerRuns(xcb_connection_t* c) {
    const xcb_window_t root = rootWindow(c);
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) return false;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    return reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) >= 4;
}

// Whether the server has the keys with no window: none, the pointer's window or the root. Asked on
// Qt's own connection, so a window the program has just given them to already has them.
bool keysWithNoWindow(xcb_connection_t* c) {
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return reply && (reply->focus == XCB_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
                     reply->focus == rootWindow(c));
}

class KeysOnClose : public QObject {
  public:
    explicit KeysOnClose(xcb_connection_t* connection) : QObject(qGuiApp), connection_(connection) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            focused_ = w;
            if (!w) return;
            std::erase_if(history_, [w](const QPointer<QWindow>& h) { return !h || h == w; });
            history_.emplace_back(w);
        });
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Hide || !watched->isWindowType()) return false;
        auto* closing = static_cast<QWindow*>(watched);
        // Only the window that had the keys: Qt hears of their loss after the server took them.
        if (closing != focused_ || !closing->isTopLevel()) return false;
        QPointer<QWindow> owner = closing->transientParent();
        QPointer<QWindow> gone(closing);
        QTimer::singleShot(0, this, [this, gone, owner] { giveOn(gone, owner); });
        return false;
    }

  private:
    void giveOn(const QPointer<QWindow>& gone, const QPointer<QWindow>& owner) {
        if (gone && gone->isVisible()) return;
        if (windowManagerRuns(connection_) || !keysWithNoWindow(connection_)) return;
        QWindow* next = owner && owner->isVisible() ? owner.data() : nullptr;
        for (auto it = history_.rbegin(); !next && it != history_.rend(); ++it)
            if (*it && *it != gone && (*it)->isVisible()) next = *it;
        if (!next) return;
        // In front too: keys given to a window beneath another would go where the user cannot see.
        next->raise();
        next->requestActivate();
    }

    xcb_connection_t* connection_;
    QPointer<QWindow> focused_;
    std::vector<QPointer<QWindow>> history_;
};

} // namespace

void giveTheKeysNow(QWindow* window) {
    if (!window || !window->isExposed() || !qGuiApp) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || windowManagerRuns(c)) return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

void giveTheKeysOnWhenAWindowCloses() {
    static QPointer<QObject> installed;
    if (installed || !qGuiApp) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    installed = new KeysOnClose(x11->connection());
    qGuiApp->installEventFilter(installed);
}

} // namespace kv::platform::x11
