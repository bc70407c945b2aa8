// The typing application's windows on a real X display (a private Xvfb server, Qt on its xcb
// platform, no window manager): what they do to the input focus of the application typed into.
#include "platform/x11/qt_on_xvfb.h"

#include "typing/ui/notification_window.h"
#include "typing/ui/notifier_fixture.h"
#include "winkit/forms.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kv::typing {
namespace {

class TypingWindowsOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(test::x11::qtServer().display().empty()) << "Xvfb did not start";
        settings.values[15] = 5;
        client =
            std::make_unique<test::x11::XTextClient>(test::x11::qtServer().display(), "Editor", "Editor");
        user = std::make_unique<test::x11::XUser>(test::x11::qtServer().display());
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
