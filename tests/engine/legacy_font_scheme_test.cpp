// The legacy-font scheme over a data file whose glyphs are the Unicode letters themselves: keys in,
// glyph strings out, recognised again at the end of the word.
#include "nu_fixture.h"

#include <gtest/gtest.h>

namespace kv::engine::test {
namespace {

// The keys to type and the text expected from them, compared as UTF-8.
struct Case {
    std::string keys;
    std::string text;
};

// Adds a table check to the legacy-font fixture whose failure message also shows the word buffer
// left by the keys.
class NuSchemeTest : public NuTest {
  protected:
    void expectTyped(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(typed(c.keys), c.text)
                << "keys " << c.keys << ", buffer " << toUtf8(word.PhoneticOutBuffer);
    }
};

using engine_tamil_nu_scheme = NuSchemeTest;

// Fixture settings leave every option off; for example nk gives ங்க், an gives அன், M before z or
// x stays a plain ம், the three Om spellings give ௐ, and 5x gives ௫.
TEST_F(engine_tamil_nu_scheme, WordsWithAllOptionsOff) {
    expectTyped({
        {"ka", "க"},
        {"kaa", "கா"},
        {"kai", "கை"},
        {"kau", "கௌ"},
        {"kee", "கீ"},
        {"koo", "கூ"},
        {"kO", "கோ"},
        {"ko", "கொ"},
        {"kou", "கௌ"},
        {"appa", "அப்ப"},
        {"nk", "ங்க்"},
        {"ank", "அங்க்"},
        {"n", "ந்"},
        {"an", "அன்"},
        {"nH", "ன்"},
        {"nj", "ஞ்"},
        {"panj", "பஞ்ச்"},
        {"nandri", "நன்றி"},
        {"thamizh", "தமிழ்"},
        {"kear", "கியர்"},
        {"kio", "கியோ"},
        {"vaNakkam", "வணக்கம்"},
        {"sk", "ஸ்க்"},
        {"Ma", "ம"},
        {"Mz", "ம்ழ்"},
        {"Mx", "ம்ஃஸ்"},
        {"aum", "ௐ"},
        {"Aum", "ௐ"},
        {"OM", "ௐ"},
        {"kam", "கம்"},
        {"Bhairavar", "ப்ஹைரவர்"},
        {"5x", "௫"},
        {"X", "க்ஷ்"},
    });
}

// The third key erases the four characters of ஸ்ர் and types the Sri glyph with its joiner; a
// further i erases those five and types ஸ் and the syllable ரீ instead.
TEST_F(engine_tamil_nu_scheme, SriAndItsSpellingOut) {
    EXPECT_EQ(typeKeys("sri"), "+ச் | -2+ஸ் +ர் | -4+ஸ்ரீ<zwj>");
    EXPECT_EQ(typed("sree"), "ஸ்ரீ\u200D");
    EXPECT_EQ(typed("srI"), "ஸ்ரீ"); // I after ர் types the syllable ரீ
    engine.ResetPhoneticBuffer();
    EXPECT_EQ(typeKeys("srii"), "+ச் | -2+ஸ் +ர் | -4+ஸ்ரீ<zwj> | -5 +ஸ் +ரீ");
}

// With numerals on, M followed by a letter picks an entry of the numeral record, and a placeholder
// entry such as <w> is typed as it stands; the trace shows M first typing ம் and the a erasing its
// two characters.
TEST_F(engine_tamil_nu_scheme, TamilNumeralsOptionAfterM) {
    settings.numerals = true;
    expectTyped({{"Ma", "௳"},
                 {"Mh", "௺"},
                 {"Mw", "<w>"},
                 {"Mx", "௰"},
                 {"My", "௱"},
                 {"Mz", "௲"},
                 {"kaMa", "க௳"},
                 {"Msk", "<s>க்"}});
    engine.ResetPhoneticBuffer();
    EXPECT_EQ(typeKeys("Ma"), "+ம் | -2+௳");
}

// Option 4 makes x type க்ஷ் and X type ஃஸ்; with option 5 the h replaces only ஸ் by ஷ், with 6
// the erase also takes the க் before it, and with neither ksh ends as the conjunct க்ஷ்.
TEST_F(engine_tamil_nu_scheme, OptionsXAnd456) {
    settings.silentH = true; // option X: no ஹ் for h after a consonant
    expectTyped({{"Bhairavar", "பைரவர்"}, {"kh", "க்"}, {"hh", "ஹ்ஹ்"}});
    settings.silentH = false;
    settings.options = {4};
    expectTyped({{"x", "க்ஷ்"}, {"X", "ஃஸ்"}});
    settings.options = {6};
    engine.ResetPhoneticBuffer();
    EXPECT_EQ(typeKeys("kksh"), "+க் | +க் | +ச் | -2+ஸ் -4+ஷ்");
    settings.options = {5};
    engine.ResetPhoneticBuffer();
    EXPECT_EQ(typeKeys("ksh"), "+க் | +ச் | -2+ஸ் -2+ஷ்");
    settings.options = {};
    engine.ResetPhoneticBuffer();
    EXPECT_EQ(typeKeys("ksh"), "+க் | +ச் | -2+ஸ் -4+க்ஷ்");
}

TEST_F(engine_tamil_nu_scheme, AKeyAfterAnEmptyGlyphActsOnTheGlyphBeforeIt) {
    auto records = unicodeGlyphRecords();
    // After p and k, the first a erases the two characters of க் and types nothing for the bare க;
    // the second a then acts on the ப் before it, giving ப.
    records[3] = u"0 கா கி கீ கு கூ கெ கே கை கொ கோ கௌ"; // the bare க has no glyph
    load(records);
    ASSERT_TRUE(boxes.shown.empty());
    engine.ResetPhoneticBuffer();
    EXPECT_EQ(typeKeys("pkaa"), "+ப் | +க் | -2 | -2+ப");
}

TEST_F(engine_tamil_nu_scheme, ReplacementsEraseTheGlyphsReallyThere) {
    // ண் longer than ன்: *nHdr* must erase the whole ண்ட் and nothing before the word.
    auto records = unicodeGlyphRecords();
    // A trailing joiner makes the ண் glyph three characters long, so the replacement has to erase
    // by the glyph's own length.
    records[2] = replaceAll(records[2], u"ண்", u"ண்\u200D");
    load(records);
    ASSERT_TRUE(boxes.shown.empty());
    EXPECT_EQ(typed("nHdr"), "ன்ற்");
    EXPECT_FALSE(screen.erasedPastStart);
    EXPECT_EQ(typed("ndr"), "ன்ற்");
}

// Each call reads the end of the buffer and sets the word's last-glyph fields as a side effect;
// the contexts are checked as exact codes.
TEST_F(engine_tamil_nu_scheme, FindLastGlyph) {
    word.PhoneticOutBuffer = u"அகொ";
    LastGlyph g = FindLastGlyph(engine);
    EXPECT_EQ(g.context, 3018);
    EXPECT_EQ(g.length, 2);
    EXPECT_EQ(word.NuLastGridRow, 10);
    EXPECT_EQ(word.NuLastGridColumn, 1);
    word.PhoneticOutBuffer = u"க்ஷ்";
    g = FindLastGlyph(engine);
    EXPECT_EQ(g.context, NuPulliContext);
    EXPECT_EQ(word.NuLastConsonant, 20); // ஷ் ends the word before the conjunct is looked at
    word.PhoneticOutBuffer = u"ஸ்ரீ";
    EXPECT_EQ(FindLastGlyph(engine).context, 3008); // syllables are looked at before the Sri glyph
    word.PhoneticOutBuffer = u"ஸ்ரீ\u200D";
    EXPECT_EQ(FindLastGlyph(engine).context, NuSriContext);
    // An empty buffer gives context 0 and clears the consonant and column values set beforehand.
    word.PhoneticOutBuffer.clear();
    word.NuLastConsonant = 3;
    word.NuLastGridColumn = 4;
    g = FindLastGlyph(engine);
    EXPECT_EQ(g.context, 0);
    EXPECT_EQ(word.NuLastConsonant, 0);
    EXPECT_EQ(word.NuLastGridColumn, 0);
}

// SetTypingLanguageNU changes only the language number: the Hindi tables loaded by
// SetTypingLanguage(1) stay, the word is emptied, and the legacy-font code tables keep their
// values.
TEST_F(engine_tamil_nu_scheme, LanguageNuKeepsTheScriptTablesAndStartsAWord) {
    engine.SetTypingLanguage(1);
    word.PhoneticOutBuffer = u"x";
    word.NuLastConsonant = 4;
    engine.SetTypingLanguageNU(0);
    EXPECT_EQ(engine.script.TypingLanguage, 0);
    EXPECT_EQ(engine.script.ConsonantOutTable[1], u"\u0915\u094D"); // still Hindi's
    EXPECT_TRUE(word.PhoneticOutBuffer.empty());
    EXPECT_EQ(word.NuLastConsonant, 0);
    EXPECT_EQ(engine.legacyFont.NuVowelCodes[12], 2964);
    EXPECT_EQ(engine.legacyFont.NuSignCodes[1], 2965);
    EXPECT_EQ(typed("ka"), "க"); // the legacy-font scheme types its glyphs under any script tables
}

// A key with no mapping is still stored in the key slots, at index 1 for the first key, but leaves
// the screen untouched.
TEST_F(engine_tamil_nu_scheme, NonLetterIsRecordedAndTypesNothing) {
    run([&] { ProcessNuKey(engine, u'!'); });
    EXPECT_EQ(word.PhoneticKeyCount, 1);
    EXPECT_EQ(word.PhoneticKeys.at(1), u"!");
    EXPECT_TRUE(screen.text.empty());
}

} // namespace
} // namespace kv::engine::test
