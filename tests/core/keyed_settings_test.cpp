#include "base/failure.h"
#include "core/app_paths.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

using namespace kv;
using test::TempProgramFolder;

namespace {

const std::string F = "header\r\n`````A\r\n1\r\n`````B\r\n2";

class KeyedSettingsTest : public ::testing::Test {
  protected:
    Text read(const std::string& bytes, bool keysToo) {
        folder.writeBytes("s.txt", bytes);
        Text out = u"stale";
        ReadMarkedValues(folder.rizuPath("s.txt"), out, keysToo);
        return out;
    }
    std::string write(const std::string& bytes, const std::vector<Text>& values) {
        folder.writeBytes("s.txt", bytes);
        WriteMarkedValues(folder.rizuPath("s.txt"), values);
        return folder.readBytes("s.txt");
    }
    TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(KeyedSettingsTest, ReadsValuesOrKeysInFileOrder) {
    EXPECT_EQ(read(F, false), u"1\r\n2\r\n");
    EXPECT_EQ(read(F, true), u"`````A\r\n`````B\r\n");
    EXPECT_EQ(read(test::utf16leBytes(u"h\r\n`````A\r\n\u0BA4"), false), u"\u0BA4\r\n");
    // A key on the last line has no value.
    EXPECT_EQ(read("h\r\n`````A\r\n1\r\n`````B", false), u"1\r\n");
    // A marker after other text in the header starts the search: the rest of that line is a key.
    EXPECT_EQ(read("head `````X\r\nx\r\n`````A\r\n1", true), u"`````X\r\n`````A\r\n");
    EXPECT_EQ(read("head `````X\r\nx\r\n`````A\r\n1", false), u"x\r\n1\r\n");
    // A value that begins with the marker is a value and a key line too.
    EXPECT_EQ(read("h\r\n`````A\r\n`````B\r\n2", false), u"`````B\r\n2\r\n");
    EXPECT_EQ(read("no keys here", false), u"");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KeyedSettingsTest, MissingFileGivesEmptyAndIsReported) {
    Text out = u"stale";
    ReadMarkedValues(folder.rizuPath("missing.txt"), out, false);
    EXPECT_EQ(out, u"");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"RFF"), Text::npos);
}

TEST_F(KeyedSettingsTest, WritesValuesInPlaceAsUtf16) {
    EXPECT_EQ(write(F, {u"7", u"8"}), test::utf16leBytes(u"header\r\n`````A\r\n7\r\n`````B\r\n8"));
    // Surplus keys keep their values; surplus values are not used.
    EXPECT_EQ(write(F, {u"7"}), test::utf16leBytes(u"header\r\n`````A\r\n7\r\n`````B\r\n2"));
    EXPECT_EQ(write(F, {u"7", u"8", u"9"}), test::utf16leBytes(u"header\r\n`````A\r\n7\r\n`````B\r\n8"));
    // A key on the last line gets no value line; the final CR LF survives.
    EXPECT_EQ(write("h\r\n`````A\r\n1\r\n`````B", {u"7", u"8"}),
              test::utf16leBytes(u"h\r\n`````A\r\n7\r\n`````B"));
    EXPECT_EQ(write("h\r\n`````A\r\n1\r\n", {u"7"}), test::utf16leBytes(u"h\r\n`````A\r\n7\r\n"));
    // No key line: content unchanged, now in UTF-16.
    EXPECT_EQ(write("just text\r\n", {u"7"}), test::utf16leBytes(u"just text\r\n"));
    // Comments between keys stay.
    EXPECT_EQ(write("h\r\n`````A\r\n1\r\n; note\r\n`````B\r\n2", {u"x", u"y"}),
              test::utf16leBytes(u"h\r\n`````A\r\nx\r\n; note\r\n`````B\r\ny"));
}

TEST_F(KeyedSettingsTest, WritersNeverRemoveOrDuplicateAKeyLine) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<Text> values;
        Text expected;
    };
    const Case cases[] = {
        // B has no value line of its own: A gets none, and B's key line stays.
        {"adjacent keys", "h\r\n`````A\r\n`````B\r\n2", {u"7", u"8"}, u"h\r\n`````A\r\n`````B\r\n8"},
        // The header's marker makes X the first key, as the reader counts: A's value stays A's.
        {"marker in the header",
         "head `````X\r\nx\r\n`````A\r\n1",
         {u"y", u"2"},
         u"head `````X\r\ny\r\n`````A\r\n2"},
        {"marker in the header before a key",
         "head `````X\r\n`````A\r\n1",
         {u"`````A", u"2"},
         u"head `````X\r\n`````A\r\n2"},
        // A value that would be a key line or more than one line is not written.
        {"value looks like a key", F, {u"`````C", u"8"}, u"header\r\n`````A\r\n1\r\n`````B\r\n8"},
        {"value holds a line break", F, {u"7", u"8\r\n`````C"}, u"header\r\n`````A\r\n7\r\n`````B\r\n2"},
        // Nor one its reader would refuse the file for, or read as two lines.
        {"value holds a NUL", F, {u"7", Text(u"8") + char16_t(0)}, u"header\r\n`````A\r\n7\r\n`````B\r\n2"},
        {"value holds an LF", F, {u"7\n`````C", u"8"}, u"header\r\n`````A\r\n1\r\n`````B\r\n8"},
        {"value holds a CR", F, {u"7", u"8\r`````C"}, u"header\r\n`````A\r\n7\r\n`````B\r\n2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(write(c.file, c.values), test::utf16leBytes(c.expected));
    }
}

TEST_F(KeyedSettingsTest, WritingBackWhatWasReadChangesNothing) {
    const std::string files[] = {
        F,
        "h\r\n`````A\r\n`````B\r\n2",
        "head `````X\r\n`````A\r\n1\r\n`````B",
        "; `````in a comment\r\n`````A\r\n\r\n`````B\r\n`````C\r\n`````D\r\n4\r\n",
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const Text values = read(file, false);
        std::vector<Text> list = splitLines(values);
        list.pop_back(); // after the last CR LF
        EXPECT_EQ(write(file, list), test::utf16leBytes(fromUtf8(file)));
    }
}

TEST_F(KeyedSettingsTest, ByteThatIsNoUtf8SurvivesARewrite) {
    // Hand-edited in a one-byte code page: "café" in a comment.
    EXPECT_EQ(write("h\r\n; caf\xE9\r\n`````A\r\n1", {u"7"}),
              test::utf16leBytes(u"h\r\n; caf\u00E9\r\n`````A\r\n7"));
}

// A settings file saved by another program, byte by byte as a Windows editor saves it, reads the
// same before the program's first save of it and after: the keys looked up by name, the values read
// by position and the comment the save does not touch.
TEST_F(KeyedSettingsTest, AFileFromAnotherEditorReadsTheSameBeforeAndAfterASave) {
    const Text comment = u"; caf\u00E9 \u201Cquoted\u201D \u20AC5";
    const Text value = u"na\u00EFve \u2019s";
    const auto utf8 = [](const Text& t) { return toUtf8(t); };
    const auto utf16be = [](const Text& t) {
        std::string out = "\xFE\xFF";
        for (char16_t c : t) {
            out.push_back(char(c >> 8));
            out.push_back(char(c & 0xFF));
        }
        return out;
    };
    const Text text = u"h\r\n" + comment + u"\r\n`````A\r\n" + value + u"\r\n`````B\r\n1\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8(text)},
        {"UTF-8 without a mark", utf8(text)},
        // Windows-1252: \xE9 e-acute, \x93 \x94 quotes, \x80 euro, \xEF i-diaeresis, \x92 apostrophe.
        {"Windows-1252", "h\r\n; caf\xE9 \x93quoted\x94 \x80"
                         "5\r\n`````A\r\nna\xEFve \x92s\r\n`````B\r\n1\r\n"},
        {"UTF-16LE with a mark", test::utf16leBytes(text)},
        {"UTF-16BE with a mark", utf16be(text)},
        // As an editor on Linux saves it.
        {"UTF-8 with LF line ends", utf8(replaceAll(text, u"\r\n", u"\n"))},
        {"UTF-16LE with LF line ends", test::utf16leBytes(replaceAll(text, u"\r\n", u"\n"))},
        // As old Mac editors saved it.
        {"UTF-8 with CR line ends", utf8(replaceAll(text, u"\r\n", u"\r"))},
    };
    const Text path = folder.rizuPath("s.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.writeBytes("s.txt", c.bytes);
        const auto read = [&] {
            Text byPosition;
            ReadMarkedValues(path, byPosition, false);
            const KeyedSettingsFile file = KeyedSettingsFile::read(path);
            EXPECT_EQ(file.lines().at(1), comment);
            return std::pair{file.value(u"A"), byPosition};
        };
        const auto before = read();
        EXPECT_EQ(before.first, std::optional<Text>(value));
        EXPECT_EQ(before.second, value + u"\r\n1\r\n");

        KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(path);
        ASSERT_TRUE(file.put(u"B", u"2"));
        ASSERT_TRUE(file.write(path));
        EXPECT_EQ(folder.readBytes("s.txt"), test::utf16leBytes(replaceAll(text, u"B\r\n1", u"B\r\n2")));
        const auto afterNamed = read();
        EXPECT_EQ(afterNamed.first, before.first);

        // The writer by position, given back what was read, keeps the file as it is now.
        folder.writeBytes("s.txt", c.bytes);
        WriteMarkedValues(path, {value, u"1"});
        EXPECT_EQ(folder.readBytes("s.txt"), test::utf16leBytes(text));
        EXPECT_EQ(read(), before);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// No file to read in its place: nothing is written, nothing blocks or reads on endlessly, and the
// reader says nothing (the start names the file). A missing one is reported and never created.
TEST_F(KeyedSettingsTest, WhereThereIsNoFileToReadNothingIsWritten) {
    WriteMarkedValues(folder.rizuPath("missing.txt"), {u"7"});
    EXPECT_FALSE(std::filesystem::exists(folder.rizu() / "missing.txt"));
    EXPECT_EQ(boxes.shown.size(), 1u);
    boxes.shown.clear();
    namespace fs = std::filesystem;
    const fs::path dir = folder.rizu();
    fs::create_directory(dir / "folder.txt");
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
    fs::create_symlink(dir / "loop.txt", dir / "loop.txt");
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    for (const char* name : {"folder.txt", "pipe.txt", "loop.txt", "zero.txt"}) {
        SCOPED_TRACE(name);
        const auto before = fs::symlink_status(dir / name).type();
        WriteMarkedValues(folder.rizuPath(name), {u"7"});
        Text values = u"stale";
        ReadMarkedValues(folder.rizuPath(name), values, false);
        EXPECT_EQ(values, u"");
        EXPECT_EQ(fs::symlink_status(dir / name).type(), before);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// A file its reader refuses for characters no text holds is rewritten without them: the damage
// goes with the next save, the values go in. One cut short in a character (UTF-16 or UTF-8) is left
// as it is.
TEST_F(KeyedSettingsTest, ADamagedFileIsRewrittenClean) {
    const std::string clean = test::utf16leBytes(u"h\r\n`````A\r\n7\r\n`````B\r\n8");
    EXPECT_EQ(write(test::utf16leBytes(std::u16string(u"h\r\n`````A\0\r\n1\x01\u0002\r\n`````B\r\n2", 26)),
                    {u"7", u"8"}),
              clean);
    Text values;
    ReadMarkedValues(folder.rizuPath("s.txt"), values, false);
    EXPECT_EQ(values, u"7\r\n8\r\n");
    const std::string cut = test::utf16leBytes(u"h\r\n`````A\r\n1") + "\x42";
    EXPECT_EQ(write(cut, {u"7"}), cut);
    // UTF-8 cut in a Tamil letter, not a file in a one-byte code page.
    const std::string cutUtf8 = "h\r\n`````A\r\n1\r\n; \xE0\xAE";
    EXPECT_EQ(write(cutUtf8, {u"7"}), cutUtf8);
    EXPECT_TRUE(boxes.shown.empty());
}

// A line holding characters no text holds costs its own key only: the good lines are read, by
// name and by position, and the file is noted with the first such line.
TEST_F(KeyedSettingsTest, ADamagedLineCostsOnlyItsOwnKey) {
    struct Case {
        const char* name;
        std::u16string content;
        Text byPosition;
        std::optional<Text> a, b;
        Text fault;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"a value", u"h\r\n`````A\r\n1\0\r\n`````B\r\n2"s, u"\r\n2\r\n", Text(), u"2",
         u"it holds a NUL character on line 3"},
        // Still a key line for the readers by position, but no key's.
        {"a key line", u"h\r\n`````A\u0001\r\n1\r\n`````B\r\n2"s, u"1\r\n2\r\n", std::nullopt, u"2",
         u"it holds the control character U+0001 on line 2"},
        {"the header", u"h\uFFFF\r\n`````A\r\n1\r\n`````B\r\n2"s, u"1\r\n2\r\n", u"1", u"2",
         u"it holds the non-character U+FFFF on line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetUnreadableFiles();
        const Text path = folder.rizuPath("s.txt");
        folder.writeBytes("s.txt", test::utf16leBytes(c.content));
        Text byPosition;
        ReadMarkedValues(path, byPosition, false);
        EXPECT_EQ(byPosition, c.byPosition);
        const KeyedSettingsFile file = KeyedSettingsFile::read(path);
        EXPECT_EQ(file.value(u"A"), c.a);
        EXPECT_EQ(file.value(u"B"), std::optional<Text>(c.b));
        const std::vector<Text> noted = takeUnreadableFiles();
        ASSERT_EQ(noted.size(), 1u);
        EXPECT_NE(unreadableFilesMessage(noted).find(u"(" + c.fault + u")"), Text::npos);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// The owners that ask for keys by name all look up and put values through KeyedSettingsFile.
TEST_F(KeyedSettingsTest, NamedKeysTheirValuesAndTheirFailures) {
    const auto failsWith = [](long number, auto&& f) {
        try {
            f();
        } catch (const FailureError& e) {
            return e.failure().number == number;
        }
        return false;
    };
    KeyedSettingsFile file(splitLines(u"`````A\r\nh\r\n`````A\r\n 1 \r\n`````Empty\r\n\r\n`````Next\r\n"
                                      u"`````B\r\n2\r\n`````A\r\n3\r\n`````End"));
    // From line 1 on, the first key line: line 0 is the header, a later A is passed over.
    EXPECT_EQ(file.value(u"A"), std::optional<Text>(u" 1 "));
    EXPECT_EQ(file.value(u"Empty"), std::optional<Text>(u""));
    EXPECT_EQ(file.value(u"Missing"), std::nullopt);
    EXPECT_EQ(file.value(u"a"), std::nullopt);
    EXPECT_EQ(file.value(u"a", KeyCase::IgnoreAscii), std::optional<Text>(u" 1 "));
    EXPECT_EQ(file.value(u"Next"), std::optional<Text>(u"`````B"));
    EXPECT_EQ(file.keyAt(0), std::nullopt);
    EXPECT_EQ(file.keyAt(6), std::optional<TextView>(u"Next"));
    EXPECT_EQ(file.keyAt(5), std::nullopt);
    EXPECT_TRUE(failsWith(failure_no::SubscriptOutOfRange, [&] { file.value(u"End"); }));

    const std::vector<Text> before = file.lines();
    EXPECT_FALSE(file.put(u"Missing", u"7"));
    EXPECT_TRUE(failsWith(failure_no::SubscriptOutOfRange, [&] { file.put(u"End", u"7"); }));
    EXPECT_TRUE(failsWith(failure_no::SubscriptOutOfRange, [&] { file.put(u"Next", u"7"); }));
    EXPECT_TRUE(failsWith(failure_no::InvalidCall, [&] { file.put(u"A", u"7\r\n8"); }));
    EXPECT_TRUE(failsWith(failure_no::InvalidCall, [&] { file.put(u"A", u"`````C"); }));
    EXPECT_TRUE(failsWith(failure_no::InvalidCall, [&] { file.put(u"A", u"7\n8"); }));
    EXPECT_TRUE(failsWith(failure_no::InvalidCall, [&] { file.put(u"A", Text(u"7") + char16_t(0)); }));
    EXPECT_TRUE(failsWith(failure_no::InvalidCall, [&] { file.put(u"A", u"7\u0007"); }));
    EXPECT_EQ(file.lines(), before);
    EXPECT_TRUE(file.put(u"A", u"7"));
    EXPECT_TRUE(file.put(u"Empty", u""));
    EXPECT_EQ(file.lines()[3], u"7");
    EXPECT_EQ(file.lines()[10], u"3");
}

TEST_F(KeyedSettingsTest, NamedKeysAreWrittenBackOnlyWhenReadToRewrite) {
    folder.writeBytes("s.txt", F);
    KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(folder.rizuPath("s.txt"));
    ASSERT_TRUE(file.put(u"B", u"\u0BA4"));
    EXPECT_TRUE(file.write(folder.rizuPath("s.txt")));
    EXPECT_EQ(folder.readBytes("s.txt"), test::utf16leBytes(u"header\r\n`````A\r\n1\r\n`````B\r\n\u0BA4"));
    // Read only to look up: never written.
    EXPECT_FALSE(KeyedSettingsFile::read(folder.rizuPath("s.txt")).write(folder.rizuPath("s.txt")));
    EXPECT_TRUE(boxes.shown.empty());

    // A missing file or one that cannot be read has no keys and is never written.
    file = KeyedSettingsFile::readToRewrite(folder.rizuPath("missing.txt"));
    EXPECT_FALSE(file.put(u"A", u"7"));
    EXPECT_FALSE(file.write(folder.rizuPath("missing.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.rizu() / "missing.txt"));
    std::filesystem::create_directory(folder.rizu() / "folder.txt");
    EXPECT_FALSE(
        KeyedSettingsFile::readToRewrite(folder.rizuPath("folder.txt")).write(folder.rizuPath("folder.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.rizu() / "folder.txt"));
    EXPECT_EQ(test::reportedTags(boxes).size(), 1u);
}

TEST_F(KeyedSettingsTest, Folders) {
    EXPECT_EQ(GetBaseFolder(u"dodirer"), programFolder() + u"/Rizu/dodirer/");
    EXPECT_EQ(GetBaseFolder(u"Dored Edivuv Edori"), rizuFolder() + u"Dored Edivuv Edori/");
    EXPECT_EQ(GetParentFolder(u"/p/Rizu/Tools/"), u"/p/Rizu/");
    EXPECT_EQ(GetParentFolder(u"Rizu/"), u"");
    EXPECT_EQ(GetParentFolder(u"none"), u"");
}

TEST_F(KeyedSettingsTest, StartupFolderIsTheAutostartFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg-home", 1);
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolder::Startup), u"/tmp/cfg-home/autostart/");
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
