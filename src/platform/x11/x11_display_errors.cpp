#include "platform/x11/x11_display_errors.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kv::platform::x11 {

namespace {

std::mutex g_connectionsLock;
std::vector<DisplayErrors*> g_connections;
XErrorHandler g_previousHandler = nullptr;

} // namespace

int DisplayErrors::noteError(Display* display, XErrorEvent* error) {
    {
        std::lock_guard lock(g_connectionsLock);
        for (DisplayErrors* c : g_connections) {
            if (c->display_ == display) {
                c->last_ = error->error_code;
                return 0;
            }
        }
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

void DisplayErrors::attach(Display* display) {
    display_ = display;
    std::lock_guard lock(g_connectionsLock);
    if (g_connections.empty()) g_previousHandler = XSetErrorHandler(noteError);
    g_connections.push_back(this);
    attached_ = true;
}

void DisplayErrors::detach() {
    if (!attached_) return;
    attached_ = false;
    std::lock_guard lock(g_connectionsLock);
    std::erase(g_connections, this);
    if (g_connections.empty()) XSetErrorHandler(g_previousHandler);
}

} // namespace kv::platform::x11
