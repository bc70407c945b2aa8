#include "typing/ui/notification_window.h"

#include "platform/sound.h"
#include "settings/ui/general_settings_window.h"
#include "support/build_paths.h"
#include "support/scoped_environment.h"
#include "support/temp_program_folder.h"
#include "typing/tray_icons.h"
#include "typing/typing_state.h"
#include "typing/ui/notifier_fixture.h"
#include "winkit/forms.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <cstdlib>
#include <optional>

namespace kv::typing {
namespace {

namespace fs = std::filesystem;

// The typing side as the settings window asks it, when Options opens that window.
struct SettingsTypingSide : SettingsWindowTypingAccess {
    void setLfkSelectKey(long, long) override {}
    bool closingProcessStarted() override { return false; }
    void setMainGridRowSizingMode(int) override {}
};

class NotificationWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.values[15] = 5;
        settings.values[16] = 0;
        typingState().SetCurrentLfk(u"Tamil-Unicode-PhoneticTransliteration");
        trayIcons().NotificationSmiley = u"\U0001F642";
        // The desktop's sound theme is the test's own.
        environment.set("XDG_DATA_DIRS", QByteArray((folder.root() / "share").c_str()));
        test::writeFileBytes(folder.root() / "share/sounds/freedesktop/stereo/message.oga", "ogg");
    }
    void TearDown() override {
        forms::unload<BelovedMirelSays>();
        forms::unload<koppset>();
        if (QTimer* t = notificationTimer()) t->stop();
    }
    BelovedMirelSays& window() { return forms::instance<BelovedMirelSays>(); }
    QTextCharFormat formatAt(int position) {
        QTextCursor c(window().rtbNote->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }

    test::TempProgramFolder folder;
    test::MemoryGeneralSettings settings;
    platform::FakeSoundPlayer sounds;
    SettingsTypingSide typingSide;
    ScopedService<SettingsWindowTypingAccess> typingLinked{setSettingsWindowTypingAccess, &typingSide};
    test::ScopedEnvironment environment;
};

TEST_F(NotificationWindow, TypingOnNoticeShowsWithoutTakingTheFocus) {
    ShowTypingNotification(1);
    ASSERT_TRUE(forms::isLoaded<BelovedMirelSays>());
    BelovedMirelSays& w = window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(w.isActiveWindow());
    EXPECT_EQ(w.windowTitle(), "Korvel++ Notification");
    EXPECT_EQ(typingState().targets.NotificationWindowHandle, reinterpret_cast<WindowHandle>(&w));

    const QString text = w.rtbNote->toPlainText();
    EXPECT_TRUE(text.startsWith("\nTamil Typing ON \n(Hotkey Number: "));
    EXPECT_TRUE(text.endsWith(QString::fromUtf16(u"Happy language computing with Korvel++. \U0001F642")));
    // The spacer line is thin, the first line bold, the rest plain and centred at 12 points.
    QTextDocument* doc = w.rtbNote->document();
    EXPECT_DOUBLE_EQ(doc->firstBlock().charFormat().fontPointSize(), 6.0);
    EXPECT_EQ(formatAt(1).fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(formatAt(1).fontPointSize(), 12.0);
    EXPECT_EQ(doc->lastBlock().blockFormat().alignment(), Qt::AlignHCenter);
    const int lfkAt = int(text.indexOf(" Tamil-Unicode-PhoneticTransliteration "));
    EXPECT_EQ(formatAt(lfkAt + 3).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(lfkAt + 3).background().color(), QColor(255, 255, 205));
    EXPECT_EQ(formatAt(int(text.indexOf("ON"))).foreground().color(), QColor(0, 192, 0));
    EXPECT_EQ(formatAt(int(text.indexOf("Mouse"))).fontWeight(), QFont::Normal);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(w.frameGeometry().right(), area.right());
    EXPECT_EQ(w.frameGeometry().bottom(), area.bottom());
}

TEST_F(NotificationWindow, ASecondNoticeReplacesTheFirstAndGetsItsFullInterval) {
    settings.values[16] = 1;
    ShowTypingNotification(1);
    BelovedMirelSays* first = &window();
    QTest::qWait(1000);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    ShowNotification(NoticeTypingOff);
    EXPECT_EQ(&window(), first); // the open window is filled again
    EXPECT_TRUE(window().rtbNote->toPlainText().startsWith("\nTamil Typing OFF\n"));
    ASSERT_NE(notificationTimer(), nullptr);
    EXPECT_EQ(notificationTimer()->interval(), 5000);
    // Started again by the second notice: at most the time since it has gone, however slow the
    // machine, where the first notice's timer would have lost the second before it as well. A
    // coarse timer may be set up to 5% early or late.
    const int remaining = notificationTimer()->remainingTime();
    EXPECT_GE(remaining, 4750 - sinceSecond.elapsed() - 2);
    // Each notice plays the desktop's sound (setting 16 = 1).
    EXPECT_EQ(sounds.played,
              std::vector<Text>(
                  2, fromUtf8((folder.root() / "share/sounds/freedesktop/stereo/message.oga").string())));
}

TEST_F(NotificationWindow, ASelectKeyHeldElsewhereIsShownWithTheKeysThatServe) {
    LfkNumberEntry& select = typingState().lfkNumbers;
    const auto keys = select.selectKeys();
    select.setSelectKey(1, 44);
    select.setSelectKey(2, 20);
    select.HeldElsewhereKey = 44;
    ShowNotification(NoticeSelectKeyHeld);
    const QString text = window().rtbNote->toPlainText();
    EXPECT_TRUE(text.startsWith("\nPrint Screen is held by another program\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("Caps Lock serves in its place (Settings, rows 10 to 12)."))
        << text.toStdString();
    for (long slot = 1; slot <= 3; ++slot)
        select.setSelectKey(slot, keys[std::size_t(slot - 1)]);
    select.HeldElsewhereKey = 0;
}

// The held select key's notice is said once: the typing-on notice of the LFK that key chose, shown
// while it is up, comes first, and the held key's notice after it. Other notices replaced are gone.
TEST_F(NotificationWindow, AHeldSelectKeysNoticeReplacedComesBackWhenTheNextCloses) {
    LfkNumberEntry& select = typingState().lfkNumbers;
    select.HeldElsewhereKey = select.selectKey(1);
    const auto text = [&] { return window().rtbNote->toPlainText().toStdString(); };
    ShowNotification(NoticeSelectKeyHeld);
    ShowTypingNotification(1);
    EXPECT_EQ(text().rfind("\nTamil Typing ON", 0), 0u) << text();
    CloseNotificationProc(); // as the close timer does
    ASSERT_TRUE(forms::isLoaded<BelovedMirelSays>());
    EXPECT_NE(text().find(" is held by another program\n"), std::string::npos) << text();
    EXPECT_TRUE(window().isVisible());
    CloseNotificationProc();
    EXPECT_FALSE(forms::isLoaded<BelovedMirelSays>());

    // A typing notice replaced by another, or the held key's shown again, does not come back.
    ShowTypingNotification(1);
    ShowNotification(NoticeTypingOff);
    ShowNotification(NoticeSelectKeyHeld);
    ShowNotification(NoticeSelectKeyHeld);
    CloseNotificationProc();
    EXPECT_FALSE(forms::isLoaded<BelovedMirelSays>());
    select.HeldElsewhereKey = 0;
}

TEST_F(NotificationWindow, TheCloseTimerUnloadsTheWindow) {
    settings.values[15] = 0; // the shortest interval: the notice closes almost at once
    ShowNotification(NoticeStartUp);
    ASSERT_TRUE(forms::isLoaded<BelovedMirelSays>());
    EXPECT_TRUE(QTest::qWaitFor([] { return !forms::isLoaded<BelovedMirelSays>(); }, 2000));
    // The timer goes on; a tick without a window does nothing, and the next notice makes a new one.
    ShowNotification(NoticeMinimized);
    EXPECT_TRUE(forms::isLoaded<BelovedMirelSays>());
}

TEST_F(NotificationWindow, OptionsOpensTheSettingsAtRow13) {
    const fs::path shipped = kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori";
    for (const char* name : {"Settings.txt", "Settings-Prompts.txt", "Settings-Headers.txt",
                             "Settings-Choices.txt", "Tools.txt"})
        folder.writeBytes(std::string("Dored Edivuv Edori/") + name, test::readFileBytes(shipped / name));
    ShowNotification(NoticeStartUp);
    window().cmdOptions->click();
    ASSERT_TRUE(forms::isLoaded<koppset>());
    koppset& k = forms::instance<koppset>();
    EXPECT_TRUE(k.isVisible());
    EXPECT_EQ(k.flx1->Row(), 13);
    EXPECT_EQ(k.flx1->Col(), 1);
}

TEST_F(NotificationWindow, TheClosingSmileyIsDrawnByAnInstalledFont) {
    ShowTypingNotification(1);
    const QTextBlock last = window().rtbNote->document()->lastBlock();
    const int at = int(last.text().lastIndexOf(QString::fromUtf16(u"\U0001F642")));
    ASSERT_GE(at, 0);
    const QList<QGlyphRun> runs = last.layout()->glyphRuns(at, 2);
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun& run : runs) {
        EXPECT_TRUE(run.rawFont().supportsCharacter(char32_t(0x1F642)))
            << run.rawFont().familyName().toStdString();
        for (quint32 glyph : run.glyphIndexes())
            EXPECT_NE(glyph, 0u); // 0: the font's box for a missing character
    }
}

} // namespace
} // namespace kv::typing
