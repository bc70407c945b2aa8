/*
 * Tests the notices' texts and highlight spans, the notice for a select key held by another
 * program, and how a notifier sound choice becomes a file path, the desktop theme's sound or an
 * empty path. The NotifierSounds fixture points XDG_DATA_DIRS at the temp folder's share
 * directory, so the theme's sound exists only after installTheme writes it. Its helpers write wave
 * files and the numbered list file under the typing data folder that data() names. The last tests
 * check that playing and stopping reach the fake player, and that the shipped data folder names a
 * real wave file for choices 2 and 3.
 */
#include "typing/notifications.h"

#include "core/data_folders.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "support/build_paths.h"
#include "support/reported_tags.h"
#include "support/scoped_environment.h"
#include "support/temp_program_folder.h"
#include "typing/ui/notifier_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace kv::typing {
namespace {

// Passed to buildNotice as the closing character, so the expected texts end with this same
// surrogate pair.
const Text Smiley = u"\U0001F642";

TEST(Notices, TextsWordForWord) {
    const Text lfk = u"Tamil-Unicode-PhoneticTransliteration";
    // Lines are joined with CRLF, and the LFK name sits between single spaces, which the highlight
    // test relies on.
    EXPECT_EQ(buildNotice(NoticeTypingOn, lfk, u"2", Smiley).text,
              u"Tamil Typing ON \r\n(Hotkey Number: 2)\r\n\r\n Tamil-Unicode-PhoneticTransliteration \r\n\r\n"
              u"Mouse over the language icon for more info.\r\n\r\nHappy language computing with Korvel++. "
              u"\U0001F642");
    EXPECT_EQ(
        buildNotice(NoticeTypingOff, lfk, u"2", Smiley).text,
        u"Tamil Typing OFF\r\n\r\nYou were typing in the "
        u"LFK:\r\nTamil-Unicode-PhoneticTransliteration\r\n\r\n"
        u"Sure you will have your next session of 'Tamil' computing soon! Happy language computing with "
        u"Korvel, your friend, Since 2000! \U0001F642");
    EXPECT_EQ(
        buildNotice(NoticeStartUp, lfk, u"", Smiley).text,
        u"KorvelPlusPlus - Tamil/Indic/World languages typing - focalized in a single application even\r\n"
        u"\r\nIt is God's own app. Easy, fast, nifty, innovative.\r\nPower-packed with rich tools and "
        u"features\r\n(incl. 'unique' ones).\r\n\r\n 100% free with 100% free support ");
    EXPECT_EQ(buildNotice(NoticeMinimized, lfk, u"", Smiley).text,
              u"Korvel++ is minimized to tray and running in the background\r\n\r\nYou can view its starting "
              u"screen again, any time, by just clicking it's tray icon\r\n\r\nHave a Divineful Day!");
}

// Each highlight is a start and a length in UTF-16 units of the notice text, plus optional bold
// and colours.
TEST(Notices, HighlightsMarkTheLfkAndTheState) {
    // A language whose name holds "ON" and "OFF" still gets the first line's word marked.
    const Text lfk = u"ONOFF-Unicode-X";
    // Cuts out the span that highlight i covers, so a test can compare words instead of offsets.
    auto spanText = [](const Notice& n, std::size_t i) {
        return n.text.substr(n.highlights[i].start, n.highlights[i].length);
    };
    const Notice on = buildNotice(NoticeTypingOn, lfk, u"1", Smiley);
    ASSERT_EQ(on.highlights.size(), 2u);
    EXPECT_EQ(spanText(on, 0), u" ONOFF-Unicode-X ");
    EXPECT_TRUE(on.highlights[0].bold);
    EXPECT_EQ(*on.highlights[0].background, (NoticeColour{255, 255, 205}));
    // "ONOFF Typing " is 5 + 1 + 6 + 1 = 13 units long, so a span at 13 proves the marked word
    // comes from the first line's position and not from the "ON" that opens the name at 0.
    EXPECT_EQ(on.highlights[1].start, 13u); // "ONOFF Typing " then ON
    EXPECT_EQ(*on.highlights[1].text, (NoticeColour{0, 192, 0}));
    EXPECT_EQ(*on.highlights[1].background, (NoticeColour{239, 255, 239}));

    const Notice off = buildNotice(NoticeTypingOff, lfk, u"1", Smiley);
    ASSERT_EQ(off.highlights.size(), 2u);
    // For typing off, the name is marked without the surrounding spaces that the typing-on notice
    // includes.
    EXPECT_EQ(spanText(off, 0), lfk);
    EXPECT_EQ(off.highlights[1].start, 13u);
    EXPECT_EQ(spanText(off, 1), u"OFF");
    EXPECT_EQ(*off.highlights[1].text, (NoticeColour{255, 0, 0}));

    const Notice start = buildNotice(NoticeStartUp, lfk, u"", Smiley);
    ASSERT_EQ(start.highlights.size(), 1u);
    // 34 = "KorvelPlusPlus" (14) + " - " (3) + "Tamil/Indic/World" (17): the span ends just before
    // " languages".
    EXPECT_EQ(start.highlights[0].length, 34u);
    EXPECT_EQ(*start.highlights[0].background, (NoticeColour{255, 255, 255}));
}

// The held key is named, with the select keys that serve in its place, or the settings to set one.
TEST(Notices, ASelectKeyHeldElsewhereNamesTheKeysThatServe) {
    const auto lines = [](const Notice& n) { return splitLines(n.text); };
    // The held key is left out of the serving keys, and two remaining keys are joined with "and"
    // and take the plural "serve".
    const Notice both = selectKeyHeldNotice(44, {44, 20, 162});
    EXPECT_EQ(lines(both).front(), u"Print Screen is held by another program");
    EXPECT_EQ(lines(both).back(), u"Caps Lock and Left Ctrl serve in its place (Settings, rows 10 to 12).");
    ASSERT_FALSE(both.highlights.empty());
    EXPECT_EQ(both.text.substr(both.highlights[0].start, both.highlights[0].length), u"Print Screen");
    // With one key left, the verb is singular; slots holding -1000 are not named.
    EXPECT_EQ(lines(selectKeyHeldNotice(20, {44, 20, -1000})).back(),
              u"Print Screen serves in its place (Settings, rows 10 to 12).");
    // When no other slot holds a key, the last line advises setting one in its place.
    EXPECT_EQ(lines(selectKeyHeldNotice(44, {44, -1000, -1000})).back(),
              u"Set another LFK-select key in the Settings, rows 10 to 12.");
}

// A data folder with a "Notifier Sounds" folder and a sound theme of its own.
class NotifierSounds : public ::testing::Test {
  protected:
    // The environment object restores XDG_DATA_DIRS when the fixture is destroyed.
    void SetUp() override { environment.set("XDG_DATA_DIRS", QByteArray((folder.root() / "share").c_str())); }
    void installTheme() const {
        test::writeFileBytes(folder.root() / "share/sounds/freedesktop/stereo/message.oga", "ogg");
    }
    Text theme() const {
        return fromUtf8((folder.root() / "share/sounds/freedesktop/stereo/message.oga").string());
    }
    // Ends with "typing/", the same folder that writeSound and writeList write beneath in the
    // program folder.
    Text data() const { return folder.rizuPath("") + u"typing/"; }
    // A sound of four samples: PCM, one channel, 8000 Hz, 8 bits.
    static std::string wave() {
        // Writes n in little-endian order over size bytes, e.g. le(8000, 4) gives 0x40, 0x1F,
        // 0x00, 0x00.
        const auto le = [](std::uint32_t n, int size) {
            std::string b;
            for (int i = 0; i < size; ++i)
                b.push_back(char((n >> (8 * i)) & 0xFF));
            return b;
        };
        // A fmt chunk of 16 bytes: format 1, 1 channel, 8000 samples/s, 8000 bytes/s (8000 × 1
        // channel × 1 byte), block 1 byte, 8 bits; then a data chunk of four 0x80 bytes, the
        // midpoint of unsigned 8-bit samples.
        const std::string body = "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
                                 le(1, 2) + le(8, 2) + "data" + le(4, 4) + "\x80\x80\x80\x80";
        // The RIFF size counts the body only: 4 + 8 + 16 + 8 + 4 = 40, making a 48-byte file.
        return "RIFF" + le(std::uint32_t(body.size()), 4) + body;
    }
    void writeSound(const std::string& name) const {
        folder.writeBytes("typing/Notifier Sounds/" + name, wave());
    }
    void writeList(const std::string& text) const {
        // The list file's name; choice 3 reads the entry that this file selects.
        folder.writeBytes("typing/Notifier Sounds/! ! NotifierSounds - FilePaths.txt", text);
    }

    test::TempProgramFolder folder;
    test::ScopedEnvironment environment;
};

TEST_F(NotifierSounds, EachChoiceResolvesToAFileOrTheDesktopSound) {
    platform::ScriptedMessageBoxes boxes;
    installTheme();
    const Text sounds = data() + u"Notifier Sounds/";
    // Choices 0 and 4 both give an empty path, meaning no sound.
    EXPECT_EQ(NotifierSoundPath(0, data()), u"");
    EXPECT_EQ(NotifierSoundPath(4, data()), u"");
    EXPECT_EQ(NotifierSoundPath(1, data()), theme());
    EXPECT_EQ(NotifierSoundPath(2, data()), theme()); // no "! ! NotifierSound.wav" yet
    writeSound("! ! NotifierSound.wav");
    EXPECT_EQ(NotifierSoundPath(2, data()), sounds + u"! ! NotifierSound.wav");

    // The missing list is shown once through the scripted message boxes before the theme's sound
    // is used.
    EXPECT_EQ(NotifierSoundPath(3, data()), theme()); // the list is missing: reported, then the theme
    EXPECT_EQ(test::reportedTags(boxes).size(), 1u);

    writeSound("bell.wav");
    // A title line, then the key line, then the number line that picks an entry; the entries
    // follow after an empty line and a header.
    const std::string head = "Notifier sounds\r\n`````Use the file\r\n";
    const std::string entries = "\r\nThe sounds\r\n1. bell.wav\r\nx. ignored\r\nno dot\r\n3.bell.wav\r\n";
    struct Case {
        std::string list;
        Text expected;
    };
    // Entries are matched by "n." at the start of a line, with or without a space after the dot,
    // and the number may have spaces around it. So 3 reaches "3.bell.wav" and 1 reaches "1.
    // bell.wav". An entry may also be a full path.
    const Case cases[] = {
        {head + "3\r\n" + entries, sounds + u"bell.wav"},
        {head + " 1 \r\n" + entries, sounds + u"bell.wav"},
        {head + "7\r\n" + entries, theme()},               // n among no entries
        {"Notifier sounds\r\n3\r\n" + entries, theme()},   // no key line
        {"`````Use the file\r\n3\r\n" + entries, theme()}, // the key line is looked for from line 2
        {head + "3\r\n\r\nh\r\n3. " + toUtf8(sounds) + "bell.wav\r\n", sounds + u"bell.wav"},
        {head + "3\r\n\r\nh\r\n3. /nowhere/x.wav\r\n", theme()}, // a missing file
    };
    for (const auto& c : cases) {
        writeList(c.list);
        EXPECT_EQ(NotifierSoundPath(3, data()), c.expected) << c.list;
    }
}

// A .wav file of the data folder that is no sound (empty, cut short, other bytes, a header without
// its format) counts as missing
// and is noted for the start's message; the desktop's own sound and other kinds are not judged.
TEST_F(NotifierSounds, ADamagedWaveFileGivesTheDesktopSoundAndIsNoted) {
    installTheme();
    const Text sounds = data() + u"Notifier Sounds/";
    // Empties the list of unreadable files first, so the later check sees only what this test
    // adds.
    takeUnreadableFiles();
    const std::string whole = wave();
    // In order: empty, a bare "RIFF", a RIFF of another form type, PNG bytes, the 12-byte header
    // alone, a file two bytes short, and the fmt body under a "junk" chunk tag, so the file has no
    // fmt chunk.
    const std::string damaged[] = {"",
                                   "RIFF",
                                   std::string("RIFF\x04\0\0\0AVI ", 12),
                                   "\x89PNG\r\n\x1a\nabcd",
                                   whole.substr(0, 12),
                                   whole.substr(0, whole.size() - 2),
                                   whole.substr(0, 12) + "junk\x10\0\0\0" + whole.substr(20)};
    folder.writeBytes("whole.wav", whole);
    // Checks that the helper accepts the whole wave, so the rejections below come from the damage
    // alone.
    ASSERT_TRUE(isWaveFile(folder.rizuPath("whole.wav")));
    for (const std::string& bytes : damaged) {
        folder.writeBytes("typing/Notifier Sounds/! ! NotifierSound.wav", bytes);
        EXPECT_EQ(NotifierSoundPath(2, data()), theme()) << bytes;
    }
    // Seven damaged writes of the same path leave exactly one entry.
    EXPECT_EQ(takeUnreadableFiles(), std::vector<Text>{sounds + u"! ! NotifierSound.wav"});
    writeList("Notifier sounds\r\n`````Use the file\r\n1\r\n\r\nh\r\n1. chime.oga\r\n");
    // A file that is not a .wav is used as it is, without its bytes being checked, and nothing is
    // noted.
    folder.writeBytes("typing/Notifier Sounds/chime.oga", "OggS");
    EXPECT_EQ(NotifierSoundPath(3, data()), sounds + u"chime.oga");
    EXPECT_TRUE(takeUnreadableFiles().empty());
}

// installTheme is not called here, so with no file and no theme sound, choices 1 and 2 give no
// sound.
TEST_F(NotifierSounds, WithoutTheDesktopsSoundAMissingFileIsSilence) {
    EXPECT_EQ(NotifierSoundPath(1, data()), u"");
    EXPECT_EQ(NotifierSoundPath(2, data()), u"");
}

TEST_F(NotifierSounds, PlayAndStopGoToThePlayer) {
    test::MemoryGeneralSettings settings;
    platform::FakeSoundPlayer player;
    installTheme();
    // TypingDataFolder is a global; it is saved and put back so other tests see its old value.
    const Text saved = TypingDataFolder;
    TypingDataFolder = data();
    // Setting 16 holds the sound choice that PlayNotifierSound reads; 1 selects the theme.
    settings.values[16] = 1;
    PlayNotifierSound();
    settings.values[16] = 0;
    PlayNotifierSound(); // no sound chosen: nothing played
    StopNotifierSound();
    EXPECT_EQ(player.played, (std::vector<Text>{theme()}));
    // StopNotifierSound reaches the player even when nothing was played last.
    EXPECT_EQ(player.stops, 1);
    TypingDataFolder = saved;
}

} // namespace
} // namespace kv::typing

namespace kv::typing {
namespace {

// Reads the shipped data folder in the source tree, where the list file and choice 2 lead to the
// same shipped wave.
TEST(ShippedNotifierSounds, TheListAndTheDataFoldersSoundNameShippedFiles) {
    const Text typing = fromUtf8((kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/").string());
    const Text sound = typing + u"Notifier Sounds/! ! NotifierSound.wav";
    EXPECT_EQ(NotifierSoundPath(2, typing), sound);
    EXPECT_EQ(NotifierSoundPath(3, typing), sound);
    const std::string wav = test::readFileBytes(std::filesystem::path(toUtf8(sound)));
    // A RIFF tag at byte 0 and a WAVE form type at byte 8 show that the shipped file is a wave
    // file.
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
}

} // namespace
} // namespace kv::typing
