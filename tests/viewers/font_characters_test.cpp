// Finding a font's characters and writing them in the four layouts; the 8-bit view.
#include "viewers/font_characters.h"

#include "platform/fonts.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::viewers;
using platform::CodeRange;

namespace {

// Records what the detection shows; the check boxes as the test sets them.
struct RecordingView : DetectionView {
    // The three check boxes the detection asks for; a test may change them between ranges through
    // onYield.
    bool values = false, lines = false, bytes = false;
    std::vector<Text> progress; // "show:" or "text:" and the text
    Text count;
    int yields = 0;
    // Runs on each yield, so a test can act in the middle of a detection.
    std::function<void()> onYield;

    bool showValues() override { return values; }
    bool eachOnItsLine() override { return lines; }
    bool eightBit() override { return bytes; }
    void showProgress(TextView t) override { progress.push_back(u"show:" + Text(t)); }
    void setProgressText(TextView t) override { progress.push_back(u"text:" + Text(t)); }
    void setCount(TextView t) override { count = t; }
    void yield() override {
        ++yields;
        if (onYield) onYield();
    }
};

class DetectionTest : public ::testing::Test {
  protected:
    // Replaces every fake font with one face named Face that holds the given ranges, so each call
    // starts fresh. Shown is the text already in view, which decides the Lines line end.
    long detect(std::vector<CodeRange> ranges, TextView shown = {}) {
        fonts.fonts.clear();
        fonts.add(u"Face", u"Face", std::move(ranges));
        return detectFontCharacters(u"Face", shown, view, entries);
    }
    Text joined() const { return join(entries, u""); }

    platform::FakeFontSystem fonts;
    RecordingView view;
    std::vector<Text> entries;
};

// The range that starts at 0x20 with count 0x5F runs from the space to 0x7E. The space gives no
// entry, which leaves 94 entries, each a character and a space.
TEST_F(DetectionTest, PrintableAsciiGivesNinetyFourEntriesAndTheProgressTexts) {
    EXPECT_EQ(detect({{0x20, 0x5F}}), 94);
    ASSERT_EQ(entries.size(), 94u);
    EXPECT_EQ(entries.front(), u"! ");
    EXPECT_EQ(entries.back(), u"~ ");
    EXPECT_EQ(view.count, u"94 Characters");
    EXPECT_EQ(
        view.progress,
        (std::vector<Text>{u"text: Detection of characters completed. Total no. of characters detected = 94. "
                           u"Formulating the characters now...",
                           u"text: All characters (94) formulated. Loading the characters now........ PLEASE "
                           u"WAIT...................."}));
    EXPECT_EQ(view.yields, 3); // after the one range and after each progress text
}

TEST_F(DetectionTest, TheFourLayoutsOfTheLetterA) {
    struct Case {
        bool values, lines;
        const char16_t* shown;
        const char16_t* expected;
    };
    const Case cases[] = {
        {false, false, u"", u"A "},
        {true, false, u"", u"\tA 65\t\t"}, // the text starts with a TAB
        {false, true, u"x\ry\r", u"A\r"},
        {true, true, u"x\ry\r", u"A\t65\r"},
        // Without two CRs among the first 99 characters shown, Lines end with a space.
        {false, true, u"", u"A "},
        {true, true, u"x\ry", u"A\t65 "},
    };
    for (const Case& c : cases) {
        view.values = c.values;
        view.lines = c.lines;
        EXPECT_EQ(detect({{0x41, 1}}, c.shown), 1);
        EXPECT_EQ(joined(), c.expected) << c.values << c.lines;
    }
}

// Positions count from 1 within the shown text. A single CR, or a second one at position 100 or
// later, falls back to a space.
TEST_F(DetectionTest, LineEndNeedsTwoCrsWithinTheFirst99Characters) {
    EXPECT_EQ(linesLineEnd(u""), u" ");
    EXPECT_EQ(linesLineEnd(u"\r\r"), u"\r");
    EXPECT_EQ(linesLineEnd(Text(97, u'a') + u"\r\r"), u"\r"); // positions 98 and 99
    EXPECT_EQ(linesLineEnd(Text(98, u'a') + u"\r\r"), u" ");  // the second at 100
    EXPECT_EQ(linesLineEnd(u"\rabc"), u" ");
}

TEST_F(DetectionTest, AChangedTickChangesTheLayoutOfTheRangesAfterIt) {
    // The first yield comes after the range of A and ticks Values, so A is laid out plain and C
    // with its value.
    view.onYield = [&] { view.values = true; };
    EXPECT_EQ(detect({{0x41, 1}, {0x43, 1}}), 2);
    EXPECT_EQ(joined(), u"A C 67\t\t");
}

TEST_F(DetectionTest, ProgressBoxOnlyAbove5001SupportedCodePoints) {
    // The supported count includes U+0000 to U+0020, which give no entry.
    EXPECT_EQ(detect({{0x0000, 5001}}), 5001 - 0x21);
    // At 5001 only the two progress texts appear; at 5002 the start message comes before them.
    EXPECT_EQ(view.progress.size(), 2u);
    view.progress.clear();
    detect({{0x0000, 5002}});
    ASSERT_EQ(view.progress.size(), 3u);
    EXPECT_EQ(view.progress[0], u"show: Detection of characters started....");
}

TEST_F(DetectionTest, TrailingSpecialsAreDroppedButCounted) {
    // U+FFFC and U+FFFD at the end are left out of the entries but still counted: 1 + 2 = 3.
    EXPECT_EQ(detect({{0x41, 1}, {0xFFFC, 2}}), 3);
    EXPECT_EQ(joined(), u"A ");
    EXPECT_EQ(view.count, u"3 Characters");
    EXPECT_EQ(detect({{0xFFFD, 1}}), 1); // the first entry always stays
    EXPECT_EQ(joined(), u"\xFFFD ");
    // U+FFFF is neither counted nor shown, the trailing U+FFFD is dropped, and U+FFFA stays.
    EXPECT_EQ(detect({{0xFFFA, 1}, {0xFFFD, 1}, {0xFFFF, 1}}), 2); // U+FFFF is no character
    EXPECT_EQ(joined(), u"\xFFFA ");
}

TEST_F(DetectionTest, NothingDetectedCountsZero) {
    for (auto ranges : {std::vector<CodeRange>{}, std::vector<CodeRange>{{0, 0x21}}}) {
        view.progress.clear();
        // No range, or only U+0000 to U+0020, gives zero and a single progress record.
        EXPECT_EQ(detect(ranges), 0);
        EXPECT_TRUE(entries.empty());
        EXPECT_EQ(view.count, u"0 Characters");
        EXPECT_EQ(view.progress.size(), 1u);
    }
    EXPECT_EQ(detectFontCharacters(u"Unknown", u"", view, entries), 0);
}

TEST(ByteTableTest, EightBitViewPutsWindows1252CharactersAtTheirBytes) {
    platform::FakeFontSystem fonts;
    struct Case {
        const char* what;
        std::vector<CodeRange> ranges;
        long count;
        const char16_t* row;
    };
    const Case cases[] = {
        {"U+0080 and the euro sign: the euro at byte 128", {{0x80, 1}, {0x20AC, 1}}, 2, u"\u20AC "},
        {"only U+0080", {{0x80, 1}}, 1, u"\u0080 "},
        {"neither", {{0x41, 2}}, 2, u"A B "},
        {"U+0100 to U+012C: nothing shown or counted", {{0x100, 0x2D}}, 0, u""},
        {"U+0410 is counted and not shown", {{0x410, 1}}, 1, u""},
        {"nothing from 33 to 255, and above 8999 nothing counts", {{0x20, 1}, {0x2500, 3}}, 0, u""},
    };
    // The euro sign takes byte 128 over U+0080, and a code point without a byte, such as U+0410,
    // can be counted and still not shown.
    for (const Case& c : cases) {
        fonts.fonts.clear();
        fonts.add(u"Legacy", u"Legacy", c.ranges);
        // Each case starts from a zeroed table, so earlier cases leave nothing behind.
        ByteTable table{};
        int yields = 0;
        EXPECT_EQ(fillByteTable(u"Legacy", table, [&] { ++yields; }), c.count) << c.what;
        // fillByteTable yields once per range, whatever the range holds.
        EXPECT_EQ(yields, int(c.ranges.size())) << c.what;
        EXPECT_EQ(byteTableRowText(table), c.row) << c.what;
    }
}

TEST(CharacterValueTest, BytesInEightBitModeAndUnitsOtherwise) {
    // Outside 8-bit mode the value is the UTF-16 unit. In 8-bit mode it is the Windows-1252 byte,
    // and U+0B85, which has no byte, gives 63.
    EXPECT_EQ(characterValue(u'A', false), 65);
    EXPECT_EQ(characterValue(u'\u20AC', false), 8364);
    EXPECT_EQ(characterValue(u'\u20AC', true), 128);
    EXPECT_EQ(characterValue(u'\u00E9', true), 233);
    EXPECT_EQ(characterValue(u'\u0B85', true), 63);
}

} // namespace
