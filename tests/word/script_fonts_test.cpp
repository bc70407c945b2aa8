// The font, bold and italic a character reports by its script: Tamil takes its run's
// complex-script set, resolved through the run, its character style, the paragraph style and the
// styles it is based on, the document defaults and the theme; Latin text takes the Latin set. Find
// and the setters follow the same rules.
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"

#include <gtest/gtest.h>

namespace kv::word {
namespace {

// Wraps the given run properties as the document defaults, adds a default Normal paragraph style,
// then appends the extra styles.
std::string stylesWith(const std::string& defaults, const std::string& styles) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles xmlns:w=\"" +
           test::WordNs + "\"><w:docDefaults><w:rPrDefault><w:rPr>" + defaults +
           "</w:rPr></w:rPrDefault></w:docDefaults>" +
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
           "</w:style>" +
           styles + "</w:styles>";
}

// The theme python-docx's template carries: no one complex-script font, one for each script.
std::string themeWithScriptFonts() {
    // Both font sets leave the cs typeface empty, so a complex-script theme font for Tamil can
    // come only from the script "Taml" entries: "Minor Tamil" or "Major Tamil".
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office\">"
           "<a:themeElements><a:fontScheme name=\"Office\">"
           "<a:majorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
           "<a:font script=\"Taml\" typeface=\"Major Tamil\"/></a:majorFont>"
           "<a:minorFont><a:latin typeface=\"Cambria\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
           "<a:font script=\"Deva\" typeface=\"Mangal\"/><a:font script=\"Taml\" typeface=\"Minor Tamil\"/>"
           "</a:minorFont></a:fontScheme></a:themeElements></a:theme>";
}

// Points every font slot at a theme font. Because the theme's cs typeface is empty, Tamil text
// under these defaults resolves to "Minor Tamil", as the first case expects.
const std::string PythonDocxDefaults =
    "<w:rFonts w:asciiTheme=\"minorHAnsi\" w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\" "
    "w:cstheme=\"minorBidi\"/>";
// Names only the ascii and hAnsi fonts. Latin text reports Latha, while Tamil text still falls
// through to whatever level names a cs font.
const std::string LathaForLatin =
    "<w:rFonts w:ascii=\"Latha\" w:hAnsi=\"Latha\"/>"; // python-docx's font.name

// Builds a package from the given body, styles and theme and hands it to a HostedWord, so ranges
// come from its active document.
struct Document {
    HostedWord word;
    Document(const std::string& body, const std::string& styles, const std::string& theme) {
        word.adopt(
            DocxDocument::fromBytes(test::fixtureBytes({test::documentXml(body), styles, theme, {}, {}})));
    }
    // Narrows the whole content to start..end in UTF-16 units. In "தமிழ் ab" the Tamil word is 5
    // units (0..5), the space is at 5 and "ab" is 6..8.
    RangePtr range(long start, long end) {
        auto r = word.application()->ActiveDocument()->Content();
        r->SetStart(start);
        r->SetEnd(end);
        return r;
    }
};

// Each case names a cs font at one level only (or none). The Tamil word must report that font, and
// "ab" the Latin font the run or theme gives.
TEST(ScriptFonts, TamilReportsTheComplexScriptFontFromTheFirstLevelThatNamesIt) {
    const std::string styles =
        "<w:style w:type=\"character\" w:styleId=\"TamilChar\"><w:rPr><w:rFonts w:cs=\"Char Tamil\"/></w:rPr>"
        "</w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:rPr><w:rFonts w:cs=\"Base Tamil\"/></w:rPr>"
        "</w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Body\"><w:basedOn w:val=\"Base\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Themed\"><w:rPr><w:rFonts w:cstheme=\"majorBidi\"/>"
        "</w:rPr></w:style>";
    const struct {
        const char* level;
        std::string paragraphProps, runProps, defaults;
        const char16_t* tamil; // the font of "தமிழ்"
        const char16_t* latin; // the font of "ab"
    } cases[] = {
        {"the theme's Tamil font (python-docx)", "", LathaForLatin, PythonDocxDefaults, u"Minor Tamil",
         u"Latha"},
        {"the run", "", "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Run Tamil\"/>",
         PythonDocxDefaults, u"Run Tamil", u"Arial"},
        {"the character style", "<w:pStyle w:val=\"Body\"/>",
         "<w:rStyle w:val=\"TamilChar\"/>" + LathaForLatin, PythonDocxDefaults, u"Char Tamil", u"Latha"},
        {"the paragraph style's base", "<w:pStyle w:val=\"Body\"/>", LathaForLatin, PythonDocxDefaults,
         u"Base Tamil", u"Latha"},
        {"a paragraph style's theme font", "<w:pStyle w:val=\"Themed\"/>", LathaForLatin, PythonDocxDefaults,
         u"Major Tamil", u"Latha"},
        {"the document defaults", "", LathaForLatin, "<w:rFonts w:ascii=\"Times\" w:cs=\"Default Tamil\"/>",
         u"Default Tamil", u"Latha"},
        {"no level (Latin from the theme)", "", "", PythonDocxDefaults, u"Minor Tamil", u"Cambria"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string pPr = c.paragraphProps.empty() ? "" : "<w:pPr>" + c.paragraphProps + "</w:pPr>";
        Document d("<w:p>" + pPr + test::run("தமிழ் ab", c.runProps) + "</w:p>",
                   stylesWith(c.defaults, styles), themeWithScriptFonts());
        // Both Name and NameBi of the Tamil word give the complex-script font.
        EXPECT_EQ(d.range(0, 5)->Font().Name(), c.tamil);
        EXPECT_EQ(d.range(0, 5)->Font().NameBi(), c.tamil);
        EXPECT_EQ(d.range(6, 8)->Font().Name(), c.latin);
        // Across both words the fonts differ, so the name reads as empty.
        EXPECT_EQ(d.range(0, 8)->Font().Name(), u""); // two fonts
        // Found by the font it reports, and only by it.
        auto r = d.range(0, 0);
        WordFind& f = r->Find();
        f.Font().SetName(c.tamil);
        // A search from an empty range at 0 that sets only the font name must stop on the Tamil
        // word alone, 5 units long.
        ASSERT_TRUE(f.Execute());
        EXPECT_EQ(r->Text(), u"தமிழ்");
        r = d.range(0, 0);
        r->Find().Font().SetName(c.latin);
        ASSERT_TRUE(r->Find().Execute());
        // The Latin match includes the space: a space in Latin-font text counts in the Latin set,
        // so " ab" is found as one stretch.
        EXPECT_EQ(r->Text(), u" ab");
    }
}

// A hint of cs moves only the neutral space and digit into the complex-script set and leaves "b"
// in Arial. The w:cs and w:rtl switches move every character there.
TEST(ScriptFonts, TheHintAndTheComplexScriptSwitchPutOtherCharactersInTheComplexScriptSet) {
    const std::string fonts = "w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Latha\"";
    const struct {
        const char* how;
        std::string props;
        const char16_t *space, *latin;
    } cases[] = {
        {"no hint", "<w:rFonts " + fonts + "/>", u"Arial", u"Arial"},
        {"hint cs", "<w:rFonts w:hint=\"cs\" " + fonts + "/>", u"Latha", u"Arial"},
        {"w:cs", "<w:rFonts " + fonts + "/><w:cs/>", u"Latha", u"Latha"},
        {"w:rtl", "<w:rFonts " + fonts + "/><w:rtl/>", u"Latha", u"Latha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // "கா" is 2 units (0..2), " 1 " is 2..5 and "b" is 5..6.
        Document d("<w:p>" + test::run("கா 1 b", c.props) + "</w:p>", test::fixtureStyles(),
                   test::fixtureTheme());
        EXPECT_EQ(d.range(0, 2)->Font().Name(), u"Latha");
        EXPECT_EQ(d.range(2, 5)->Font().Name(), c.space); // " 1 "
        EXPECT_EQ(d.range(5, 6)->Font().Name(), c.latin);
    }
}

TEST(ScriptFonts, BoldAndItalicOfTamilAreTheComplexScriptOnesAndSettingThemSetsBoth) {
    // python-docx's bold and italic: w:b and w:i alone.
    Document d("<w:p>" + test::run("தமிழ் ab", LathaForLatin + "<w:b/><w:i/>") +
                   test::run("கா", "<w:bCs/><w:iCs/>") + "</w:p>",
               stylesWith(PythonDocxDefaults, ""), themeWithScriptFonts());
    // The first run has w:b and w:i but no w:bCs or w:iCs, so its Tamil reports neither bold nor
    // italic.
    EXPECT_EQ(d.range(0, 5)->Font().Bold(), False);
    EXPECT_EQ(d.range(0, 5)->Font().Italic(), False);
    EXPECT_EQ(d.range(6, 8)->Font().Bold(), True);
    EXPECT_EQ(d.range(6, 8)->Font().Italic(), True);
    // The second run has only w:bCs and w:iCs, so its Tamil "கா" at 8..10 is bold.
    EXPECT_EQ(d.range(8, 10)->Font().Bold(), True);
    // Tamil that is not bold next to bold Latin text gives Undefined for the whole range.
    EXPECT_EQ(d.range(0, 8)->Font().Bold(), Undefined);
    // Found by the bold it shows: the space is Latin text, the last run's Tamil is bold.
    auto r = d.range(0, 0);
    r->Find().Font().SetBold(true);
    ASSERT_TRUE(r->Find().Execute());
    // The match runs from the space through the second run's Tamil, all bold as shown, and skips
    // the first Tamil word.
    EXPECT_EQ(r->Text(), u" abகா");

    // Setting bold and italic on Tamil text must also set the Latin flags, which the check at
    // formatAt(0) confirms.
    d.range(0, 5)->Font().SetBold(true);
    d.range(0, 5)->Font().SetItalic(true);
    EXPECT_EQ(d.range(0, 8)->Font().Bold(), True);
    EXPECT_EQ(d.range(0, 8)->Font().Italic(), True);
    const CharacterFormat f = d.word.document()->formatAt(0);
    EXPECT_TRUE(f.bold && f.boldBi && f.italic && f.italicBi);

    // A font named for text is the font all of it reports.
    d.range(0, 8)->Font().SetName(u"Lohit Tamil");
    // After the name is set over mixed-script text, the Tamil and Latin parts both report the same
    // font, so the range no longer reads as empty.
    EXPECT_EQ(d.range(0, 8)->Font().Name(), u"Lohit Tamil");
}

} // namespace
} // namespace kv::word
