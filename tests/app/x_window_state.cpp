/*
 * Drives and reads the X server the tests run against, through an Xlib connection of its own that
 * the constructor opens from the DISPLAY environment and the destructor closes. The setters
 * (focus, pointer moves, middle clicks through the XTest extension, resizes) each end in XSync, so
 * the server has handled the request before a test reads state back. The readers query focus,
 * geometry and stacking. Window-manager lists on the root window come through one helper, and the
 * root's children serve as the stacking order when no manager publishes one.
 */
#include "x_window_state.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <vector>

namespace kv::test::x11 {

XWindowState::XWindowState() : display_(XOpenDisplay(nullptr)) {}

XWindowState::~XWindowState() {
    if (display_) XCloseDisplay(display_);
}

void XWindowState::focus(std::uintptr_t window) {
    XSetInputFocus(display_, Window(window), RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XWindowState::pointTo(int x, int y) {
    // A screen number of -1 makes XTest move the pointer on the current screen, so x and y are
    // coordinates on that screen.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XWindowState::middleClick() {
    // A press followed at once by a release of button 2 makes one middle click at the pointer's
    // place.
    XTestFakeButtonEvent(display_, 2, True, CurrentTime);
    XTestFakeButtonEvent(display_, 2, False, CurrentTime);
    XSync(display_, False);
}

std::uintptr_t XWindowState::focused() {
    Window w = 0;
    int revert = 0;
    XGetInputFocus(display_, &w, &revert);
    return w;
}

void XWindowState::resize(std::uintptr_t window, int width, int height) {
    XResizeWindow(display_, Window(window), unsigned(width), unsigned(height));
    XSync(display_, False);
}

std::pair<int, int> XWindowState::sizeOf(std::uintptr_t window) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // A zero return from XGetGeometry means the request failed, and the caller then gets {0, 0}
    // instead of a size.
    if (!XGetGeometry(display_, Window(window), &root, &x, &y, &width, &height, &border, &depth))
        return {0, 0};
    return {int(width), int(height)};
}

namespace {

// A window list property of the root window (32-bit window ids), empty when it is not set.
std::vector<Window> rootWindowList(Display* display, const char* property) {
    std::vector<Window> out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Reads up to 4096 items from offset 0 without deleting the property. Any type is accepted,
    // and an absent property gives no data, which leaves the list empty.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False), 0,
                           4096, False, AnyPropertyType, &type, &format, &count, &left, &data) == Success &&
        data) {
        // Only format-32 data holds window ids. Xlib hands 32-bit items back as longs, so the
        // buffer is read as unsigned long even where long is 64 bits.
        if (format == 32) {
            const auto* ids = reinterpret_cast<const unsigned long*>(data);
            out.assign(ids, ids + count);
        }
        XFree(data);
    }
    return out;
}

} // namespace

bool XWindowState::above(std::uintptr_t upper, std::uintptr_t lower) {
    std::vector<Window> order = rootWindowList(display_, "_NET_CLIENT_LIST_STACKING"); // bottom to top
    // XQueryTree lists the root's children bottom-most first, the same order as the stacking list,
    // so one index comparison below serves both sources.
    if (order.empty()) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            order.assign(children, children + count);
            XFree(children);
        }
    }
    const auto u = std::find(order.begin(), order.end(), Window(upper));
    const auto l = std::find(order.begin(), order.end(), Window(lower));
    // A later index stands higher. For example, upper at index 3 and lower at index 1 gives true,
    // and the result is false when either window is missing from the list.
    return u != order.end() && l != order.end() && u > l;
}

std::uintptr_t XWindowState::activeWindow() {
    const std::vector<Window> active = rootWindowList(display_, "_NET_ACTIVE_WINDOW");
    // The property holds a single window id, so its first item is the answer, and 0 is returned
    // when it is absent.
    return active.empty() ? 0 : active.front();
}

bool XWindowState::windowManagerRuns() {
    return !rootWindowList(display_, "_NET_SUPPORTING_WM_CHECK").empty();
}

} // namespace kv::test::x11
