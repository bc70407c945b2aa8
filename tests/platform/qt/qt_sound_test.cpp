#include "platform/qt/qt_sound.h"
#include "support/build_paths.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace kv::platform {
namespace {

TEST(QtSoundPlayer, TheModuleBesideTheProgramFileGivesAPlayer) {
    QLibrary module(QString::fromStdString((kv::test::buildDir() / QtSoundPlayer::ModuleFileName).string()));
    using Create = SoundPlayer* (*)();
    auto create = reinterpret_cast<Create>(module.resolve("kavirelSoundPlayer"));
    ASSERT_NE(create, nullptr) << module.errorString().toStdString();
    std::unique_ptr<SoundPlayer> player(create());
    ASSERT_NE(player, nullptr);
    player->stop(); // nothing plays yet: no sound device is touched
}

TEST(QtSoundPlayer, WithoutTheModuleEverySoundIsSilence) {
    QTemporaryDir empty;
    QtSoundPlayer player(empty.path());
    player.play(u"/nowhere/message.wav");
    player.play(u"/nowhere/message.oga");
    player.stop();
    EXPECT_FALSE(player.hasModule()); // nothing to play them: silence, and no failure
}

// The typing application's start-up notice asks for its sound before any window is drawn: the
// module loads, and the sound plays, once the first frame is on the screen.
TEST(QtSoundPlayer, ASoundBeforeTheFirstFrameWaitsForIt) {
    ASSERT_TRUE(QGuiApplication::allWindows().isEmpty());
    const QString folder = QString::fromStdString(kv::test::buildDir().string());
    // Kept for the rest of the run, as the program keeps its player: a sound effect destroyed
    // while its sample still loads on Qt's loader thread leaves that load's objects behind.
    static QtSoundPlayer& player = *new QtSoundPlayer(folder);
    player.play(u"/nowhere/message.wav");
    EXPECT_FALSE(player.hasModule());
    QWidget window;
    window.show();
    for (int i = 0; i < 500 && !player.hasModule(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(player.hasModule());
    player.stop();

    // Once a window is on the screen a sound plays at once; a sound stopped before the first
    // frame is never played.
    static QtSoundPlayer& after = *new QtSoundPlayer(folder);
    after.play(u"/nowhere/message.wav");
    EXPECT_TRUE(after.hasModule());
    after.stop();
}

TEST(QtSoundPlayer, ASoundStoppedBeforeTheFirstFrameIsNotPlayed) {
    QtSoundPlayer player(QString::fromStdString(kv::test::buildDir().string()));
    player.play(u"/nowhere/message.wav");
    player.stop();
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    EXPECT_FALSE(player.hasModule());
}

} // namespace
} // namespace kv::platform
