// The turbo font viewer's character tables and loads: the grid's arithmetic, both layouts and both
// encodings, the companion and its exchange file.
#include "viewers/turbo_characters.h"

#include "core/unicode_helpers.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/process_runner.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::viewers;
using platform::CodeRange;
using platform::RunOutcome;

namespace {

// The exchange file's path is relative to the temporary program folder. Its reset content is
// UTF-16LE CR LF CR LF, and each load is expected to leave it reset.
const std::string ExchangePath = "dodirer/execs/Rovash/r1.txt";

// Counts each yield call and answers the companion family lookup with a fixed prefix, so the
// companion's arguments can be checked exactly.
struct Steps : TurboLoadSteps {
    int yields = 0;
    void yield() override { ++yields; }
    Text companionFamily(TextView fontName) override { return u"Family of " + Text(fontName); }
};

class TurboLoadTest : public ::testing::Test {
  protected:
    // The reset exchange text is written before any load, so a test that never runs the companion
    // can still check the file is untouched.
    TurboLoadTest() { folder.writeBytes(ExchangePath, test::utf16leBytes(u"\r\n\r\n")); }

    // Each call replaces the fake system's fonts with a single font "Face" carrying the given
    // ranges, then loads it into the same table. fromBmpOnly defaults to true, and with it no
    // companion run is recorded.
    bool load(std::vector<CodeRange> ranges, TvLayout layout = TvLayout::Consolidated,
              TvEncoding encoding = TvEncoding::Unicode, bool fromBmpOnly = true) {
        fonts.fonts.clear();
        fonts.add(u"Face", u"Face", std::move(ranges));
        return LoadFontCharacters(u"Face", TurboLoadOptions{layout, encoding, fromBmpOnly}, table, steps);
    }
    // The companion answers by writing its file.
    void companionWrites(std::string bytes) {
        // The scripted companion writes the given bytes, which need not be UTF-16, over the
        // exchange file and reports a finished run.
        runner.act = [this, bytes](const platform::ScriptedProcessRunner::Run&) {
            folder.writeBytes(ExchangePath, bytes);
            return RunOutcome::Finished;
        };
    }
    bool exchangeFileIsReset() const {
        return folder.readBytes(ExchangePath) == test::utf16leBytes(u"\r\n\r\n");
    }
    std::vector<Text> tags() const { return test::reportedTags(boxes); }

    test::TempProgramFolder folder;
    platform::FakeFontSystem fonts;
    platform::ScriptedProcessRunner runner;
    platform::ScriptedMessageBoxes boxes;
    Steps steps;
    TurboCharacters table;
};

} // namespace

// The grid has ten columns, and rows and columns count from 1. Code c sits at row c/10+1, column
// c%10+1. For example, 65 goes to (7, 6), 0xFFFD (65533) to (6554, 4) and 128512 to (12852, 3).
TEST(TurboGrid, CodesAndCellsMapBothWays) {
    const struct {
        std::int32_t code;
        GridPos cell;
    } cases[] = {{0, {1, 1}},  {9, {1, 10}},        {10, {2, 1}},
                 {65, {7, 6}}, {0xFFFD, {6554, 4}}, {128512, {12852, 3}}};
    for (const auto& c : cases) {
        EXPECT_EQ(CodeToGridPos(c.code), c.cell) << c.code;
        EXPECT_EQ(GridPosToCode(c.cell.row, c.cell.col), c.code);
    }
}

TEST(TurboGrid, Windows1252TablesHoldTheTwentySevenCharacters) {
    InitWin1252Tables();
    // Win1252ToUnicode is indexed by the byte minus 128. Its 0x81 slot is 0 because that byte has
    // no character.
    EXPECT_EQ(Win1252ToUnicode[0], 0x20AC);
    EXPECT_EQ(Win1252ToUnicode[0x81 - 128], 0);
    EXPECT_EQ(UnicodeToWin1252[0x2122], 153);
    // UnicodeToWin1252 holds exactly 27 nonzero entries, one for each character in 128..159 whose
    // byte differs from its code.
    EXPECT_EQ(std::count_if(UnicodeToWin1252.begin(), UnicodeToWin1252.end(),
                            [](std::int32_t b) { return b != 0; }),
              27);
    EXPECT_EQ(win1252ByteOf(0x20AC), 128);
    EXPECT_EQ(win1252ByteOf(0x0192), 131);
    EXPECT_EQ(win1252ByteOf(0x0081), 0);
    // 0xE9 gets 0 even though Latin-1 has it at byte 233. Only those 27 characters map to a byte.
    EXPECT_EQ(win1252ByteOf(0x00E9), 0);
    EXPECT_EQ(Win1252CodeText(0x20AC), u"128");
    // A code with no byte is shown as its own decimal number, so U+0B85 shows as 2949.
    EXPECT_EQ(Win1252CodeText(0x0B85), u"2949");
}

// Taken together, the cases give these rules. Only text up to the last LF is read, and a trailing
// CR on a line is ignored. Codes outside 65536..1114111 are dropped. Empty text or the reset text
// gives no result, while any other text gives a result even if no code survives.
TEST(TurboExchange, TextsGiveCodesOrNoResultOrFail) {
    const struct {
        const char16_t* text;
        bool result;
        std::vector<std::int32_t> codes;
    } cases[] = {
        {u"", false, {}},
        {u"\r\n\r\n", false, {}},
        {u"65536", true, {}}, // the text after the last LF is ignored
        {u"128512\n70000\n", true, {128512, 70000}},
        {u"65535\n65536\n1114111\n1114112\n-3\n", true, {65536, 1114111}},
        {u"128512\r\n70000\n12", true, {128512, 70000}},
    };
    for (const auto& c : cases) {
        // The vector is seeded with 1 so that each case also shows the earlier contents are
        // discarded.
        std::vector<std::int32_t> codes{1};
        EXPECT_EQ(readExchangeText(c.text, codes), c.result) << toUtf8(c.text);
        EXPECT_EQ(codes, c.codes) << toUtf8(c.text);
    }
    std::vector<std::int32_t> codes;
    // A line that is not a number throws rather than being skipped.
    EXPECT_ANY_THROW(readExchangeText(u"70000\nsmile\n", codes));
}

TEST_F(TurboLoadTest, ConsolidatedListsTheCharactersBothViewersShow) {
    // The controls and the space show nothing and U+FDD0..U+FDEF, U+FFFE and U+FFFF are no
    // characters: left out and not counted, as the font viewer leaves them out.
    ASSERT_TRUE(load({{0x0000, 3}, {0x0020, 1}, {0x0041, 2}, {0xFDCF, 0x22}, {0xFFFD, 3}}));
    const std::vector<Text> expected{u"A", u"B", u"\uFDCF", u"\uFDF0", u"\uFFFD"};
    EXPECT_EQ(table.PresentChars(), expected);
    EXPECT_EQ(table.Rows(), 2);
    EXPECT_EQ(table.cellText(1, 1), u"A");
    // The tooltip shows decimal, then hex, then the character's one-based position in the list.
    EXPECT_EQ(table.cellToolTip(1, 1), u"65 (U+0041)\r\rCharacter No. 1");
    EXPECT_EQ(table.cellText(1, 9), u"");
    EXPECT_EQ(table.cellToolTip(1, 9), u"");
    EXPECT_EQ(table.cornerText(), u"5\r\ncharacters");
    // Row r covers codes (r-1)*10 through (r-1)*10+9.
    EXPECT_EQ(TurboCharacters::rowLabel(1), u"0-9");
    EXPECT_EQ(TurboCharacters::rowLabel(6554), u"65530-65539");
    // Five ranges give five yields, including the range whose codes are all dropped.
    EXPECT_EQ(steps.yields, 5); // one after each range
    EXPECT_TRUE(runner.runs.empty());
    EXPECT_TRUE(exchangeFileIsReset());
}

TEST_F(TurboLoadTest, ConsolidatedRowsFollowTheCount) {
    const struct {
        std::uint16_t count;
        int rows;
    } cases[] = {{20, 3}, {21, 4}, {1, 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(load({{0x0100, c.count}}));
        EXPECT_EQ(table.Rows(), c.rows) << c.count;
    }
    // Only noncharacters: nothing to show, the header row alone.
    ASSERT_TRUE(load({{0xFFFE, 2}}));
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.Rows(), 1);
    EXPECT_EQ(table.cornerText(), u"0\r\ncharacters");
}

TEST_F(TurboLoadTest, PositionalPutsEachCharacterAtItsCode) {
    // The first range is U+0020..U+007E; without the space that leaves 94 characters, and FFFD
    // makes 95. 'A' is the 33rd, at index 32.
    ASSERT_TRUE(load({{0x0020, 0x5F}, {0xFFFD, 1}}, TvLayout::Positional));
    // The positional row count is fixed by the plane, not by the highest code present.
    EXPECT_EQ(table.Rows(), PositionalRowsBmp);
    EXPECT_EQ(table.cellText(7, 6), u"A");
    EXPECT_EQ(table.cellToolTip(7, 6), u"65 (U+0041)\r\rCharacter No. 33");
    EXPECT_EQ(table.cellText(6554, 4), u"\uFFFD");
    EXPECT_EQ(table.cellText(1, 1), u"");
    EXPECT_EQ(table.cellText(4, 3), u""); // the space shows nothing: no character there
    EXPECT_EQ(table.cellOfEntry(32), (GridPos{7, 6}));
    // Neighbours of the codes: present, between two, before the first and after the last.
    EXPECT_EQ(table.charIndexByCode(65), std::make_pair(32, 33));
    EXPECT_EQ(table.charIndexByCode(200), std::make_pair(93, 95));
    EXPECT_EQ(table.charIndexByCode(5), std::make_pair(-1, 1));
    EXPECT_EQ(table.charIndexByCode(0xFFFF), std::make_pair(94, 96));
    // A code past the first plane in a first-plane-only table gives (0, 0).
    EXPECT_EQ(table.charIndexByCode(70000), std::make_pair(0, 0));
}

TEST_F(TurboLoadTest, TheCompanionAddsCharactersBeyondTheFirstPlane) {
    // 1114112 is above the range and 65 is below it, so both are dropped. 128512 and 70000 are
    // added after the first-plane characters, in file order.
    companionWrites("128512\n70000\n1114112\n65\n");
    ASSERT_TRUE(load({{0x0041, 1}}, TvLayout::Positional, TvEncoding::Unicode, false));
    ASSERT_EQ(runner.runs.size(), 1u);
    const auto& run = runner.runs[0];
    EXPECT_EQ(run.program, CompanionFolder() + u"RovashDnvKorvel1");
    EXPECT_EQ(run.arguments, (std::vector<Text>{u"KvRovas", u"Family of Face", u"KvRovashFinish"}));
    EXPECT_EQ(run.workingFolder, CompanionFolder());
    // The companion is given a 60-second timeout, in milliseconds.
    EXPECT_EQ(run.timeoutMs, 60000);
    EXPECT_EQ(table.PresentChars(),
              (std::vector<Text>{u"A", CodePointToText(128512), CodePointToText(70000)}));
    EXPECT_EQ(table.Rows(), PositionalRowsAll);
    EXPECT_EQ(table.cellText(12852, 3), CodePointToText(128512));
    EXPECT_EQ(table.cellToolTip(12852, 3), u"128512 (U+1F600)\r\rCharacter No. 2");
    EXPECT_TRUE(exchangeFileIsReset());
    EXPECT_TRUE(tags().empty());
}

TEST_F(TurboLoadTest, ExchangeFilesWithoutCharacters) {
    // The reset text: no result, the first plane's rows only.
    companionWrites(test::utf16leBytes(u"\r\n\r\n"));
    ASSERT_TRUE(load({{0x0041, 1}}, TvLayout::Positional, TvEncoding::Unicode, false));
    EXPECT_EQ(table.Rows(), PositionalRowsBmp);
    // A number without LF is a result that adds nothing.
    companionWrites("65536");
    ASSERT_TRUE(load({{0x0041, 1}}, TvLayout::Positional, TvEncoding::Unicode, false));
    EXPECT_EQ(table.Rows(), PositionalRowsAll);
    EXPECT_EQ(table.count(), 1);
    EXPECT_TRUE(exchangeFileIsReset());
}

TEST_F(TurboLoadTest, ALineThatIsNoNumberFailsTheLoadAndLeavesTheTable) {
    ASSERT_TRUE(load({{0x0041, 2}}));
    companionWrites("70000\nsmile\n");
    // The failed load keeps the previous table's A and B, reports tv-GFM and still resets the
    // exchange file.
    EXPECT_FALSE(load({{0x0061, 5}}, TvLayout::Consolidated, TvEncoding::Unicode, false));
    EXPECT_EQ(tags(), std::vector<Text>{u"tv-GFM"});
    EXPECT_EQ(table.PresentChars(), (std::vector<Text>{u"A", u"B"}));
    EXPECT_TRUE(exchangeFileIsReset());
}

TEST_F(TurboLoadTest, AFontWithoutRangesFailsTheLoad) {
    EXPECT_FALSE(load({}));
    EXPECT_EQ(tags(), std::vector<Text>{u"tv-GFM"});
    EXPECT_TRUE(exchangeFileIsReset());
}

TEST_F(TurboLoadTest, AMissingCompanionIsToldAndTheFirstPlaneStillShows) {
    // The file already holds a valid code, but with the companion not started it is not read; it
    // is reset all the same.
    folder.writeBytes(ExchangePath, "70000\n");
    runner.act = [](const platform::ScriptedProcessRunner::Run&) { return RunOutcome::NotStarted; };
    ASSERT_TRUE(load({{0x0041, 1}}, TvLayout::Consolidated, TvEncoding::Unicode, false));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(
        boxes.shown[0].text,
        u"Unable to fetch characters other than those in BMP (Basic Multilingual Plane) for this font, in a "
        u"reasonably quick time. So, please do try some time later.");
    EXPECT_EQ(table.PresentChars(), std::vector<Text>{u"A"}); // the file was not read
    EXPECT_TRUE(exchangeFileIsReset());
}

TEST_F(TurboLoadTest, Win1252PutsTheEuroSignAtItsByte) {
    // The ranges hold U+007F..U+0081, U+00A0 and U+20AC.
    const std::vector<CodeRange> ranges{{0x007F, 3}, {0x00A0, 1}, {0x20AC, 1}};
    ASSERT_TRUE(load(ranges, TvLayout::Positional, TvEncoding::Win1252U));
    // The euro sign replaces the control U+0080 of the same number: one character fewer.
    EXPECT_EQ(table.count(), 4);
    // Byte 128 sits at row 128/10+1 = 13, column 8+1 = 9. In the positional Win1252 layout the
    // tooltip shows the byte's number, not the euro's own code.
    EXPECT_EQ(table.cellText(13, 9), u"\u20AC");
    EXPECT_EQ(table.cellToolTip(13, 9), u"128 (U+0080)\r\rCharacter No. 2");
    // The euro is not found by its own code, only at its byte's position.
    EXPECT_EQ(table.entryAtCode(0x20AC), -1);
    EXPECT_EQ(table.cellOfEntry(1), (GridPos{13, 9}));

    ASSERT_TRUE(load(ranges, TvLayout::Consolidated, TvEncoding::Win1252U));
    // In the consolidated layout the list follows byte order, placing the euro between 7F and 81,
    // while the tooltip gives the euro's real code, 8364.
    EXPECT_EQ(table.PresentChars(), (std::vector<Text>{u"\u007F", u"\u20AC", u"\u0081", u"\u00A0"}));
    EXPECT_EQ(table.cellToolTip(1, 2), u"8364 (U+20AC)\r\rCharacter No. 2");

    ASSERT_TRUE(load(ranges, TvLayout::Positional, TvEncoding::Unicode));
    EXPECT_EQ(table.cellText(13, 9), u"\u0080");
    EXPECT_EQ(table.count(), 5);
}
