// The typing application's start with damaged data files: a copy of the shipped data folder with
// one file (or several) emptied or overwritten with random bytes, and the main window loaded as the
// program loads it. Each damaged file is named in one message that says its defaults are used, and
// the start goes on; a start that changes nothing writes no file it only rewrites.
#include "app/program_links.h"
#include "core/data_folders.h"
#include "core/unreadable_files.h"
#include "engine/the_engine.h"
#include "lfk/lfk_master_list.h"
#include "lfk/ui/finalizer_window.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "program_on_data_copy.h"
#include "support/build_paths.h"
#include "support/close_typing_windows.h"
#include "support/file_size_limit.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "translit_tools/ui/url_normalizer_window.h"
#include "typing/tool_launcher.h"
#include "typing/typing_on_off.h"
#include "typing/typing_state.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/form_controls.h"
#include "winkit/forms.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// Every text file of the folder saved with its CR LF made `end` (LF alone as an editor on Linux
// saves it, CR alone as old Mac editors did), in the file's own encoding.
void withLineEnds(const fs::path& rizu, const std::string& end) {
    for (const auto& entry : fs::recursive_directory_iterator(rizu)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() ||
            (ext != ".txt" && ext != ".xml" && ext != ".ini" && ext != ".replica"))
            continue;
        std::string bytes = test::readFileBytes(entry.path().string()), out;
        const std::size_t unit = bytes.starts_with("\xFF\xFE") ? 2 : 1;
        const std::string crlf = unit == 2 ? std::string("\r\0\n\0", 4) : "\r\n";
        std::string wanted;
        for (char c : end)
            (wanted += c) += unit == 2 ? std::string(1, '\0') : "";
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes.compare(i, crlf.size(), crlf) == 0) {
                out += wanted;
                i += crlf.size();
            } else {
                out.append(bytes, i, unit);
                i += unit;
            }
        }
        std::ofstream(entry.path(), std::ios::binary) << out;
    }
}

TEST_F(DamagedDataFiles, FilesSavedWithOtherLineEndsStartAsTheShippedOnes) {
    start();
    const Text hotkey = forms::instance<BelovedMirel>().hotkey.presentHotkeyStr;
    ASSERT_FALSE(hotkey.empty());
    test::closeTypingWindows();
    for (const std::string end : {"\n", "\r"}) {
        SCOPED_TRACE(end == "\n" ? "LF" : "CR");
        test::TempProgramFolder program;
        fs::copy(kv::test::sourceDir() / "data/Rizu", program.rizu(), fs::copy_options::recursive);
        withLineEnds(program.rizu(), end);
        boxes.shown.clear();
        start();
        for (const Text& m : messages())
            ADD_FAILURE() << toUtf8(m);
        EXPECT_TRUE(state.hooks.typingOn());
        EXPECT_EQ(forms::instance<BelovedMirel>().hotkey.presentHotkeyStr, hotkey);
        test::closeTypingWindows();
    }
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

// Damage that leaves something a reader takes for its form: random bytes around one line that looks
// like a key, a file cut short, a sound whose header is whole.
TEST_F(DamagedDataFiles, DamageThatKeepsALineOfTheFormIsNamedToo) {
    const auto around = [](const std::string& line, unsigned seed) {
        return randomBytes(700, seed) + "\r\n" + line + "\r\n" + randomBytes(700, seed + 1);
    };
    const auto utf16 = [](const std::u16string& text) { return test::utf16leBytes(text).substr(2); };
    const auto cut = [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); };
    const std::string shipped = (kv::test::sourceDir() / "data/Rizu").string() + "/";
    const auto shippedBytes = [&](const std::string& file) { return test::readFileBytes(shipped + file); };
    const std::string inis = "dodirer/inis/", sounds = Typing + "Notifier Sounds/! ! NotifierSound.wav";
    const std::string wave = shippedBytes(sounds);
    const struct {
        std::string file; // under Rizu/
        std::string bytes;
    } cases[] = {
        {Typing + "Settings - General.txt", around("`````Tabs Theme\r\n2", 1)},
        {Typing + "Settings - General.txt",
         "\xFF\xFE" + randomBytes(700, 3) + utf16(u"\r\n`````Tabs Theme\r\n2\r\n") + randomBytes(700, 4)},
        {Typing + "Settings - Floater.txt", around("`````Always on Top\r\n1", 5)},
        {Typing + "Settings-Headers.txt", around("TopTool Fixed", 7)},
        {Typing + "Settings.txt", around("`````Fast Editing\r\n1", 9)},
        {Typing + "inps/Settings-Lfks-Screen.txt", around("`````Maximized State\r\n0", 11)},
        {inis + "ko-setkeys.txt", around("Use the standard Tamil phonetic key rules", 13)},
        {inis + "ko-settings-2.ini", ""},
        {inis + "ko-settings-2.ini", cut(shippedBytes(inis + "ko-settings-2.ini"))},
        {Typing + "Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt",
         cut(shippedBytes(Typing + "Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt"))},
        {sounds, cut(wave)},
        {sounds, wave.substr(0, 12) + randomBytes(wave.size() - 12, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " (" + std::to_string(c.bytes.size()) + " bytes)");
        test::TempProgramFolder program;
        fs::copy(kv::test::sourceDir() / "data/Rizu", program.rizu(), fs::copy_options::recursive);
        program.writeBytes(c.file, c.bytes);
        boxes.shown.clear();
        start();
        const std::vector<Text> shown = messages();
        ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? std::string() : toUtf8(shown[0]));
        EXPECT_NE(shown[0].find(program.rizuPath(c.file)), Text::npos) << toUtf8(shown[0]);
        EXPECT_TRUE(forms::isLoaded<BelovedMirel>());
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

// A tool reads its own settings as it opens: a damaged one is named then, in a message of its own.
TEST_F(DamagedDataFiles, AToolsDamagedSettingsAreNamedAsItOpens) {
    const std::string settings = "URL Normalizer/Settings.txt";
    folder.writeBytes(settings, randomBytes(2000, 200));
    start();
    EXPECT_TRUE(messages().empty());
    ASSERT_NE(toolWindows(), nullptr);
    toolWindows()->showTool(long(ToolNumber::UrlNormalizer));
    QCoreApplication::processEvents();
    const std::vector<Text> shown = messages();
    ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? std::string() : toUtf8(shown[0]));
    EXPECT_NE(shown[0].find(folder.rizuPath(settings)), Text::npos) << toUtf8(shown[0]);
    forms::unload<translit::koUrlNormal>();
}

// An exit that changes nothing writes nothing; one whose data folder cannot be written (a full disk)
// says so once, naming the folder, not in a box per file.
TEST_F(DamagedDataFiles, AnExitWritesOnlyWhatChangedAndSaysAFullDiskOnce) {
    const fs::path files[] = {folder.rizu() / (Typing + "Settings - General.txt"),
                              folder.rizu() / (Typing + "inps/Settings-Lfks-Screen.txt")};
    const auto exitProgram = [] {
        forms::instance<BelovedMirel>().exitCalledFromTray = true;
        forms::unload<BelovedMirel>();
        QCoreApplication::processEvents();
    };
    start();
    struct stat before[2]{};
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(::stat(files[i].c_str(), &before[i]), 0);
    const std::string bytes[] = {test::readFileBytes(files[0]), test::readFileBytes(files[1])};
    exitProgram();
    for (int i = 0; i < 2; ++i) {
        struct stat after {};
        ASSERT_EQ(::stat(files[i].c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before[i].st_ino) << files[i];
        EXPECT_EQ(after.st_mtim.tv_nsec, before[i].st_mtim.tv_nsec) << files[i];
    }
    EXPECT_TRUE(messages().empty());

    start();
    forms::instance<BelovedMirel>().cmbThemes->setCurrentIndex(2);
    auto& finalizer = forms::instance<lfk::koAllXmls>();
    finalizer.resize(finalizer.size() + QSize(40, 40));
    {
        const test::FileSizeLimit full(8);
        exitProgram();
    }
    const std::vector<Text> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(fromUtf8(folder.rizu().string())), Text::npos) << toUtf8(shown[0]);
    EXPECT_NE(shown[0].find(u"Disk full"), Text::npos) << toUtf8(shown[0]);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(test::readFileBytes(files[i]), bytes[i]);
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

// For its scope the superuser reads files as their mode allows, as every other user does: without
// it, a file no one may read is read all the same when the tests run as root.
class ReadingByTheMode {
  public:
    ReadingByTheMode() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &header_, lowered);
    }
    ~ReadingByTheMode() { ::syscall(SYS_capset, &header_, saved_); }
    ReadingByTheMode(const ReadingByTheMode&) = delete;
    ReadingByTheMode& operator=(const ReadingByTheMode&) = delete;

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

std::string utf16(const std::u16string& text) {
    return test::utf16leBytes(text).substr(2);
}

// The settings files damaged in every way a disk, an editor or a user's mistake damages them. Each
// start names the damaged file once, with what is wrong, and takes its defaults; nothing blocks or
// reads on endlessly. The exit writes a file the start could not read only where it can be read
// whole again: the next start then reads it without a word.
TEST_F(DamagedDataFiles, EachDamagedSettingsFileIsNamedOnceWithWhatIsWrong) {
    namespace fs = std::filesystem;
    // Under Rizu/.
    const std::string general = Typing + "Settings - General.txt",
                      floater = Typing + "Settings - Floater.txt", settings = Typing + "Settings.txt",
                      screen = Typing + "inps/Settings-Lfks-Screen.txt", ini = "dodirer/inis/ko-settings.ini",
                      list = Typing + "inps/Settings-Lfks-Finalized.txt",
                      headers = Typing + "Settings-Headers.txt", prompts = Typing + "Settings-Prompts.txt";
    const auto shipped = [](const std::string& file) {
        return test::readFileBytes(kv::test::sourceDir() / "data/Rizu" / file);
    };
    // The shipped file with `from` replaced by `to` (both UTF-16 text).
    const auto edited = [&](const std::string& file, const std::u16string& from, const std::u16string& to) {
        std::string bytes = shipped(file);
        const auto at = bytes.find(utf16(from));
        EXPECT_NE(at, std::string::npos) << file;
        return bytes.replace(at, utf16(from).size(), utf16(to));
    };
    // The shipped file up to the line break that ends its line `lines` (from 1).
    const auto firstLines = [&](const std::string& file, int lines) {
        const std::string bytes = shipped(file), crlf = utf16(u"\r\n");
        std::size_t end = 0;
        for (int i = 0; i < lines; ++i)
            end = bytes.find(crlf, end) + crlf.size();
        return bytes.substr(0, end);
    };
    // The finalized list read whole: the shipped LFKs, each in its row.
    const auto wholeList = [] {
        const lfk::LfkMasterList& read = forms::instance<lfk::koAllXmls>().masterList();
        ASSERT_EQ(read.flx1.Rows(), 17);
        EXPECT_EQ(read.rowKey(16), u"Tamil-TAM-PhoneticTransliteration");
    };
    enum Kind { Bytes, Unreadable, Pipe, Folder, LinkLoop, EndlessDevice, Missing };
    const struct {
        std::string file;
        Kind kind;
        std::string bytes;
        std::u16string fault;
        bool cleanAfterExit;             // the exit writes it, and it reads whole again
        std::function<void()> kept = {}; // what of the file is still read
    } cases[] = {
        {general, Bytes, edited(general, u"Tabs Theme\r\n0", std::u16string(u"Tabs Theme\r\n0\0\0", 16)),
         u"it holds a NUL character on line 7", true},
        {screen, Bytes, edited(screen, u"\r\n`````", u"\x01\x02\r\n`````"),
         u"it holds the control character U+0001 on line 1", true},
        {settings, Bytes, shipped(settings).substr(0, shipped(settings).size() / 2 | 1),
         u"it is cut short: it ends in half a character", false},
        {floater, Bytes,
         "\xFF\xFE" +
             utf16(u"LFKs Floater settings\r\n`````Follow the Typing\r\n0\r\n`````Always on Top\r\n0"),
         u"it is cut short: it holds 2 of its 10 settings", false},
        {settings, Bytes, shipped(settings).substr(0, shipped(settings).find(utf16(u"Notice Seconds")) + 20),
         u"it is cut short: \"Notice Sec\" on line 50 has no value", false},
        {general, Unreadable, "", u"it may not be read (permission denied)", false},
        {Typing + "Settings-Prompts.txt", Unreadable, "", u"it may not be read (permission denied)", false},
        {floater, Pipe, "", u"it is a named pipe, not a file", false},
        {general, Folder, "", u"it is a folder, not a file", false},
        // The data files read with the settings, as the settings are.
        {Typing + "Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt", Folder, "",
         u"it is a folder, not a file", false},
        {Typing + "inps/LangNames.txt", Bytes, "", u"it is empty", false},
        {settings, LinkLoop, "", u"it is a symbolic link that leads round in a circle", false},
        {screen, EndlessDevice, "", u"it is a device, not a file", false},
        {settings, Bytes,
         [&] {
             std::string bytes = shipped(settings);
             for (const char16_t* key :
                  {u"Tray DoubleClick\r\n2", u"CloseButton Click\r\n2", u"Notice Sound\r\n2"}) {
                 std::u16string wrong = key;
                 wrong.back() = u'9';
                 const auto at = bytes.find(utf16(key));
                 bytes.replace(at, utf16(key).size(), utf16(wrong + u"9"));
             }
             return bytes;
         }(),
         u"the value of \"Tray DoubleClick\" on line 31 is out of range: 99; and 2 more faults", false},
        {settings, Bytes, edited(settings, u"`````Tray Click Toggles\r\n1", u"`````Tray Click Toggles\r\non"),
         u"the value of \"Tray Click Toggles\" on line 39 is no number: on", false},
        {ini, Bytes,
         [&] {
             std::string bytes = shipped(ini);
             return bytes.replace(bytes.find("ExcludeH=1"), 10, "ExcludeH=x");
         }(),
         u"the value of ExcludeH is no number: x", false},
        // A value the window reads that is no number: that value's default, the others as read.
        {settings, Bytes,
         [&] {
             std::string bytes = edited(settings, u"`````Fast Editing\r\n1", u"`````Fast Editing\r\nyes");
             const std::string smart = utf16(u"`````Smart Editing\r\n1");
             return bytes.replace(bytes.find(smart), smart.size(), utf16(u"`````Smart Editing\r\n0"));
         }(),
         u"the value of \"Fast Editing\" on line 3 is no number: yes", false,
         [] { EXPECT_EQ(checkValue(forms::instance<BelovedMirel>().chbSmart), 0); }},
        // The LFK list: a bad line costs only what it holds.
        {list, Bytes, edited(list, u" 16\r\n16", u" 16\r\nall"),
         u"the Show Upto count on line 17 is no number: all", false, wholeList},
        {list, Bytes, edited(list, u"Tamil-Unicode-KavirelPhonetic 3", u"Tamil-Unicode-KavirelPhonetic"),
         u"\"Tamil-Unicode-KavirelPhonetic\" on line 3 has no select digit", false, wholeList},
        // Files read by position, cut short at a line break.
        {list, Bytes, firstLines(list, 16), u"it is cut short: it ends before its Show Upto count", false,
         wholeList},
        {general, Bytes, firstLines(general, 7), u"it is cut short: it holds 3 of its 4 settings", false},
        {settings, Bytes, firstLines(settings, 16),
         u"it is cut short: \"Smart Editing\" on line 16 has no value", false},
        {headers, Bytes, firstLines(headers, 11), u"it is cut short: it holds 10 of its 22 headers", false},
        {prompts, Bytes, firstLines(prompts, 11), u"it is cut short: it holds 10 of its 22 prompts", false},
        {settings, Missing, "", u"it is missing", false},
    };
    const auto exitProgram = [] {
        forms::instance<BelovedMirel>().exitCalledFromTray = true;
        forms::unload<BelovedMirel>();
        QCoreApplication::processEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ": " + toUtf8(c.fault));
        test::TempProgramFolder program;
        fs::copy(kv::test::sourceDir() / "data/Rizu", program.rizu(), fs::copy_options::recursive);
        const fs::path path = program.rizu() / c.file;
        switch (c.kind) {
        case Bytes:
            program.writeBytes(c.file, c.bytes);
            break;
        case Unreadable:
            fs::permissions(path, fs::perms::none);
            break;
        case Pipe:
            fs::remove(path);
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Folder:
            fs::remove(path);
            fs::create_directory(path);
            break;
        case LinkLoop:
            fs::remove(path);
            fs::create_symlink(path.filename(), path);
            break;
        case EndlessDevice:
            fs::remove(path);
            fs::create_symlink("/dev/zero", path);
            break;
        case Missing:
            fs::remove(path);
            break;
        }
        forgetUnreadableFiles();
        boxes.shown.clear();
        const ReadingByTheMode asAnyUser;
        {
            start();
            const std::vector<Text> shown = messages();
            ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? std::string() : toUtf8(shown[0]));
            EXPECT_NE(shown[0].find(program.rizuPath(c.file) + u"\r\n(" + Text(c.fault) + u")"), Text::npos)
                << toUtf8(shown[0]);
            EXPECT_NE(shown[0].find(u"Its defaults are used instead."), Text::npos);
            EXPECT_TRUE(state.hooks.typingOn());
            if (c.kept) c.kept();
            boxes.shown.clear();
            exitProgram();
            EXPECT_TRUE(messages().empty()) << toUtf8(messages()[0]);
        }
        test::closeTypingWindows();
        // The next start, as a new run.
        forgetUnreadableFiles();
        start();
        EXPECT_EQ(messages().empty(), c.cleanAfterExit);
        test::closeTypingWindows();
    }
}

} // namespace
} // namespace kv::typing
