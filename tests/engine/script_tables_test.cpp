/*
 * Checks the output tables that SetTypingLanguage builds. Language 0 keeps the Tamil block, and
 * other languages shift every output, the virama included, by ScriptOffset into their own block.
 * ConsonantTable and SignTable keep the Tamil-block form, and some languages also overwrite single
 * slots. A language change ends the current word and rebuilds the tables from scratch, so one
 * language's slot entries do not carry over to the next, as the last test shows.
 */
#include "engine_fixture.h"

namespace kv::engine::test {
namespace {

// ctest selects the engine's tests by the "engine" in their names.
using engine_script_tables = EngineTest;

TEST_F(engine_script_tables, TamilTablesAreTheTamilBlock) {
    EXPECT_EQ(script.ScriptOffset, 0);
    EXPECT_EQ(script.ConsonantOutTable[1], u"\u0B95\u0BCD");
    // Slot 23 holds a two-consonant cluster, and its bare form is the same text without the final
    // virama.
    EXPECT_EQ(script.ConsonantOutTable[23], u"\u0B95\u0BCD\u0BB7\u0BCD");
    EXPECT_EQ(script.BareConsonantTable[23], u"\u0B95\u0BCD\u0BB7");
    EXPECT_EQ(script.VowelOutTable[19], u"\u0BE6");
    EXPECT_EQ(script.SignOutTable[24], u"\u0BD0");
    EXPECT_EQ(script.ViramaText, u"\u0BCD");
    // Empty slots: vowel 0, the inherent-vowel sign 1, consonants 48..51.
    for (const Text* t : {&script.VowelOutTable[0], &script.SignOutTable[1], &script.ConsonantOutTable[48],
                          &script.ConsonantOutTable[50], &script.ConsonantOutTable[51],
                          &script.SignOutTable[31], &script.SignOutTable[32]})
        EXPECT_EQ(*t, u"");
}

TEST_F(engine_script_tables, HindiMovesEveryCharacterIncludingTheVirama) {
    engine.SetTypingLanguage(1);
    // The offset 640 (0x280) takes U+0B95 to U+0915, and every Tamil-block character moves by that
    // same amount.
    EXPECT_EQ(script.ConsonantOutTable[1], u"\u0915\u094D");
    EXPECT_EQ(script.ConsonantOutTable[23], u"\u0915\u094D\u0937\u094D");
    EXPECT_EQ(script.ViramaText, u"\u094D");
    EXPECT_EQ(script.ConsonantFirstCode, u'\u0915');
    EXPECT_EQ(script.ConsonantLastCode, u'\u0939');
    EXPECT_EQ(script.NuktaFirstCode, u'\u0958');
    EXPECT_EQ(script.NuktaLastCode, u'\u095F');
    // The tables keep the Tamil-block form.
    EXPECT_EQ(script.ConsonantTable[1], u"\u0B95\u0BCD");
}

TEST_F(engine_script_tables, UnknownLanguagesUseTheHindiTables) {
    for (std::int16_t language : {std::int16_t{13}, std::int16_t{-1}, std::int16_t{2}, std::int16_t{7}}) {
        engine.SetTypingLanguage(language);
        // Each of 13, -1, 2 and 7 gets the offset 640, yet GetTypingLanguage still returns the
        // number as it was set.
        EXPECT_EQ(script.ScriptOffset, 640) << language;
        EXPECT_EQ(script.ConsonantOutTable[1], u"\u0915\u094D") << language;
        EXPECT_EQ(engine.GetTypingLanguage(), language);
    }
}

struct LanguageEntry {
    std::int16_t language;
    const char* table; // "C" consonant, "S" sign, "V" vowel
    int slot;
    Text out;
    // The default "-" skips the bare-table check, while an empty text expects the bare slot to be
    // empty.
    Text bare = u"-"; // "-": not checked
};

TEST_F(engine_script_tables, LanguageSpecificEntries) {
    const LanguageEntry entries[] = {
        {3, "C", 1, u"\u0C15\u0C4D"},
        {3, "C", 40, u"\u0C58\u0C4D"},
        {5, "C", 40, u"\u0D5C", u""},
        {5, "C", 1, u"\u0D15\u0D4D"},
        {4, "C", 40, u"\u0CAB\u0CBC\u0CCD"},
        {4, "C", 42, u"\u0CDE\u0CCD"},
        {8, "C", 47, u"\u0AAF\u0ABC\u0ACD"},
        {10, "C", 48, u"\u0A70", u""},
        {10, "C", 49, u"\u0A71", u""},
        {10, "S", 21, u"\u0A71"},
        {10, "S", 22, u"\u0A70"},
        {10, "S", 24, u"\u0A74"},
        {10, "C", 1, u"\u0A15\u0A4D"},
        {11, "C", 48, u"\u0B71\u0B4D"},
        {12, "C", 49, u"\u09F0\u09CD"},
        {9, "V", 1, u"\u0985"},
    };
    for (const auto& e : entries) {
        engine.SetTypingLanguage(e.language);
        // Any table letter other than C or S reads the vowel table.
        const Text& out = e.table[0] == 'C'   ? script.ConsonantOutTable[e.slot]
                          : e.table[0] == 'S' ? script.SignOutTable[e.slot]
                                              : script.VowelOutTable[e.slot];
        EXPECT_EQ(out, e.out) << "language " << e.language << " " << e.table << e.slot;
        if (e.bare != u"-") {
            EXPECT_EQ(script.BareConsonantTable[e.slot], e.bare) << "language " << e.language;
        }
    }
}

TEST_F(engine_script_tables, SriStaysTamilUnderEveryLanguage) {
    // The loop covers -1 through 13, so every language number these tests use keeps both Sri texts
    // in the Tamil block.
    for (std::int16_t language = -1; language <= 13; ++language) {
        engine.SetTypingLanguage(language);
        EXPECT_EQ(script.SriText, u"\u0BB8\u0BCD\u0BB0\u0BC0");
        EXPECT_EQ(script.SriShaText, u"\u0BB6\u0BCD\u0BB0\u0BC0");
    }
}

TEST_F(engine_script_tables, LanguageChangeEndsTheWordAndRebuildsFromScratch) {
    typeKeys("ka");
    // Language 10 writes its own slots, such as sign 21 and consonant 48; after switching to 1,
    // the checks below find those slots back at their Tamil values and the word emptied.
    engine.SetTypingLanguage(10);
    engine.SetTypingLanguage(1);
    EXPECT_EQ(word.PhoneticOutBuffer, u"");
    EXPECT_EQ(word.PhoneticKeyCount, 0);
    EXPECT_EQ(word.PhoneticKeys.at(1), u"");
    EXPECT_EQ(script.SignTable[21], u"\u0BC5"); // the Punjabi entry is gone
    EXPECT_EQ(script.ConsonantTable[48], u"");
}

} // namespace
} // namespace kv::engine::test
