/*
 * Checks the text helpers behind the legacy settings files and the case-blind list search. The
 * line helpers run on in-memory vectors. The round trips read, change and write a real file in a
 * temporary program folder, with scripted message boxes that record any box instead of waiting for
 * an answer; each of those tests expects no box at all. Names are matched exactly, so case, a
 * leading space and the section a line sits in all matter.
 */
#include "core/list_search.h"
#include "platform/message_box.h"
#include "settings/legacy_ini.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Lookup scans the lines in order and returns the text after the first '=' of the first line whose
// name matches exactly. A section header does not limit the search, and the default comes back
// when no line matches.
TEST(LegacyIniTest, FirstLineWithTheExactNameGivesTheValue) {
    const std::vector<Text> lines = {u"[General]", u"ExcludeH=0", u"ExcludeH=1",
                                     u" TamilNumeralsConversion=0", u"Classic=a=b"};
    EXPECT_EQ(iniValueOf(lines, u"ExcludeH", u"d"), u"0");
    EXPECT_EQ(iniValueOf(lines, u"TamilNumeralsConversion", u"d"), u"d"); // a leading space is another name
    // Only the first '=' splits the line, so "Classic=a=b" yields "a=b".
    EXPECT_EQ(iniValueOf(lines, u"Classic", u""), u"a=b");
    // Case counts: "excludeh" matches nothing, so the empty default is returned.
    EXPECT_EQ(iniValueOf(lines, u"excludeh", u""), u"");
}

TEST(LegacyIniTest, ReplacesOnlyTheFirstExistingLine) {
    std::vector<Text> lines = {u"[Tamil-Phonetics]", u"ExcludeH=0", u"ExcludeH=1"};
    // True means a line was changed: the first "ExcludeH=0" becomes "ExcludeH=1" and the later
    // duplicate is left alone.
    EXPECT_TRUE(replaceIniLine(lines, u"ExcludeH", u"1"));
    EXPECT_EQ(lines, (std::vector<Text>{u"[Tamil-Phonetics]", u"ExcludeH=1", u"ExcludeH=1"}));
    // The same value: nothing changes.
    EXPECT_FALSE(replaceIniLine(lines, u"ExcludeH", u"1"));
    // Keys are never added, blank values never written.
    EXPECT_FALSE(replaceIniLine(lines, u"chCh", u"1"));
    EXPECT_FALSE(replaceIniLine(lines, u"ExcludeH", u"  "));
    // Still three lines, so no failed call appended a key.
    EXPECT_EQ(lines.size(), 3u);
}

// In preference lines, one space before '=' is dropped from the name. In "Use it  = 1" the second
// space stays, giving "Use it ". The malformed flag is raised only for a line that has '=' but no
// name before it, not for a line with no '=' at all.
TEST(LegacyIniTest, PreferenceLines) {
    bool malformed = false;
    EXPECT_EQ(preferenceNameOf(u"Use it = 1", malformed), Text(u"Use it"));
    EXPECT_EQ(preferenceNameOf(u"Use it  = 1", malformed), Text(u"Use it "));
    EXPECT_EQ(preferenceNameOf(u"no equals", malformed), std::nullopt);
    EXPECT_FALSE(malformed);
    EXPECT_EQ(preferenceNameOf(u"= 1", malformed), std::nullopt);
    EXPECT_TRUE(malformed);

    EXPECT_EQ(preferenceValueOf(u"a = 1"), 1);
    EXPECT_EQ(preferenceValueOf(u"a = 0"), 0);
    // The value must parse as a number, so an empty or non-numeric value gives nullopt.
    EXPECT_EQ(preferenceValueOf(u"a = "), std::nullopt);
    EXPECT_EQ(preferenceValueOf(u"a = x"), std::nullopt);

    std::vector<Text> lines = {u"A = 0", u"B = 1", u"A = 1"};
    // The whole new line is passed in, and the first line with the same name is replaced. "B = 1"
    // is already present and "C = 1" has no line, so both return false and nothing is added.
    EXPECT_TRUE(replacePreferenceLine(lines, u"A = 1"));
    EXPECT_EQ(lines, (std::vector<Text>{u"A = 1", u"B = 1", u"A = 1"}));
    EXPECT_FALSE(replacePreferenceLine(lines, u"B = 1"));
    EXPECT_FALSE(replacePreferenceLine(lines, u"C = 1"));
}

TEST(LegacyIniTest, RewriteKeepsTheTextOfAFileThatIsNoUtf8) {
    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    // Hand-edited in a one-byte code page: the comment's "é" is the lone byte E9.
    folder.writeBytes("ko-settings.ini", "; r\xE9glages\r\n[General]\r\nExcludeH=0");
    std::vector<Text> lines;
    // ASSERT stops the test here, so the later steps never run on an empty or unread vector.
    ASSERT_TRUE(readLegacyLines(folder.rizuPath("ko-settings.ini"), lines));
    ASSERT_TRUE(replaceIniLine(lines, u"ExcludeH", u"1"));
    ASSERT_TRUE(writeLegacyLines(folder.rizuPath("ko-settings.ini"), lines));
    // Written back as UTF-8, as the reader reads it: the same text, never U+FFFD.
    EXPECT_EQ(folder.readBytes("ko-settings.ini"), "; r\xC3\xA9glages\r\n[General]\r\nExcludeH=1");
    EXPECT_TRUE(boxes.shown.empty());
}

// Saved by an editor with a byte-order mark (U+FEFF heads its first line): a rewrite keeps it, and
// the first line's key is found as it is without one.
TEST(LegacyIniTest, RewriteKeepsTheByteOrderMark) {
    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    folder.writeBytes("ko-settings.ini", "\xEF\xBB\xBF"
                                         "ExcludeH=0\r\nClassic=1");
    std::vector<Text> lines;
    ASSERT_TRUE(readLegacyLines(folder.rizuPath("ko-settings.ini"), lines));
    // The mark is not part of the first key's name, so "ExcludeH" is still found on the first
    // line.
    EXPECT_EQ(iniValueOf(lines, u"ExcludeH", u"d"), u"0");
    ASSERT_TRUE(replaceIniLine(lines, u"ExcludeH", u"1"));
    ASSERT_TRUE(writeLegacyLines(folder.rizuPath("ko-settings.ini"), lines));
    EXPECT_EQ(folder.readBytes("ko-settings.ini"), "\xEF\xBB\xBF"
                                                   "ExcludeH=1\r\nClassic=1");
    EXPECT_TRUE(boxes.shown.empty());
}

// The comparison ignores case beyond ASCII, so the accented Latin and Cyrillic entries match their
// other-case forms. The first matching index is returned, and -1 when nothing matches.
TEST(ListSearchTest, FindsIgnoringCase) {
    const std::vector<Text> items = {u"Times", u"Arial", u"arial black", u"\u00C9lan", u"\u0411\u0443\u043A"};
    // "Arial" at index 1 comes before "arial black", so the prefix search stops there.
    EXPECT_EQ(findItemPrefix(items, u"ari"), 1);
    EXPECT_EQ(findItemExact(items, u"arial"), 1);
    // An exact search needs the full name, so the prefix "Aria" is not enough.
    EXPECT_EQ(findItemExact(items, u"Aria"), -1);
    EXPECT_EQ(findItemExact(items, u"ARIAL BLACK"), 2);
    EXPECT_EQ(findItemPrefix(items, u"\u00E9l"), 3);
    EXPECT_EQ(findItemExact(items, u"\u0431\u0423\u043A"), 4);
    EXPECT_EQ(findItemPrefix(items, u"zz"), -1);
}

TEST(ListSearchTest, FontListEntriesKeepOrderWithoutVerticalOrRepeatedNames) {
    // Names starting with '@' and empty names are dropped. Of "DejaVu Sans" and "dejavu sans",
    // only the first spelling is kept, and the order is preserved.
    EXPECT_EQ(fontListEntries({u"Lohit Tamil", u"@Vertical", u"DejaVu Sans", u"dejavu sans", u"", u"Arial"}),
              (std::vector<Text>{u"Lohit Tamil", u"DejaVu Sans", u"Arial"}));
}

} // namespace
