/*
 * Tests the Tanglish and Tamil conversions: toggler passages in convertTanglishToUnicode,
 * whole-text reverse conversion, segmentEnglishRuns splitting Tamil text into Tamil and
 * toggler-wrapped English segments, and reverseConvertSegments joining them back with its "c"
 * fix-ups. PartwiseConversion is checked to give, fed line by line, the same output as one whole
 * call, and to refuse line cuts when table or toggler hold line breaks. The three button functions
 * are run with a table from in-memory resources and a toggler file in the data folder, including
 * toggler files that cannot be used. The embedded table's packing, loading and text parsing close
 * the file.
 */
#include "base/service_slot.h"
#include "core/embedded_table.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "start_window/tanglish_conversion.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace kv;

namespace {

// A fixture table that marks what it touched: every "a" becomes "A", and chained lines show order.
std::vector<TableLine> fixtureLines() {
    // Lines run in sequence over the whole text, so each "a" becomes "A" and then "[A]"; for
    // example "xa" gives "X[A]".
    return {{u"a", u"A"}, {u"A", u"[A]"}, {u"x", u"X"}};
}

TEST(ConvertTanglishToUnicode, TogglerPassages) {
    const auto lines = fixtureLines();
    struct Case {
        const char* name;
        Text input, toggler, expected;
    } cases[] = {
        {"english between togglers; a space after the second returns to Tamil", u"abc ~hallo~ xa", u"~",
         u"[A]bc hallo X[A]"},
        {"~ after a digit is no toggler", u"5~x", u"~", u"5~X"},
        {"toggler at the very end: empty english part", u"a~", u"~", u"[A]"},
        {"two togglers in a row: empty english part, rest english too", u"a~~xa", u"~", u"[A]xa"},
        {"toggler then space: tamil keeps the space", u"~ a", u"~", u" [A]"},
        {"longer toggler", u"a##xa## a", u"##", u"[A]xa [A]"},
        {"empty toggler: one tamil part", u"a~x", u"", u"[A]~X"},
        {"user no-break spaces survive everywhere", u"\u00A0a ~\u00A0x\u00A0~ \u00A0x", u"~",
         u"\u00A0[A] \u00A0x\u00A0 \u00A0X"},
        {"text starting with a no-break space is tamil", u"\u00A0xa", u"~", u"\u00A0X[A]"},
    };
    // SCOPED_TRACE puts the case name on any failing expectation, so one loop can cover every
    // passage rule.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convertTanglishToUnicode(c.input, lines, c.toggler), c.expected);
    }
}

TEST(ReverseConvert, WholeTextThroughEveryLine) {
    // The no-break space passes untouched while both table lines and the "x" line act on the rest.
    EXPECT_EQ(reverseConvertToTanglish(u"a\u00A0x", fixtureLines()), u"[A]\u00A0X");
    // An empty table returns the text unchanged.
    EXPECT_EQ(reverseConvertToTanglish(u"abc", {}), u"abc");
}

// Flattens segments to "E:" or "T:" plus text, so one vector comparison checks kind and content
// together.
std::vector<Text> texts(const std::vector<Segment>& segs) {
    std::vector<Text> out;
    for (const auto& s : segs)
        out.push_back((s.english ? u"E:" : u"T:") + s.text);
    return out;
}

TEST(SegmentEnglishRuns, Cases) {
    // Two Tamil-block words that serve as the non-English parts in the cases below.
    const Text van = u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD";
    const Text nan = u"\u0BA8\u0BA9\u0BCD\u0BB1\u0BBF";
    struct Case {
        const char* name;
        Text input;
        std::vector<Text> expected;
    } cases[] = {
        {"run keeps inner spaces, loses the trailing one",
         van + u" Hello world, " + nan,
         {u"T:" + van + u" ", u"E:~Hello world,~ ", u"T:" + nan}},
        {"digit then letter starts a run",
         nan + u" 3rd " + nan,
         {u"T:" + nan + u" ", u"E:~3rd~ ", u"T:" + nan}},
        {"digits then space start none", nan + u" 2024 " + nan, {u"T:" + nan + u" 2024 " + nan}},
        {"CR ends a run", u"ab\r\n" + nan, {u"T:", u"E:~ab~ ", u"T:\r\n" + nan}},
        {"TAB ends a run", u"ab\tc", {u"T:", u"E:~ab~ ", u"T:\t", u"E:~c~ "}},
        {"curly quotes become straight and join the run",
         u"\u201Cab\u201D" + nan,
         {u"T:", u"E:~\"ab\"~ ", u"T:" + nan}},
        {"run to the end of the text", nan + u" ok  ", {u"T:" + nan + u" ", u"E:~ok~ "}},
        {"punctuation at the last position starts nothing", nan + u"!", {u"T:" + nan + u"!"}},
        // A "~" after a digit reads back as no toggler, so a run never ends in digits.
        {"digits ending a run stay outside it", u"Hello 10" + nan, {u"T:", u"E:~Hello~ ", u"T:10" + nan}},
        {"digits glued to a word", u"COVID19 " + nan, {u"T:", u"E:~COVID~ ", u"T:19 " + nan}},
        {"digits at the end of the text", nan + u" A1", {u"T:" + nan + u" ", u"E:~A~ ", u"T:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With toggler "~" an English segment is the run wrapped in togglers plus one space, so
        // "Hello world, " becomes "~Hello world,~ ".
        EXPECT_EQ(texts(segmentEnglishRuns(c.input, u"~")), c.expected);
    }
}

TEST(SegmentEnglishRuns, OtherTogglersKeepDigitsInTheRun) {
    // With "##" the digits stay inside the run, giving "##Hello 10## ", unlike "~", where a
    // toggler after a digit would not read back as one.
    EXPECT_EQ(texts(segmentEnglishRuns(u"Hello 10\u0B85", u"##")),
              (std::vector<Text>{u"T:", u"E:##Hello 10## ", u"T:\u0B85"}));
}

TEST(SegmentEnglishRuns, RunEndingInDigitsConvertsBack) {
    // Tamil -> Tanglish with English kept -> Tamil gives the text back.
    const std::vector<TableLine> toTanglish = {{u"\u0B86\u0BAE\u0BCD", u"aam"}};
    const std::vector<TableLine> toTamil = {{u"aam", u"\u0B86\u0BAE\u0BCD"}};
    const Text original = u"Hello 10\u0B86\u0BAE\u0BCD \u0B86\u0BAE\u0BCD";
    // "10" falls into the Tamil segment, so only the Tamil word is turned into "aam" and the
    // English stays between togglers.
    const Text tanglish = reverseConvertSegments(segmentEnglishRuns(original, u"~"), toTanglish);
    EXPECT_EQ(tanglish, u"~Hello~ 10aam aam");
    // The space after the closing toggler is kept, so converting back gives the original exactly.
    EXPECT_EQ(convertTanglishToUnicode(tanglish, toTamil, u"~"), original);
}

TEST(SegmentEnglishRuns, LongTextIsScannedToItsEnd) {
    // 100000 Tamil units before a short English tail check that the scan reaches the end and
    // yields exactly one Tamil and one English segment.
    Text text(100000, u'\u0B85');
    text += u" tail";
    auto segs = segmentEnglishRuns(text, u"~");
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[1].text, u"~tail~ ");
}

TEST(ReverseConvertSegments, FixUpsAndKinds) {
    // "k" -> "c" lines let the c-to-s fix-ups show.
    const std::vector<TableLine> lines = {{u"\u0B9A", u"ca"}};
    std::vector<Segment> segs = {
        {false, u"\u0B9A \u0B9A '\u0B9A \"\u0B9A"},
        {true, u"~cat~ "},
        {false, u"~\u0B9A"}, // a non-English segment that begins with the toggler text is converted
    };
    // Each Tamil letter gives "ca", and the fix-up turns it into "sa" at the start and after a
    // space or a quote; the English segment passes as it is, and after "~" the "ca" is left alone.
    EXPECT_EQ(reverseConvertSegments(segs, lines), u"sa sa 'sa \"sa~cat~ ~ca");
    // No table: segments pass unchanged, without fix-ups.
    EXPECT_EQ(reverseConvertSegments({{false, u"ca"}}, {}), u"ca");
}

TEST(ReverseConvertSegments, EmptyTogglerStillConvertsTamil) {
    const std::vector<TableLine> lines = {{u"\u0BA4", u"tha"}};
    // With an empty toggler the output holds no markers around "ok", and the Tamil on both sides
    // is still converted.
    auto segs = segmentEnglishRuns(u"\u0BA4 ok \u0BA4", u"");
    EXPECT_EQ(reverseConvertSegments(segs, lines), u"tha ok tha");
}

// A long text is converted a few lines at a time: cut after any line break, it converts as it
// does whole. Togglers and English runs near line breaks, and "c" at line starts, show the seams.
TEST(PartwiseConversion, PartsCutAtLineBreaksConvertAsTheWhole) {
    const std::vector<TableLine> toTanglish = {{u"\u0B9A", u"ca"}, {u"\u0BA4", u"tha"}};
    const std::vector<TableLine> toTamil = fixtureLines();
    const Text ca = u"\u0B9A", tha = u"\u0BA4";
    struct Case {
        Conversion kind;
        const std::vector<TableLine>& lines;
        Text text;
    } cases[] = {
        {Conversion::ToTamil, toTamil, u"a ~english\r\nstill english~ a\r\nxa~\r\n~ a\r\n5~x\r\na~\r\n\r\nx"},
        {Conversion::ToTanglish, toTanglish, ca + u" \r\n" + ca + u"x\r\n\r\n" + tha + ca},
        {Conversion::ToTanglishKeepEnglish, toTanglish,
         ca + u"\r\n" + ca + u" hi\r\n" + ca + u" \u201Cq\r\n\u201D " + tha + u" 3rd\r\n'" + ca +
             u" Hello 10\r\n" + ca + u" A1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        Text whole, byLine;
        // A temporary converter handles the whole text in one call and appends to whole.
        PartwiseConversion(c.kind, c.lines, u"~").convert(c.text, whole);
        // This converter keeps its state between calls, so a toggler opened on one line still
        // holds on the next.
        PartwiseConversion lineByLine(c.kind, c.lines, u"~");
        // The plain table and the toggler "~" hold no line breaks, so cutting is allowed;
        // otherwise the comparison would mean nothing.
        ASSERT_TRUE(lineByLine.cutsAtLineBreaks());
        // Splitting drops the CRLFs, so each row but the last gets its CRLF back before it is fed.
        const std::vector<Text> rows = split(c.text, u"\r\n");
        for (std::size_t i = 0; i < rows.size(); ++i)
            lineByLine.convert(i + 1 < rows.size() ? rows[i] + u"\r\n" : rows[i], byLine);
        EXPECT_EQ(byLine, whole);
    }
}

TEST(PartwiseConversion, LineBreaksInTheTableOrTogglerKeepTheTextWhole) {
    const std::vector<TableLine> plain = {{u"a", u"b"}};
    const std::vector<TableLine> lfFind = {{u"a", u"b"}, {u"\n", u"|"}};
    const std::vector<TableLine> crReplacement = {{u"a", u"\r"}};
    EXPECT_TRUE(PartwiseConversion(Conversion::ToTamil, plain, u"~").cutsAtLineBreaks());
    // A find text with LF, a replacement with CR, or a CR in the toggler of the English-kept mode
    // each turn line cutting off.
    EXPECT_FALSE(PartwiseConversion(Conversion::ToTamil, lfFind, u"~").cutsAtLineBreaks());
    EXPECT_FALSE(PartwiseConversion(Conversion::ToTanglish, crReplacement, u"").cutsAtLineBreaks());
    EXPECT_FALSE(PartwiseConversion(Conversion::ToTanglishKeepEnglish, plain, u"~\r").cutsAtLineBreaks());
    // The plain reverse conversion has no toggler.
    EXPECT_TRUE(PartwiseConversion(Conversion::ToTanglish, plain, u"~\r").cutsAtLineBreaks());
}

// The buttons: table from the resources, toggler from the data folder.
class ButtonsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Id 100 is the forward table: the line without a tab is dropped and the third column is
        // ignored, so "a" goes to "A" and then to "[A]"; id 1000 maps one Tamil letter to "ca".
        resources.put(u"GGG", 100, packTableText(u"a\tA\r\nline without tab\r\nA\t[A]\t(ignored)\r\n"));
        resources.put(u"GGG", 1000, packTableText(u"\u0B9A\tca\r\n"));
        // The toggler file holds one line with spaces before the toggler and a CRLF after it.
        folder.writeBytes("inps/toggler.txt", "  ~\r\n");
    }
    test::TempProgramFolder folder;
    platform::MemoryResources resources;
    ScopedService<const platform::ResourceSource> useResources{platform::setResourceSource, &resources};
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(ButtonsTest, AllThreeConvert) {
    EXPECT_EQ(runConvertButton(u"a ~ab~ a"), u"[A] ab [A]");
    EXPECT_EQ(runReverseConvertButton(u"\u0B9A"), u"ca");
    // The fix-up turns the leading and trailing "ca" into "sa", and "hi" comes back between
    // togglers.
    EXPECT_EQ(runReverseKeepEnglishButton(u"\u0B9A hi \u0B9A"), u"sa ~hi~ sa");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ButtonsTest, MissingTableReportedOnceTextPasses) {
    platform::MemoryResources empty;
    // Swaps in empty resources for this test, so the table is missing: the text passes unchanged
    // and one box names module 'GI1'.
    const ScopedService<const platform::ResourceSource> useEmpty(platform::setResourceSource, &empty);
    EXPECT_EQ(runConvertButton(u"a\u00A0b"), u"a\u00A0b");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"module: 'GI1'"), Text::npos);
    EXPECT_EQ(boxes.shown[0].title, u"Kavirel Converter");
}

// A toggler file that cannot be used leaves the shipped toggler in force (English stays English)
// and is named with what is wrong, for the window to say; one saved with LF or CR line ends reads.
TEST_F(ButtonsTest, ATogglerFileThatCannotBeUsedLeavesTheShippedOneAndIsNamed) {
    namespace fs = std::filesystem;
    const fs::path file = folder.rizu() / "inps/toggler.txt";
    struct Case {
        const char* name;
        std::function<void()> make;
        Text fault; // empty: the file reads
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(file); }, u"it is missing"},
        {"empty", [&] { folder.writeBytes("inps/toggler.txt", ""); }, u"it is empty"},
        {"spaces and line breaks", [&] { folder.writeBytes("inps/toggler.txt", "  \r\n "); },
         u"it holds no toggler"},
        {"random bytes", [&] { folder.writeBytes("inps/toggler.txt", std::string("\x01\x8F~\xC3", 4)); },
         u"it holds the control character U+0001 on line 1"},
        {"a folder",
         [&] {
             fs::remove(file);
             fs::create_directory(file);
         },
         u"it is a folder, not a file"},
        {"a tab before it", [&] { folder.writeBytes("inps/toggler.txt", "\t~\r\n"); },
         u"its toggler \"\t~\" holds a space or a tab"},
        {"on two lines", [&] { folder.writeBytes("inps/toggler.txt", "~\r\n~\r\n"); },
         u"it holds 2 lines, not one toggler"},
        {"a character cut at its end", [&] { folder.writeBytes("inps/toggler.txt", "~\xE0\xAE"); },
         u"it is cut short: it ends in half a character"},
        {"LF line ends", [&] { folder.writeBytes("inps/toggler.txt", "~\n"); }, u""},
        {"CR line ends", [&] { folder.writeBytes("inps/toggler.txt", "\r~\r\r"); }, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the noted files so each case sees only what its own toggler file caused.
        forgetUnreadableFiles();
        // remove_all is needed because one case turns the path into a folder.
        fs::remove_all(file);
        c.make();
        // Both conversions still give the same output as with a usable file, because the shipped
        // toggler stays in force.
        EXPECT_EQ(runConvertButton(u"a ~ab~ a"), u"[A] ab [A]");
        EXPECT_EQ(runReverseKeepEnglishButton(u"\u0B9A hi \u0B9A"), u"sa ~hi~ sa");
        const std::vector<Text> noted = takeUnreadableFiles();
        if (c.fault.empty()) {
            EXPECT_TRUE(noted.empty());
            continue;
        }
        ASSERT_EQ(noted.size(), 1u);
        // The message gives the file's path, a CRLF, and then the fault in parentheses.
        EXPECT_NE(unreadableFilesMessage(noted).find(folder.rizuPath("inps/toggler.txt") + u"\r\n(" +
                                                     c.fault + u")"),
                  Text::npos);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(EmbeddedTable, PackAndLoadRoundTrip) {
    Text table;
    // Every seventh code point below 0x3000, plus U+FFFF, checks that packing and loading
    // round-trip across a wide range, including the top unit value.
    for (char32_t c = 1; c < 0x3000; c += 7)
        table += fromCodePoints({c});
    table += u"\uFFFF";
    platform::MemoryResources res;
    res.put(u"GGG", 5, packTableText(table));
    const ScopedService<const platform::ResourceSource> useRes(platform::setResourceSource, &res);
    Text loaded;
    EXPECT_TRUE(LoadResourceText(5, u"GGG", loaded));
    EXPECT_EQ(loaded, table);
    // Stored units really are shifted.
    EXPECT_NE(packTableText(u"abc")[2], 'a');
    // AscWUnsigned gives 65535 for U+FFFF and 0 for empty text.
    EXPECT_EQ(AscWUnsigned(u"\uFFFF"), 65535);
    EXPECT_EQ(AscWUnsigned(u""), 0);
}

TEST(EmbeddedTable, ReadableSource) {
    EXPECT_EQ(readableTableSource("# comment\nab\tcd\n\n\\u{0BCD}\t\\\\\n"), u"ab\tcd\r\n\u0BCD\t\\");
    auto lines = parseTabTable(u"a\tb\r\nnotab\r\nc\td\te\r\n");
    ASSERT_EQ(lines.size(), 2u);
    // "notab" is dropped and the third column of "c\td\te" is ignored, so the second line's
    // replacement is "d".
    EXPECT_EQ(lines[1].replacement, u"d");
    // Only CR LF ends a line; either side of the tab may be empty, and the last line needs no break.
    lines = parseTabTable(u"\tx\r\ny\t\r\n\r\np\nq\tr\rs\r\nlast\tend");
    const std::vector<std::pair<Text, Text>> expected = {
        {u"", u"x"}, {u"y", u""}, {u"p\nq", u"r\rs"}, {u"last", u"end"}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(lines[n].find, expected[n].first) << n;
        EXPECT_EQ(lines[n].replacement, expected[n].second) << n;
    }
    // Empty text yields no lines.
    EXPECT_TRUE(parseTabTable(u"").empty());
}

} // namespace
