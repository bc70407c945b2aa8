// The windows on a real X desktop: a private Xvfb with no window manager, the Qt X11 platform, the
// program's style and window placing, and a user whose keys reach the X server through XTest. Listing the
// tests starts no server.
#include "app/program_main.h"
#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "platform/message_box.h"
#include "platform/x11/x_test_desktop.h"
#include "support/missing_services.h"
#include "support/test_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<kv::test::x11::XvfbServer> server;
    if (listing) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        server = std::make_unique<kv::test::x11::XvfbServer>();
        if (server->display().empty()) {
            std::fprintf(stderr, "Xvfb could not start\n");
            return 1;
        }
        setenv("DISPLAY", server->display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    kv::test::isolateUserFolders();
    kv::installProblemReporter();
    kv::registerPackedResources();
    int code = 0;
    {
        QApplication app(argc, argv);
        // The program's set-up: the windows take the keys, show the focus and paste as in the program.
        kv::setUpApplication();
        ::testing::InitGoogleTest(&argc, argv);
        kv::test::failTestsThatMeetMissingServices();
        kv::platform::ScriptedMessageBoxes unscripted;
        code = RUN_ALL_TESTS();
    }
    return code;
}
