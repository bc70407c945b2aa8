// For test programs whose Qt windows run on a private Xvfb server (Qt on its xcb platform, no
// window manager): their main, in qt_on_xvfb_main.cpp, starts the server before the application.
#pragma once

#include "platform/x11/x_test_desktop.h"

namespace kv::test::x11 {

// The test program's server; its display is empty when Xvfb did not start (the windows then run
// offscreen, and the tests are expected to fail on that).
XvfbServer& qtServer();

} // namespace kv::test::x11
