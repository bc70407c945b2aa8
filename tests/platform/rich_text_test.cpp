/*
 * Tests the RTF reader on its own, without Qt. Golden fixtures are compared with
 * describeRichText's output. The other tests cover how paragraphs are joined, runs that keep looks
 * and links, damaged input that must still give its readable text, font sizes held within bounds,
 * and files read by Unicode paths. Each test goes through readRichText or readRichTextFile and
 * checks the paragraphs, runs or plainText it gives.
 */
#include "platform/rich_text.h"

#include "support/build_paths.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kv::platform {
namespace {

namespace fs = std::filesystem;

// The golden files come from the source tree, so a run with KAVIREL_UPDATE_GOLDEN rewrites the
// files kept with the sources.
const fs::path goldenFolder = kv::test::sourceDir() / "tests/platform/data/rich_text";

// Each fixture "name.rtf" beside "name.txt", the reader's model as describeRichText writes it. With
// KAVIREL_UPDATE_GOLDEN set, the expected files are rewritten from what the reader gives.
TEST(RichTextReader, FixturesReadAsTheirGoldenText) {
    // Counts the fixtures checked, so that an empty or wrongly placed folder fails instead of
    // passing with nothing compared.
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(goldenFolder)) {
        if (entry.path().extension() != ".rtf") continue;
        std::string got = describeRichText(readRichText(test::readFileBytes(entry.path())));
        fs::path golden = fs::path(entry.path()).replace_extension(".txt");
        // The golden file is written before the comparison, so during an update run every fixture
        // compares equal.
        if (std::getenv("KAVIREL_UPDATE_GOLDEN")) test::writeFileBytes(golden, got);
        EXPECT_EQ(test::readFileBytes(golden), got) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(RichTextReader, PlainTextJoinsParagraphsWithCrLf) {
    auto doc = readRichText(R"({\rtf1 one\par {\b two}\par three})");
    EXPECT_EQ(doc.plainText(), u"one\r\ntwo\r\nthree");
    // A file ending in \par has no empty last paragraph.
    EXPECT_EQ(readRichText(R"({\rtf1 one\par})").paragraphs.size(), 1u);
}

// \fs40 is 40 half-points. The field's result "go" takes the link and the bold, size and colour
// set inside it.
TEST(RichTextReader, RunsKeepTheirLooksAndLinks) {
    auto doc =
        readRichText(R"({\rtf1{\colortbl;\red1\green2\blue3;}{\field{\*\fldinst HYPERLINK "https://a.b/c"})"
                     R"({\fldrslt \b\cf1\fs40 go}}\cf7 x\cf0 y})");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    const auto& runs = doc.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, u"go");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].halfPoints, 40);
    EXPECT_TRUE(runs[0].hasColour);
    EXPECT_EQ(runs[0].colour, (RichTextColour{1, 2, 3}));
    EXPECT_EQ(runs[0].link, u"https://a.b/c");
    // Colour 7 is not in the table and 0 is the automatic colour: both plain, so one run.
    EXPECT_EQ(runs[1].text, u"xy");
    EXPECT_FALSE(runs[1].hasColour);
    EXPECT_TRUE(runs[1].link.empty());
}

TEST(RichTextReader, BrokenInputIsReadWithoutHarm) {
    struct Case {
        const char* name;
        std::string rtf;
        Text text;
    };
    // 200000 braces in all. The expected "ab" means the text nested beyond the depth the reader
    // keeps ("deep") is dropped, while the text outside it is read.
    const std::string deep = std::string(100000, '{') + "deep" + std::string(100000, '}');
    const Case cases[] = {
        {"stray closing braces", R"({\rtf1 a}}} b})", u"a b"},
        {"groups left open", R"({\rtf1 a{\b b{\i c)", u"abc"},
        {"cut \\' at the end", R"({\rtf1 a\')", u"a"},
        {"\\' with one hex digit at the end", R"({\rtf1 a\'4)", u"a"},
        {"\\' with no hex digits", R"({\rtf1 a\'zz})", u"azz"},
        {"backslash at the end", "{\\rtf1 a\\", u"a"},
        {"\\u at the end", R"({\rtf1 a\u)", u"a"},
        {"\\u out of range", R"({\rtf1 a\u99999?b})", u"ab"},
        {"nesting deeper than the reader keeps", "{\\rtf1 a" + deep + "b}", u"ab"},
        {"an unknown destination", R"({\rtf1 a{\*\unknown secret}b})", u"ab"},
        {"a field without result", R"({\rtf1 a{\field{\*\fldinst HYPERLINK "x"}}b})", u"ab"},
        {"a result without field", R"({\rtf1 {\fldrslt a}b})", u"ab"},
        {"colour table cut short", R"({\rtf1{\colortbl;\red9)", u""},
        {"empty input", "", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readRichText(c.rtf).plainText(), c.text) << c.name;
}

// Reads the first run's half-point size. A number too large is held at MaxRichTextHalfPoints, -5
// becomes 2, a bare \fs gives 24, and an odd 31 is kept as it is.
TEST(RichTextReader, SizesAreKeptWithinBounds) {
    auto size = [](const char* rtf) { return readRichText(rtf).paragraphs.at(0).runs.at(0).halfPoints; };
    EXPECT_EQ(size(R"({\rtf1\fs99999999999999999999 x})"), MaxRichTextHalfPoints);
    EXPECT_EQ(size(R"({\rtf1\fs-5 x})"), 2);
    EXPECT_EQ(size(R"({\rtf1\fs x})"), 24);
    EXPECT_EQ(size(R"({\rtf1\fs31 x})"), 31);
}

// The Tamil folder name checks that non-ASCII paths open. The two failing reads return false and
// leave the document holding "tip" from the earlier read.
TEST(RichTextReader, ReadsFilesByUnicodePath) {
    test::TempProgramFolder folder;
    folder.writeBytes("தமிழ்/tip.rtf", R"({\rtf1 tip})");
    RichTextDocument doc;
    ASSERT_TRUE(readRichTextFile(folder.rizuPath("தமிழ்/tip.rtf"), doc));
    EXPECT_EQ(doc.plainText(), u"tip");
    EXPECT_FALSE(readRichTextFile(folder.rizuPath("missing.rtf"), doc));
    EXPECT_FALSE(readRichTextFile(folder.rizuPath("தமிழ்"), doc)); // a folder is no file
    EXPECT_EQ(doc.plainText(), u"tip");
}

} // namespace
} // namespace kv::platform
