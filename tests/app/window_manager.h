// A window manager (openbox) on the test's X server for a test's length, for the desktop tests that
// run under one as well as without.
#pragma once

#include "x_window_state.h"

#include <QProcess>
#include <QTest>

namespace kv::test::x11 {

// openbox, running once it has named itself on the root window.
class WindowManager {
  public:
    WindowManager() {
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!process_.waitForStarted(5000)) return;
        XWindowState state;
        running_ = QTest::qWaitFor([&] { return state.windowManagerRuns(); }, 10000);
    }
    ~WindowManager() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    bool running() const { return running_; }

  private:
    QProcess process_;
    bool running_ = false;
};

} // namespace kv::test::x11
