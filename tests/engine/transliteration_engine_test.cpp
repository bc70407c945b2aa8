// The engine as an object: engines side by side never see each other's word, tables or options,
// and the program's routine names reach the engine installed as the program's.
#include "engine_fixture.h"

#include "base/service_slot.h"
#include "engine/the_engine.h"

#include <functional>

namespace kv::engine::test {
namespace {

// An engine with settings and a screen of its own, started as the program starts its engine.
struct Typist {
    FixedEngineSettings settings;
    TransliterationEngine engine;
    RecordingScreen screen;

    explicit Typist(const std::function<void(Typist&)>& configure) {
        engine.options.setEngineSettings(&settings);
        engine.options.lfkChanged(BuiltInTamilLfk);
        engine.SetTypingLanguage(0);
        engine.InitTransliterator();
        configure(*this);
    }
    void press(char key) {
        screen.trace += screen.trace.empty() ? "" : " |";
        screen.show(engine.ProcessPhoneticKey(static_cast<unsigned char>(key)));
    }
};

// Spreadsheet mode with option 14 and the Xmods modifier, against plain typing with Tamil numerals.
void spreadsheetWithSha(Typist& t) {
    t.settings.excel = 1;
    t.settings.options = {14};
    t.engine.xmods.ModifierChar = u'`';
    t.screen.clusterBackspace = true;
}
void plainWithNumerals(Typist& t) {
    t.settings.numerals = true;
}

TEST(engine_object, TwoEnginesSideBySideDoNotSeeEachOther) {
    const std::string first = "srI kaa";
    const std::string second = "Mak sri";
    Typist firstAlone(spreadsheetWithSha), secondAlone(plainWithNumerals);
    for (char k : first)
        firstAlone.press(k);
    for (char k : second)
        secondAlone.press(k);
    ASSERT_NE(firstAlone.screen.text, secondAlone.screen.text);

    // The same keys in turn, one to each engine.
    Typist a(spreadsheetWithSha), b(plainWithNumerals);
    for (std::size_t i = 0; i < first.size(); ++i) {
        a.press(first[i]);
        b.press(second[i]);
    }
    EXPECT_EQ(a.screen.trace, firstAlone.screen.trace);
    EXPECT_EQ(b.screen.trace, secondAlone.screen.trace);
    EXPECT_EQ(readable(a.screen.text), readable(firstAlone.screen.text));
    EXPECT_EQ(readable(b.screen.text), readable(secondAlone.screen.text));
    EXPECT_EQ(a.engine.word.PhoneticOutBuffer, firstAlone.engine.word.PhoneticOutBuffer);
    EXPECT_EQ(b.engine.word.PhoneticOutBuffer, secondAlone.engine.word.PhoneticOutBuffer);

    // A language change of one leaves the other's tables and word alone.
    b.engine.SetTypingLanguage(1);
    EXPECT_EQ(a.engine.script.ConsonantOutTable[1], u"\u0B95\u0BCD");
    EXPECT_EQ(a.engine.word.PhoneticOutBuffer, firstAlone.engine.word.PhoneticOutBuffer);
    EXPECT_EQ(b.engine.script.ConsonantOutTable[1], u"\u0915\u094D");
}

TEST(engine_object, AKeysAnswerHoldsOnlyItsOwnEdits) {
    Typist t(plainWithNumerals);
    const KeyEdits first = t.engine.ProcessPhoneticKey(u'k');
    EXPECT_EQ(first, (KeyEdits{{0, u"\u0B95\u0BCD"}}));
    EXPECT_EQ(t.engine.ProcessPhoneticKey(u'a'), (KeyEdits{{1, u""}}));
    EXPECT_TRUE(t.engine.ProcessPhoneticKey(u' ').empty());
    EXPECT_EQ(first[0].text, u"\u0B95\u0BCD"); // a copy keeps its texts
}

TEST(engine_object, TheProgramsRoutinesReachTheInstalledEngine) {
    TransliterationEngine& programs = theEngine();
    TransliterationEngine mine;
    FixedEngineSettings settings;
    settings.numerals = true;
    {
        ScopedService<TransliterationEngine> use(setTheEngine, &mine);
        ASSERT_EQ(&theEngine(), &mine);
        EXPECT_EQ(setEngineSettings(&settings), nullptr);
        lfkChanged(BuiltInTamilLfk);
        SetTypingLanguage(0);
        InitTransliterator();
        TextScreen screen;
        for (char k : std::string("Ma"))
            screen.apply(ProcessPhoneticKey(static_cast<unsigned char>(k)));
        EXPECT_EQ(screen.text, u"\u0BF3"); // ௳: the numerals option of the installed settings
        EXPECT_EQ(GetPhoneticBuffer(), u"\u0BF3");
        EXPECT_EQ(GetTekoOptionValue(1), 1);
        // The schemes' per-key routines answer for the installed engine too.
        EXPECT_EQ(ProcessTamilKey(u'k'), (KeyEdits{{0, u"\u0B95\u0BCD"}}));
        EXPECT_EQ(mine.word.PhoneticOutBuffer, u"\u0BF3\u0B95\u0BCD");
        ResetPhoneticBuffer();
    }
    EXPECT_EQ(&theEngine(), &programs);
    EXPECT_TRUE(mine.word.PhoneticOutBuffer.empty());
    EXPECT_EQ(mine.word.PhoneticKeyCount, 0);
}

} // namespace
} // namespace kv::engine::test
