// The typing application's windows on a real X display (a private Xvfb server, Qt on its xcb
// platform, no window manager): what they do to the input focus of the application typed into.
#include "platform/x11/x_test_desktop.h"

#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "platform/message_box.h"
#include "support/test_environment.h"
#include "typing/ui/notification_window.h"
#include "typing/ui/notifier_fixture.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace kv::typing {
namespace {

test::x11::XvfbServer* g_server = nullptr;

class TypingWindowsOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(g_server->display().empty()) << "Xvfb did not start";
        settings.values[15] = 5;
        client = std::make_unique<test::x11::XTextClient>(g_server->display(), "Editor", "Editor");
        user = std::make_unique<test::x11::XUser>(g_server->display());
        ASSERT_EQ(user->focus(), client->window());
    }
    void TearDown() override {
        if (QTimer* t = notificationTimer()) t->stop();
        forms::unload<BelovedMirelSays>();
    }

    test::MemoryGeneralSettings settings;
    std::unique_ptr<test::x11::XTextClient> client;
    std::unique_ptr<test::x11::XUser> user;
};

// A notice comes without the focus, and a click on it (to read it, or by chance where it came
// up) leaves the focus where the user types: when the notice goes, nothing else takes it.
TEST_F(TypingWindowsOnX, ANoticeNeverTakesTheFocus) {
    PlaceNotificationWindow();
    BelovedMirelSays& notice = forms::instance<BelovedMirelSays>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
    EXPECT_EQ(user->focus(), client->window());
    const QPoint inside = notice.mapToGlobal(notice.rtbNote->geometry().center());
    user->moveTo(inside.x(), inside.y());
    user->click();
    QTest::qWait(300);
    EXPECT_EQ(user->focus(), client->window());
    notice.hide();
    QTest::qWait(100);
    EXPECT_EQ(user->focus(), client->window());
}

} // namespace
} // namespace kv::typing

int main(int argc, char** argv) {
    kv::test::isolateUserFolders();
    kv::installProblemReporter();
    kv::registerPackedResources();
    // Qt shows its windows on the test's own X server; the tests fail if it did not start.
    kv::test::x11::XvfbServer server;
    kv::typing::g_server = &server;
    if (server.display().empty()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kv::platform::ScriptedMessageBoxes unscripted;
    return RUN_ALL_TESTS();
}
