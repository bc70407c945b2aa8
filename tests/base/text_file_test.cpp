/*
 * Checks the text file reader and writer in a temporary program folder. Message boxes are
 * scripted, so each reported failure can be counted and its text searched. Reads are tested across
 * byte-order marks, optional UTF-8 detection and newline fixing, and must report the encoding
 * found as a number. Writes run the other way for the same numbers and must either replace the
 * file or leave it as it was, with no stray file left beside it. Some cases run in a forked child
 * that drops from the superuser to another uid, because root is not stopped by folder mode bits.
 * Smaller tests cover UTF-8 validity and path helpers.
 */
#include "base/text_file.h"
#include "platform/message_box.h"
#include "support/file_size_limit.h"
#include "support/reachable_folder.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;
using test::TempProgramFolder;

namespace {

struct ReadCase {
    const char* name;
    std::string bytes;
    bool detectUtf8;
    Text expected;
    long encoding; // 0: left as it was
};

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
  protected:
    // The names in a folder, so a stray temporary file shows up.
    std::set<std::string> namesIn(const fs::path& dir) const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
        return names;
    }
    TempProgramFolder folder;
    // boxes.shown collects the message boxes shown while the fixture lives. The tests read its
    // size and its text to see what was reported and under which tag.
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(TextFileTest, ReadsEveryMarkAndDetection) {
    const std::string utf8Tamil = "\xE0\xAE\xA4"; // U+0BA4
    // The expected numbers pair up with the data as follows: 3 with an FF FE mark, 5 with FE FF, 2
    // with the UTF-8 mark, 4 with UTF-8 without a mark and 1 with one byte per character. With
    // detection off, unmarked bytes always give 4, even for a single byte. With detection on,
    // plain ASCII or any byte that breaks UTF-8 gives 1. A complete sequence gives 4, even when a
    // cut-off sequence follows it and decodes to U+FFFD.
    const ReadCase cases[] = {
        {"utf16le", std::string("\xFF\xFE\x41\x00\xA4\x0B", 6), false, u"A\u0BA4", 3},
        {"utf16le mark only", std::string("\xFF\xFE", 2), false, u"", 3},
        {"utf16be", std::string("\xFE\xFF\x00\x41\x0B\xA4", 6), false, u"A\u0BA4", 5},
        {"utf8 mark",
         "\xEF\xBB\xBF"
         "A" +
             utf8Tamil,
         false, u"A\u0BA4", 2},
        // The mark is dropped by position: a real U+FEFF after it survives.
        {"utf8 mark twice", "\xEF\xBB\xBF\xEF\xBB\xBFx", false, u"\uFEFFx", 2},
        {"no mark, no detection: always UTF-8",
         "a\xE9"
         "b",
         false,
         u"a\uFFFD"
         "b",
         4},
        {"detection: plain ASCII is one byte per char", "abc", true, u"abc", 1},
        {"detection: one good sequence", "a" + utf8Tamil, true, u"a\u0BA4", 4},
        {"detection: stray latin-1 byte",
         "a\xE9"
         "b",
         true,
         u"a\u00E9"
         "b",
         1},
        {"detection: cut-off last sequence after a good one", utf8Tamil + "x\xE0\xAE", true, u"\u0BA4x\uFFFD",
         4},
        {"detection: lead byte FE makes it one byte per char", utf8Tamil + "\xFE", true,
         u"\u00E0\u00AE\u00A4\u00FE", 1},
        {"one byte file", "~", false, u"~", 4},
        {"two bytes, no mark", "ab", true, u"ab", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.writeBytes("f.txt", c.bytes);
        long enc = 0;
        // The third argument keeps the line ends as they are, and the last pointer receives the
        // encoding number found.
        Text content = readTextFile(folder.rizuPath("f.txt"), c.detectUtf8, false, &enc);
        EXPECT_EQ(content, c.expected);
        EXPECT_EQ(enc, c.encoding);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TextFileTest, TextArgumentChoosesWhereContentGoes) {
    folder.writeBytes("f.txt", "hello");
    Text text;
    long enc = 7;
    // When text is empty on entry, the content goes into it, the return is empty and enc is
    // overwritten (7 becomes 4). When text is not empty, as with probe, it is left alone and the
    // content comes back as the return value.
    EXPECT_EQ(ReadTextFileAnyEncoding(folder.rizuPath("f.txt"), text, enc, false, false), u"");
    EXPECT_EQ(text, u"hello");
    EXPECT_EQ(enc, 4);
    Text probe = u" ";
    EXPECT_EQ(ReadTextFileAnyEncoding(folder.rizuPath("f.txt"), probe, enc, false, false), u"hello");
    EXPECT_EQ(probe, u" ");
}

TEST_F(TextFileTest, EmptyFileLeavesEncodingAlone) {
    folder.writeBytes("empty.txt", "");
    long enc = 42;
    Text probe = u" ";
    // An empty file returns nothing, shows no box and leaves enc at 42, because no byte was there
    // to decide an encoding.
    EXPECT_EQ(ReadTextFileAnyEncoding(folder.rizuPath("empty.txt"), probe, enc, true, false), u"");
    EXPECT_EQ(enc, 42);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TextFileTest, FixNewlines) {
    // Line ends are changed only when the file has no CR LF at all, in which case each lone LF or
    // CR becomes CR LF. One CR LF anywhere leaves the lone LF in "a\r\nb\nc" as it is.
    const std::pair<std::string, Text> cases[] = {
        {"a\nb\n", u"a\r\nb\r\n"},
        {"a\rb", u"a\r\nb"},
        {"a\r\nb\nc", u"a\r\nb\nc"}, // one CR LF anywhere: unchanged
    };
    for (const auto& [bytes, expected] : cases) {
        folder.writeBytes("nl.txt", bytes);
        EXPECT_EQ(readTextFile(folder.rizuPath("nl.txt"), false, true), expected);
    }
}

TEST_F(TextFileTest, ReadFailuresReportWithPath) {
    const Text missing = folder.rizuPath("missing.txt");
    long enc = 9;
    Text text;
    // A missing file shows one box naming its tag and the path in parentheses, and leaves both
    // text and enc as they were.
    EXPECT_EQ(ReadTextFileAnyEncoding(missing, text, enc, false, false), u"");
    EXPECT_EQ(text, u"");
    EXPECT_EQ(enc, 9);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"module: 'RFF\r\n(" + missing + u")'"), Text::npos);

    // Odd-length UTF-16 (either order) is a read failure.
    folder.writeBytes("odd.txt", std::string("\xFE\xFF\x00\x41\x00", 5));
    // The FE FF mark and three more bytes make five, an odd count that cannot be whole UTF-16
    // units, so the read returns empty and shows a second box.
    EXPECT_EQ(readTextFile(folder.rizuPath("odd.txt")), u"");
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(TextFileTest, WritesEveryEncodingAndReadsItBack) {
    const Text text = u"a\u0BA4\u00E9\r\nz";
    const std::pair<long, std::string> cases[] = {
        {3, std::string("\xFF\xFE"
                        "a\x00\xA4\x0B\xE9\x00\r\x00\n\x00z\x00",
                        14)},
        {5, std::string("\xFE\xFF\x00"
                        "a\x0B\xA4\x00\xE9\x00\r\x00\n\x00z",
                        14)},
        {2, "\xEF\xBB\xBF"
            "a\xE0\xAE\xA4\xC3\xA9\r\nz"},
        {4, "a\xE0\xAE\xA4\xC3\xA9\r\nz"},
    };
    for (const auto& [enc, bytes] : cases) {
        SCOPED_TRACE(enc);
        // Reading back with detection on returns the same text and the same number, so every
        // encoding this writer produces is recognized by the reader.
        ASSERT_TRUE(writeTextFile(folder.rizuPath("w.txt"), text, enc));
        EXPECT_EQ(folder.readBytes("w.txt"), bytes);
        long found = 0;
        EXPECT_EQ(readTextFile(folder.rizuPath("w.txt"), true, false, &found), text);
        EXPECT_EQ(found, enc);
    }
    // One byte per character keeps the low byte.
    ASSERT_TRUE(writeTextFile(folder.rizuPath("w.txt"), u"a\u00E9\u0BA4", 1));
    // Writing with number 1 keeps each unit's low byte, so U+00E9 gives 0xE9 and U+0BA4 gives
    // 0xA4.
    EXPECT_EQ(folder.readBytes("w.txt"), "a\xE9\xA4");
    // An empty text with code 3 is just the mark.
    ASSERT_TRUE(writeTextFile(folder.rizuPath("w.txt"), u"", 3));
    EXPECT_EQ(folder.readBytes("w.txt"), "\xFF\xFE");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TextFileTest, FailedWritesLeaveTheOldFile) {
    folder.writeBytes("keep.txt", "old");
    // An unknown code reports and leaves the file untouched.
    EXPECT_FALSE(writeTextFile(folder.rizuPath("keep.txt"), u"new", 6));
    EXPECT_EQ(folder.readBytes("keep.txt"), "old");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"'WT-File'"), Text::npos);

    // A file that cannot be replaced (read-only folder) keeps its content. The superuser may write
    // anywhere, so as root the write runs in a child that owns the folder as an ordinary user, in a
    // folder that user can reach (TMPDIR may be a private one).
    if (::geteuid() != 0) {
        // Without owner write on the folder no entry in it can be added or renamed, so the replace
        // must fail. The bit is put back right after the attempt.
        fs::permissions(folder.rizu(), fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_FALSE(writeTextFile(folder.rizuPath("keep.txt"), u"new", 3));
        fs::permissions(folder.rizu(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(folder.readBytes("keep.txt"), "old");
    } else {
        const test::FolderOthersReach reach("kavirel-read-only");
        ASSERT_FALSE(reach.path().empty()) << "no folder another user can reach: TMPDIR and /tmp are private";
        const fs::path theirs = reach.path() / "Rizu";
        fs::create_directory(theirs);
        test::writeFileBytes(theirs / "keep.txt", "old");
        fs::permissions(theirs, fs::perms::owner_write, fs::perm_options::remove);
        const uid_t nobody = 65534;
        for (const auto& p : {reach.path(), theirs, theirs / "keep.txt"})
            ASSERT_EQ(::chown(p.c_str(), nobody, nobody), 0) << p;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // setgid must come before setuid, because after giving up root the process can no
            // longer change its group. Exit code 2 lets the parent tell this case apart from a
            // failed check.
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
            // After fork the child works on its own copy of boxes, so clearing it counts only what
            // this one write reports.
            boxes.shown.clear();
            const bool written = writeTextFile(fromUtf8((theirs / "keep.txt").string()), u"new", 3);
            const bool reported =
                boxes.shown.size() == 1 && boxes.shown[0].text.find(u"'WT-File'") != Text::npos;
            ::_exit(written ? 1 : reported ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The code is -1 when the child did not exit normally, for example when it was ended by a
        // signal.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_EQ(code, 0)
            << "1: written, 2: could not become an ordinary user, 3: not reported, -1: crashed";
        EXPECT_EQ(test::readFileBytes(theirs / "keep.txt"), "old");
    }

    // A missing folder is reported by the truncation step and by the write.
    boxes.shown.clear();
    EXPECT_FALSE(writeTextFile(folder.rizuPath("no/such/f.txt"), u"x", 3));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[0].text.find(u"'b-Cf'"), Text::npos);
    EXPECT_NE(boxes.shown[1].text.find(u"'WT-File'"), Text::npos);
    // Nothing stray is left beside the file.
    int entries = 0;
    for (auto& e : fs::directory_iterator(folder.rizu()))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(TextFileTest, FullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
    folder.writeBytes("keep.txt", "old");
    {
        // Within this scope a file may not grow past 4 bytes. Both writes fail part way, and the
        // writer reports this as a full disk.
        test::FileSizeLimit fullAfter(4);
        EXPECT_FALSE(writeTextFile(folder.rizuPath("keep.txt"), u"a longer new text", EncodingUtf8));
        EXPECT_FALSE(writeTextFile(folder.rizuPath("new.txt"), u"a longer new text", EncodingUtf8));
    }
    EXPECT_EQ(folder.readBytes("keep.txt"), "old");
    // Neither the rewrite of keep.txt nor the new file leaves anything behind: new.txt never
    // appears and keep.txt still reads "old".
    EXPECT_EQ(namesIn(folder.rizu()), (std::set<std::string>{"keep.txt"}));
    EXPECT_EQ(test::reportedTags(boxes), (std::vector<Text>{u"WT-File", u"WT-File"}));
    EXPECT_NE(boxes.shown[0].text.find(u"Disk full"), Text::npos);
}

TEST_F(TextFileTest, WhatADirectWriteCouldNotChangeIsRefused) {
    folder.writeBytes("locked.txt", "old");
    fs::permissions(folder.rizu() / "locked.txt", fs::perms::owner_read | fs::perms::group_read);
    // Refused by its mode bits even for the superuser, whom the system lets write anything.
    EXPECT_FALSE(writeTextFile(folder.rizuPath("locked.txt"), u"new", EncodingUtf8));
    EXPECT_EQ(folder.readBytes("locked.txt"), "old");
    EXPECT_EQ(fs::status(folder.rizu() / "locked.txt").permissions(),
              fs::perms::owner_read | fs::perms::group_read);

    // A folder where the file should be stays a folder.
    fs::create_directory(folder.rizu() / "dir.txt");
    // Writing a file over a folder's name fails, and the folder is neither removed nor replaced.
    EXPECT_FALSE(writeTextFile(folder.rizuPath("dir.txt"), u"new", EncodingUtf8));
    EXPECT_TRUE(fs::is_directory(folder.rizu() / "dir.txt"));

    EXPECT_EQ(test::reportedTags(boxes), (std::vector<Text>{u"WT-File", u"WT-File"}));
    EXPECT_EQ(namesIn(folder.rizu()), (std::set<std::string>{"locked.txt", "dir.txt"}));
}

TEST_F(TextFileTest, ReplacedFileKeepsItsMode) {
    folder.writeBytes("mode.txt", "old");
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
    fs::permissions(folder.rizu() / "mode.txt", mode);
    // The mode rw----r-- survives the replace, so the new content does not bring in a mode of its
    // own.
    ASSERT_TRUE(writeTextFile(folder.rizuPath("mode.txt"), u"new", EncodingUtf8));
    EXPECT_EQ(folder.readBytes("mode.txt"), "new");
    EXPECT_EQ(fs::status(folder.rizu() / "mode.txt").permissions(), mode);
}

TEST_F(TextFileTest, SymbolicLinksAreWrittenThrough) {
    const fs::path dir = folder.rizu();
    folder.writeBytes("real/target.txt", "old");
    // The absolute link, the relative link, the chain of two links and the link to a file not yet
    // there all test that the final target gets the text while the link stays a link.
    fs::create_symlink(dir / "real" / "target.txt", dir / "absolute.txt");
    fs::create_symlink("real/target.txt", dir / "relative.txt");
    fs::create_symlink("relative.txt", dir / "chain.txt");
    fs::create_symlink("real/later.txt", dir / "dangling.txt");

    const std::pair<const char*, const char*> cases[] = {{"absolute.txt", "real/target.txt"},
                                                         {"relative.txt", "real/target.txt"},
                                                         {"chain.txt", "real/target.txt"},
                                                         {"dangling.txt", "real/later.txt"}};
    for (const auto& [link, target] : cases) {
        SCOPED_TRACE(link);
        const Text text = u"written through " + fromUtf8(link);
        ASSERT_TRUE(writeTextFile(folder.rizuPath(link), text, EncodingUtf8));
        EXPECT_TRUE(fs::is_symlink(dir / link));
        EXPECT_EQ(folder.readBytes(target), toUtf8(text));
    }
    // The dangling link's write creates real/later.txt, and nothing else appears in real, so no
    // temporary is left beside the targets.
    EXPECT_EQ(namesIn(dir / "real"), (std::set<std::string>{"target.txt", "later.txt"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TextFileTest, NamesUpToTheLengthLimitCanBeSaved) {
    // A 255-byte name is the usual name limit of Linux file systems, leaving no room to add to it.
    // The replace must still succeed and leave only that one name in the folder.
    const std::string longest(255, 'n');
    folder.writeBytes(longest, "old");
    ASSERT_TRUE(writeTextFile(folder.rizuPath(longest), u"new", EncodingUtf8));
    EXPECT_EQ(folder.readBytes(longest), "new");
    EXPECT_EQ(namesIn(folder.rizu()), (std::set<std::string>{longest}));
}

TEST(Utf8Test, Validity) {
    using B = std::vector<std::uint8_t>;
    // IsValidUtf8 is true only when at least one complete multi-byte sequence is present and no
    // byte breaks the encoding, so plain ASCII is false. A cut-off last sequence is allowed only
    // after a good one, a negative length gives false, and a length past the size is cut to the
    // size.
    EXPECT_FALSE(IsValidUtf8(B{'a', 'b'}, 2)); // plain ASCII
    EXPECT_TRUE(IsValidUtf8(B{0xC3, 0xA9}, 2));
    EXPECT_FALSE(IsValidUtf8(B{0xA9, 'a'}, 2));             // stray continuation
    EXPECT_FALSE(IsValidUtf8(B{0xE0, 0xAE}, 2));            // cut off, nothing before
    EXPECT_TRUE(IsValidUtf8(B{0xC3, 0xA9, 0xE0, 0xAE}, 4)); // cut off after a good one
    EXPECT_FALSE(IsValidUtf8(B{0xC3, 'a', 'b'}, 3));        // bad continuation
    EXPECT_FALSE(IsValidUtf8(B{0xC3, 0xA9}, -1));
    EXPECT_FALSE(IsValidUtf8(B{0xC3, 0xA9, 0xFF}, 3)); // 0xFF never in UTF-8
    EXPECT_TRUE(IsValidUtf8(B{0xC3, 0xA9}, 100));      // n cut to the size
}

TEST(PathTest, NameAndFolder) {
    EXPECT_EQ(FileNameOfPath(u"/a/b.txt"), u"b.txt");
    // The folder keeps its trailing slash, and a bare name has an empty folder.
    EXPECT_EQ(FolderOfPath(u"/a/b.txt"), u"/a/");
    EXPECT_EQ(FileNameOfPath(u"b.txt"), u"b.txt");
    EXPECT_EQ(FolderOfPath(u"b.txt"), u"");
    EXPECT_EQ(EightBitBytesToString({0x41, 0xE9}), u"A\u00E9");
    // Converting to eight-bit bytes keeps the low byte of each unit, so U+0BE9 becomes 0xE9.
    EXPECT_EQ(StringToEightBitBytes(u"A\u0BE9"), (std::vector<std::uint8_t>{0x41, 0xE9}));
}

TEST(PathTest, TrueLongPathTakesStoredCase) {
    TempProgramFolder folder;
    folder.writeBytes("Sub/File.TXT", "x");
    Text given = folder.rizuPath("sub/file.txt");
    // Each part of the path comes back in the case stored on disk. For a missing file the result
    // has no file name, and an empty path gives an empty result.
    EXPECT_EQ(GetTrueLongPath(given), folder.rizuPath("Sub/File.TXT"));
    EXPECT_EQ(FileNameOfPath(GetTrueLongPath(folder.rizuPath("Sub/none.txt"))), u"");
    EXPECT_EQ(GetTrueLongPath(u""), u"");
}

} // namespace
