#include "platform/x11/x11_connection.h"

#include "base/text.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

namespace kv::platform::x11 {

namespace {

using Connection = X11Desktop::Connection;

// A property's items (8, 16 or 32 bits each, 32-bit ones as longs), or nothing when the window or
// the property is missing.
std::vector<unsigned char> readProperty(Connection& c, Window w, Atom property, Atom type, int* format,
                                        unsigned long* items) {
    std::vector<unsigned char> bytes;
    c.withoutErrors([&] {
        Atom actualType = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        *items = 0;
        if (XGetWindowProperty(c.display, w, property, 0, 4096, False, type, &actualType, format, items,
                               &after, &data) == Success &&
            data) {
            const std::size_t size = *format == 32 ? sizeof(long) : std::size_t(*format / 8);
            if (actualType != 0) bytes.assign(data, data + *items * size);
            XFree(data);
        }
    });
    return bytes;
}

Window windowProperty(Connection& c, Window w, Atom property) {
    int format = 0;
    unsigned long items = 0;
    const auto bytes = readProperty(c, w, property, XA_WINDOW, &format, &items);
    if (format != 32 || items == 0) return 0;
    return Window(*reinterpret_cast<const long*>(bytes.data()));
}

// The child of the root window that holds w.
Window topLevelOf(Connection& c, Window w) {
    while (w != 0 && w != c.root) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(c.display, w, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == c.root) return w;
        w = parent;
    }
    return 0;
}

Text latin1(const char* s) {
    Text t;
    for (; s && *s; ++s)
        t += char16_t(static_cast<unsigned char>(*s));
    return t;
}

// What a top-level window tells of: the focus coming and going, the pointer entering it.
constexpr long TopLevelEvents = FocusChangeMask | EnterWindowMask;

bool isDock(Connection& c, Window w) {
    int format = 0;
    unsigned long items = 0;
    const auto bytes = readProperty(c, w, c.atoms.windowType, XA_ATOM, &format, &items);
    const auto* types = reinterpret_cast<const long*>(bytes.data());
    for (unsigned long i = 0; format == 32 && i < items; ++i)
        if (Atom(types[i]) == c.atoms.windowTypeDock) return true;
    return false;
}

} // namespace

// The window keys go to as the server says: the input focus, or where the focus follows the pointer
// (PointerRoot, or the root window itself, as without a window manager) the top-level window under
// the pointer. 0 for none.
Window inputFocus(X11Desktop::Connection& c) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(c.display, &focus, &revert);
    if (focus == None) return 0;
    if (focus != PointerRoot && focus != c.root) return focus;
    Window rootReturn = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned state = 0;
    if (!XQueryPointer(c.display, c.root, &rootReturn, &child, &x, &y, &wx, &wy, &state)) return 0;
    return child;
}

WindowId X11Desktop::foregroundWindow() const {
    Connection& c = *c_;
    if (const Window active = windowProperty(c, c.root, c.atoms.activeWindow)) return active;
    // No window manager names it: the top-level window holding the input focus.
    return topLevelOf(c, inputFocus(c));
}

// Windows of one application share the client part of their ids.
std::uint32_t X11Desktop::windowClient(WindowId window) const {
    if (window == 0) return 0;
    return std::uint32_t(window & ~c_->resourceMask);
}

Text X11Desktop::windowClass(WindowId window) const {
    Connection& c = *c_;
    if (window == 0) return {};
    if (isDock(c, Window(window))) return TaskbarWindowClass;
    Text name;
    c.withoutErrors([&] {
        XClassHint hint{};
        if (XGetClassHint(c.display, Window(window), &hint)) {
            name = latin1(hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    });
    return name;
}

Text X11Desktop::windowTitle(WindowId window) const {
    Connection& c = *c_;
    if (window == 0) return {};
    int format = 0;
    unsigned long items = 0;
    const auto utf8 = readProperty(c, Window(window), c.atoms.wmName, c.atoms.utf8String, &format, &items);
    if (format == 8 && !utf8.empty()) return fromUtf8(std::string(utf8.begin(), utf8.end()));
    Text title;
    c.withoutErrors([&] {
        char* name = nullptr;
        if (XFetchName(c.display, Window(window), &name) && name) {
            title = latin1(name);
            XFree(name);
        }
    });
    return title;
}

bool X11Desktop::isWindowVisible(WindowId window) const {
    Connection& c = *c_;
    if (window == 0) return false;
    XWindowAttributes a{};
    bool viewable = false;
    c.withoutErrors(
        [&] { viewable = XGetWindowAttributes(c.display, Window(window), &a) && a.map_state == IsViewable; });
    return viewable;
}

std::uint32_t X11Desktop::windowProcess(WindowId window) const {
    return processOf(*c_, Window(window));
}

std::uint32_t processOf(X11Desktop::Connection& c, Window window) {
    for (Window w : {window, topLevelOf(c, window)}) {
        if (w == 0) continue;
        int format = 0;
        unsigned long items = 0;
        const auto bytes = readProperty(c, w, c.atoms.wmPid, XA_CARDINAL, &format, &items);
        if (format == 32 && items == 1) return std::uint32_t(*reinterpret_cast<const long*>(bytes.data()));
    }
    return 0;
}

void X11Desktop::Connection::watchDesktopChanges() {
    XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask | FocusChangeMask);
    withoutErrors([&] {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return;
        // Focus moving between two applications reaches no window above their top-level ones; where
        // the focus follows the pointer, the pointer entering one is the change.
        for (unsigned i = 0; i < count; ++i)
            XSelectInput(display, children[i], TopLevelEvents);
        if (children) XFree(children);
    });
}

void X11Desktop::Connection::noteDesktopEvent(const XEvent& event) {
    ++desktopChanges;
    // A window already gone again fails here, not in a later request's check.
    if (event.type == CreateNotify && event.xcreatewindow.parent == root)
        withoutErrors([&] { XSelectInput(display, event.xcreatewindow.window, TopLevelEvents); });
}

std::optional<std::uint64_t> X11Desktop::changeCount() const {
    return c_->desktopChanges;
}

void X11Desktop::setChangeListener(std::function<void()> listener) {
    c_->changeListener = std::move(listener);
}

void X11Desktop::setOwnClient(std::uint32_t client) {
    c_->ownClient = client;
}

std::uint32_t X11Desktop::ownClient() const {
    return c_->ownClient;
}

WindowId X11Desktop::focusWindowOf(WindowId window) const {
    if (window == 0) return 0;
    const WindowId focus = focusWindow();
    return focus != 0 && windowClient(focus) == windowClient(window) ? focus : window;
}

std::optional<CaretPlace> X11Desktop::caretOf(WindowId) const {
    return std::nullopt;
}

WindowId X11Desktop::focusWindow() const {
    return inputFocus(*c_);
}

// X has no caret that other applications can see.
std::optional<CaretPlace> X11Desktop::caret() const {
    return std::nullopt;
}

bool X11Desktop::setForeground(WindowId window) {
    Connection& c = *c_;
    if (window == 0) return false;
    Window check = windowProperty(c, c.root, XInternAtom(c.display, "_NET_SUPPORTING_WM_CHECK", False));
    if (check != 0) {
        // A window manager decides: it is asked as a pager asks.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = Window(window);
        e.xclient.message_type = c.atoms.activeWindow;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;
        e.xclient.data.l[1] = long(c.eventTime);
        return c.withoutErrors([&] {
            XSendEvent(c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        });
    }
    return c.withoutErrors([&] {
        XRaiseWindow(c.display, Window(window));
        XSetInputFocus(c.display, Window(window), RevertToParent, CurrentTime);
    });
}

bool X11Desktop::setFocus(WindowId window) {
    Connection& c = *c_;
    if (window == 0) return false;
    return c.withoutErrors([&] { XSetInputFocus(c.display, Window(window), RevertToParent, CurrentTime); });
}

} // namespace kv::platform::x11
