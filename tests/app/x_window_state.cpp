#include "x_window_state.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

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
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

std::uintptr_t XWindowState::focused() {
    Window w = 0;
    int revert = 0;
    XGetInputFocus(display_, &w, &revert);
    return w;
}

bool XWindowState::above(std::uintptr_t upper, std::uintptr_t lower) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> order; // bottom to top
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        order.assign(children, children + count);
        XFree(children);
    }
    const auto u = std::find(order.begin(), order.end(), Window(upper));
    const auto l = std::find(order.begin(), order.end(), Window(lower));
    return u != order.end() && l != order.end() && u > l;
}

} // namespace kv::test::x11
