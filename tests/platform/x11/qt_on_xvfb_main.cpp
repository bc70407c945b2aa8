/*
 * Starts a private Xvfb server before Qt and points DISPLAY and Qt's platform at it, falling back
 * to offscreen when no display came up; qtServer() gives tests that server through a pointer set
 * in main.
 */
#include "platform/x11/qt_on_xvfb.h"

#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "platform/message_box.h"
#include "support/test_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kv::test::x11 {
namespace {
XvfbServer* g_server = nullptr;
} // namespace

XvfbServer& qtServer() {
    // Valid only once main has set g_server.
    return *g_server;
}

} // namespace kv::test::x11

int main(int argc, char** argv) {
    kv::test::isolateUserFolders();
    kv::installProblemReporter();
    kv::registerPackedResources();
    kv::test::x11::XvfbServer server;
    kv::test::x11::g_server = &server;
    if (server.display().empty()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    // Created after the variables are set, since Qt chooses its platform plugin when the
    // application is built.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kv::platform::ScriptedMessageBoxes unscripted;
    return RUN_ALL_TESTS();
}
