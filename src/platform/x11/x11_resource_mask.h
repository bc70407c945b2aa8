// The bits of an X resource id that a client chooses; the others name the client.
#pragma once

#include <X11/Xlib.h>

namespace kv::platform::x11 {
unsigned long resourceMaskOf(Display* display);
// The client part of the ids of a connection's resources.
unsigned long resourceBaseOf(Display* display);
} // namespace kv::platform::x11
