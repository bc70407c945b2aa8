// The typing application's start with damaged data files: a copy of the shipped data folder with
// one file (or several) emptied or overwritten with random bytes, and the main window loaded as the
// program loads it. Each damaged file is named in one message that says its defaults are used, and
// the start goes on; a start that changes nothing writes no file it only rewrites.
#include "app/program_links.h"
#include "core/data_folders.h"
#include "engine/the_engine.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "program_on_data_copy.h"
#include "support/build_paths.h"
#include "support/close_typing_windows.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "typing/typing_on_off.h"
#include "typing/typing_state.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/forms.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace kv::typing {
namespace {

namespace fs = std::filesystem;

const std::string Typing = "Dored Edivuv Edori/";

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = char(random() & 0xFF);
    return bytes;
}

class DamagedDataFiles : public test::ProgramOnDataCopy {
  protected:
    // The start as the program makes it, up to the work it leaves to the event loop; then typing is
    // switched on, which reads the chosen LFK's map.
    void start() {
        SetTypingDataFolders();
        forms::instance<BelovedMirel>();
        QCoreApplication::processEvents();
        GlobalHotkeyPressed();
        QCoreApplication::processEvents();
    }
    std::vector<Text> messages() const {
        std::vector<Text> texts;
        for (const auto& b : boxes.shown)
            texts.push_back(b.text);
        return texts;
    }
};

// The files whose damage the start used to pass over without a word.
const std::string MapFile = "koLFKs-txts-xmls/KorvelPlus-Tamil-Unicode-KavirelPhonetic.xml";
const char* const DamageableFiles[] = {
    "Settings - General.txt",
    "Settings - Floater.txt",
    "Settings.txt",
    "inps/LangNames.txt",
    "inps/Settings-Lfks-Screen.txt",
    "Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt",
    MapFile.c_str(),
    "Notifier Sounds/! ! NotifierSound.wav",
};

// The start chooses the LFK of the map above (the finalized list's third row), whose map it reads.
void startOnTheMapsLfk(const test::TempProgramFolder& program) {
    program.writeBytes(
        Typing + "Settings - General.txt",
        test::utf16leBytes(u"Typing main window: the LFK grid's state\r\n`````Last LFK Row\r\n3\r\n"
                           u"`````Selected Tab\r\n0\r\n`````Tabs Theme\r\n0\r\n"
                           u"`````Grid Row Height\r\n300\r\n"));
}

TEST_F(DamagedDataFiles, AnIntactFolderStartsWithoutAWord) {
    start();
    for (const Text& m : messages())
        ADD_FAILURE() << toUtf8(m);
}

TEST_F(DamagedDataFiles, EachEmptyOrRandomFileIsNamedOnceWithItsDefaultsUsed) {
    unsigned seed = 1;
    for (const char* file : DamageableFiles)
        // Empty, random bytes, and random bytes behind a UTF-16 mark.
        for (const std::string mark : {"empty", "", "\xFF\xFE"}) {
            SCOPED_TRACE(std::string(file) + (mark == "empty" ? " (empty)"
                                              : mark.empty()  ? " (random bytes)"
                                                              : " (a UTF-16 mark, random bytes)"));
            test::TempProgramFolder program;
            fs::copy(kv::test::sourceDir() / "data/Rizu", program.rizu(), fs::copy_options::recursive);
            if (file == MapFile) startOnTheMapsLfk(program);
            program.writeBytes(Typing + file,
                               mark == "empty" ? std::string() : mark + randomBytes(3000, seed++));
            boxes.shown.clear();
            start();
            const std::vector<Text> shown = messages();
            ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? std::string() : toUtf8(shown[0]));
            EXPECT_NE(shown[0].find(program.rizuPath(Typing + file)), Text::npos) << toUtf8(shown[0]);
            EXPECT_NE(shown[0].find(u"defaults are used"), Text::npos);
            // The start went on, and typing is on.
            EXPECT_TRUE(forms::isLoaded<BelovedMirel>());
            EXPECT_TRUE(state.hooks.typingOn());
            test::closeTypingWindows();
            // A second start in the same run says nothing more of the same file.
            boxes.shown.clear();
            start();
            EXPECT_TRUE(messages().empty());
            test::closeTypingWindows();
        }
}

TEST_F(DamagedDataFiles, TheDamagedFilesOfTheStartShareOneMessage) {
    // All but the two that choose the map's LFK and the data folder's sound.
    const std::string files[] = {"Settings - Floater.txt",
                                 "inps/LangNames.txt",
                                 "inps/Settings-Lfks-Screen.txt",
                                 "Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt",
                                 MapFile,
                                 "Notifier Sounds/! ! NotifierSound.wav"};
    startOnTheMapsLfk(folder);
    unsigned seed = 100;
    for (const std::string& file : files)
        folder.writeBytes(Typing + file, randomBytes(2000, seed++));
    start();
    // The start's own files in one message; the map, read when typing is switched on, in one of its own.
    const std::vector<Text> shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    for (const std::string& file : files)
        EXPECT_EQ(shown[0].find(folder.rizuPath(Typing + file)) != Text::npos, file != MapFile) << file;
    EXPECT_NE(shown[1].find(folder.rizuPath(Typing + MapFile)), Text::npos);
}

TEST_F(DamagedDataFiles, AStartThatChangesNothingLeavesTheLanguageNamesFileAlone) {
    const fs::path names = folder.rizu() / (Typing + "inps/AllTheLangNames.txt");
    start();
    test::closeTypingWindows();
    struct stat first {};
    ASSERT_EQ(::stat(names.c_str(), &first), 0);
    const std::string content = test::readFileBytes(names);
    ASSERT_FALSE(content.empty());

    // A program folder installed for all users: the user may not write there (root still may).
    const fs::path inps = names.parent_path();
    fs::permissions(inps, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    start();
    fs::permissions(inps, fs::perms::owner_all, fs::perm_options::add);
    struct stat second {};
    ASSERT_EQ(::stat(names.c_str(), &second), 0);
    // Not written again: the same file, untouched (a read-only program folder would refuse it).
    EXPECT_EQ(second.st_ino, first.st_ino);
    EXPECT_EQ(second.st_mtim.tv_sec, first.st_mtim.tv_sec);
    EXPECT_EQ(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
    EXPECT_EQ(test::readFileBytes(names), content);
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace kv::typing
