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
#include <stdexcept>
#include <vector>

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

// The stand-in module (a file of the same name in a folder of its own), which keeps what it is asked.
QString recordingModuleFolder() {
    return QString::fromStdString(
        kv::test::builtProgram("kavirel_recording_sound_module").parent_path().string());
}

const std::vector<Text>& soundsAsked() {
    QLibrary module(recordingModuleFolder() + QLatin1Char('/') +
                    QLatin1String(QtSoundPlayer::ModuleFileName));
    using Asked = const std::vector<Text>* (*)();
    auto asked = reinterpret_cast<Asked>(module.resolve("kavirelSoundsAsked"));
    if (!asked) throw std::runtime_error(module.errorString().toStdString());
    return *asked();
}

// The typing application's start-up notice asks for its sound before any window is drawn: the
// module loads, and the sound plays, once the first frame is on the screen.
TEST(QtSoundPlayer, ASoundBeforeTheFirstFrameWaitsForIt) {
    ASSERT_TRUE(QGuiApplication::allWindows().isEmpty());
    const auto& asked = soundsAsked();
    QtSoundPlayer player(recordingModuleFolder());
    player.play(u"/nowhere/first.wav");
    player.play(u"/nowhere/message.wav"); // the latest asked for is the one played
    EXPECT_FALSE(player.hasModule());
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.empty());

    QWidget window;
    window.show();
    for (int i = 0; i < 3000 && asked.empty(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(player.hasModule());
    EXPECT_EQ(asked, std::vector<Text>{u"/nowhere/message.wav"});

    // Once a window is on the screen a sound plays at once.
    QtSoundPlayer after(recordingModuleFolder());
    after.play(u"/nowhere/later.wav");
    EXPECT_EQ(asked, (std::vector<Text>{u"/nowhere/message.wav", u"/nowhere/later.wav"}));
}

TEST(QtSoundPlayer, ASoundStoppedBeforeTheFirstFrameIsNotPlayed) {
    const auto& asked = soundsAsked();
    const std::size_t before = asked.size();
    QtSoundPlayer player(recordingModuleFolder());
    player.play(u"/nowhere/message.wav");
    player.stop();
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    EXPECT_FALSE(player.hasModule());
    EXPECT_EQ(asked.size(), before);
}

} // namespace
} // namespace kv::platform
