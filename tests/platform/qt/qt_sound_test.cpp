#include "platform/qt/qt_sound.h"
#include "support/build_paths.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <QTemporaryDir>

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

} // namespace
} // namespace kv::platform
